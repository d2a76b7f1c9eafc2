#pragma once
// A sprite sheet under construction: named animations whose frames are drawn on canvases,
// each frame trimmed to the part that holds pixels (the XML's frameX, frameY, frameWidth,
// frameHeight say where that part lies in the whole frame, so the game places it exactly as the
// whole frame), identical parts stored once, packed into one image and written as PNG plus the
// TextureAtlas/SubTexture XML, with a manifest fragment for the engine's animator setup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "draw.h"

namespace artgen {

// Normalised pivot within a frame, (0,0) the lower-left corner, as the engine's sprites use it.
struct Pivot {
  double x = 0.5, y = 0.5;
};
inline constexpr Pivot kPivotFeet{0.5, 0.0};
inline constexpr Pivot kPivotCentre{0.5, 0.5};
inline constexpr Pivot kPivotTopLeft{0.0, 1.0};

struct SheetStats {
  int width = 0, height = 0, frames = 0, images = 0;
  std::uint64_t pngBytes = 0;
};

class Sheet {
 public:
  explicit Sheet(std::string name) : name_(std::move(name)) {}

  // Starts a new animation; frames added next belong to it. Names must be unique in the sheet
  // and must not end in a digit (the frame index follows the name).
  void Animation(const std::string& name, double fps, bool loop, Pivot pivot);
  // Adds the canvas as the next frame of the current animation.
  void Frame(const Canvas& canvas);
  // Repeats the current animation's last frame (a held pose) without drawing it again.
  void Hold(int count = 1);
  // Extra per-animation data for the manifest (e.g. where a prop belongs).
  void Note(const std::string& key, nlohmann::json value);
  // Extra data about the whole sheet for the manifest (e.g. which way a character faces).
  void Info(const std::string& key, nlohmann::json value) { info_[key] = std::move(value); }

  const std::string& name() const { return name_; }
  // Store the image with a 256-colour palette (on by default); off keeps full RGBA for art
  // whose soft glows would band.
  void SetQuantize(bool on) { quantize_ = on; }

  // Packs and writes `<dir>/<name>.png` and `<dir>/<name>.xml`.
  SheetStats Write(const std::string& dir) const;
  // {"name", "image", "atlas", "width", "height", "animations": [...]}; valid after Write.
  nlohmann::json Manifest() const;

 private:
  struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, tightly packed rows
    std::uint64_t hash = 0;
    int x = 0, y = 0;  // placement, set when packing
  };
  // One frame: the stored part (an image) and where it lies in the whole frame.
  struct FrameRef {
    int image = 0;              // index into images_
    int left = 0, top = 0;      // the part's top-left corner in the whole frame
    int width = 0, height = 0;  // the whole frame
  };
  struct Anim {
    std::string name;
    double fps = 24;
    bool loop = false;
    Pivot pivot;
    std::vector<FrameRef> frames;
    nlohmann::json extra = nlohmann::json::object();
  };
  FrameRef AddImage(const Canvas& c);

  std::string name_;
  std::vector<std::shared_ptr<Image>> images_;
  std::vector<Anim> anims_;
  mutable int width_ = 0, height_ = 0;
  bool quantize_ = true;
  nlohmann::json info_ = nlohmann::json::object();
};

// Frame name of frame `index` of animation `anim`: the name plus a four-digit index.
std::string FrameName(const std::string& anim, int index);

}  // namespace artgen
