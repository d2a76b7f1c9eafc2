#pragma once
// A decoded image, shared by every sprite cut from it. Its pixels (RGBA8, rows top down) are
// what the drawing backend copies into its own texture. An image from a file may let them go
// once that copy exists (SetReleaseAfterUpload: a sprite sheet's pixels are most of its
// memory, and the renderer holds its own), or be decoded only when they are first needed;
// asked for, they are read from the file.
// Images the game composes or reads (text, pictures made in code, video frames) keep theirs.
#include <cstdint>
#include <functional>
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
  // The pixels; an image that let them go reads them from its file again (and logs if it can no
  // longer: the pixels are then transparent).
  const std::vector<std::uint8_t>& pixels() const;
  // Whether the pixels are in memory now.
  bool hasPixels() const { return !released_; }
  // Let the pixels go once the backend holds its copy (only images from files can).
  void SetReleaseAfterUpload(bool release) { releaseAfterUpload_ = release && !path_.empty(); }
  bool releaseAfterUpload() const { return releaseAfterUpload_; }
  // The backend has its copy: the pixels go if they may.
  void ReleasePixels() const;
  // An image whose pixels are not in memory, read from its file a band of rows at a time
  // (`band` gets the first row, the number of rows and their RGBA bytes), so that the renderer
  // can take it without the whole picture ever being in memory. False, with nothing or only
  // some bands given, when the file cannot be read so (pixels() then reads it whole, and says
  // what is wrong); an image whose pixels are in memory gives them as one band.
  bool ReadInBands(int rows, const std::function<void(int firstRow, int rows, const std::uint8_t* rgba)>& band) const;
  // Bytes the decoded image takes (its pixels, in memory or not).
  std::size_t byteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }
  // Replaces the pixels (same size): video frames, editors. Bumps version().
  void Update(const std::uint8_t* rgba);
  std::uint64_t version() const { return version_; }

  // Images from outside (mods, editors) may claim any size in a few bytes: more than this many
  // pixels a side is refused from the file's header, before anything is decoded.
  static constexpr int kMaxSide = 8192;

  // Decode PNG or JPEG. On failure: nullptr and an error in the log naming the file and why.
  static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
  // The same, decoded once while anyone holds it: every sprite sheet, controller or picture
  // that names the same file shares one texture (and one copy in the renderer). Let its pixels
  // go after upload. WhenNeeded reads only the size now and decodes when the pixels are first
  // asked for (the renderer's upload: a picture never shown is never decoded); a damaged file
  // then shows as transparent, with an error in the log.
  enum class Decode { Now, WhenNeeded };
  static std::shared_ptr<Texture> LoadShared(const std::string& path, Decode when = Decode::Now);
  // Every texture LoadShared has made that is still held (the renderer uploads them ahead of
  // need: see Renderer::UploadLoaded).
  static std::vector<std::shared_ptr<Texture>> Shared();
  static std::shared_ptr<Texture> LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string name = "memory");
  static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba8, std::string name = "solid");
  // Images decoded from files or memory since the process started (benchmarks watch for decodes
  // in the middle of a song).
  static std::uint64_t decodeCount();
  // Whether it was decoded from a file or memory (not made in code).
  bool decoded() const { return decoded_; }

  // Backend cache slot (the drawing backend owns what it stores here).
  mutable std::shared_ptr<void> backendCache;
  mutable std::uint64_t backendVersion = 0;

 private:
  int width_, height_;
  mutable std::vector<std::uint8_t> rgba_;
  std::string name_;
  std::string path_;  // the file it was decoded from ("" when made in memory)
  std::uint64_t version_ = 1;
  bool decoded_ = false;
  bool releaseAfterUpload_ = false;
  mutable bool released_ = false;
};

}  // namespace engine
