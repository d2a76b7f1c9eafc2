#pragma once
// A decoded image, shared by every sprite cut from it. Pixels stay in memory (RGBA8, rows top
// down) so the drawing backend can (re)create its GPU or software copy at any time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // Replaces the pixels (same size): video frames, editors. Bumps version().
  void Update(const std::uint8_t* rgba);
  std::uint64_t version() const { return version_; }

  // Images from outside (mods, editors) may claim any size in a few bytes: more than this many
  // pixels a side is refused from the file's header, before anything is decoded.
  static constexpr int kMaxSide = 8192;

  // Decode PNG or JPEG. On failure: nullptr and an error in the log naming the file and why.
  static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
  static std::shared_ptr<Texture> LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string name = "memory");
  static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba8, std::string name = "solid");
  // Images decoded from files or memory since the process started (benchmarks watch for decodes
  // in the middle of a song).
  static std::uint64_t decodeCount();

  // Backend cache slot (the drawing backend owns what it stores here).
  mutable std::shared_ptr<void> backendCache;
  mutable std::uint64_t backendVersion = 0;

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  std::string name_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
