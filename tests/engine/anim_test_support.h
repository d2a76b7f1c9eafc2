#pragma once
// A throw-away asset folder for animation tests: tiny sprite sheets (PNG + TextureAtlas XML)
// and controller files, with the animation asset root pointed at it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/asset_paths.h"
#include "engine/testing/harness.h"

namespace animtest {

inline engine::testing::HarnessOptions Step(double seconds) {
  engine::testing::HarnessOptions o;
  o.step = seconds;
  return o;
}

class AssetFolder {
 public:
  AssetFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gloamreel-anim-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    root_ = tmpl;
    oldRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(root_);
  }
  ~AssetFolder() {
    engine::AssetPaths::SetRoot(oldRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << text;
  }

  // An image of width x height pixels, each column filled with a colour of its own.
  void WritePng(const std::string& rel, int width, int height) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Uint8* p = px + y * s->pitch + x * 4;
        p[0] = Uint8(x * 37);
        p[1] = Uint8(y * 53);
        p[2] = 200;
        p[3] = 255;
      }
    const int rc = IMG_SavePNG(s, Path(rel).c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("could not write " + rel);
  }

  // A sheet whose frames (frameSize x frameSize) sit side by side in the order given, plus its
  // image next to it ("sprites/a.xml" + "sprites/a.png").
  void WriteSheet(const std::string& xmlRel, const std::vector<std::string>& frames, int frameSize = 4) const {
    std::string png = std::filesystem::path(xmlRel).filename().replace_extension(".png").string();
    std::string pngRel = (std::filesystem::path(xmlRel).parent_path() / png).string();
    WritePng(pngRel, frameSize * int(frames.size() ? frames.size() : 1), frameSize);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + png + "\">\n";
    for (std::size_t i = 0; i < frames.size(); ++i)
      xml += "  <SubTexture name=\"" + frames[i] + "\" x=\"" + std::to_string(int(i) * frameSize) +
             "\" y=\"0\" width=\"" + std::to_string(frameSize) + "\" height=\"" + std::to_string(frameSize) + "\"/>\n";
    xml += "</TextureAtlas>\n";
    Write(xmlRel, xml);
  }

 private:
  std::string root_;
  std::string oldRoot_;
};

}  // namespace animtest
