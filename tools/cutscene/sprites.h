#pragma once
// The characters' sprite sheets as the art generator wrote them (TextureAtlas XML plus PNG),
// read so a cutscene can show the same people the stages show.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cutscene {

struct SpriteFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // in the sheet image, top-down
  // The untrimmed frame: its top-left corner relative to the stored rectangle, and its size.
  int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

class SpriteSheet {
 public:
  // Reads `xmlPath` and its image. Throws std::runtime_error naming the file and the problem.
  explicit SpriteSheet(const std::string& xmlPath);
  ~SpriteSheet();
  SpriteSheet(const SpriteSheet&) = delete;
  SpriteSheet& operator=(const SpriteSheet&) = delete;

  // Every frame named prefix + digits, in sheet order; throws when there is none.
  std::vector<const SpriteFrame*> Animation(const std::string& prefix) const;

  // Draws `frame` with the middle of its untrimmed bottom edge at (x, y), `scale` times its size,
  // mirrored when `mirror`.
  void Draw(cairo_t* cr, const SpriteFrame& frame, double x, double y, double scale, bool mirror = false) const;

  const std::string& path() const { return path_; }

 private:
  struct Scaled {
    cairo_surface_t* surface = nullptr;
    double left = 0, top = 0;  // where its top-left goes relative to the anchor, in pixels
  };
  const Scaled& ScaledFrame(const SpriteFrame& frame, double scale, bool mirror) const;

  std::string path_;
  mutable std::map<std::string, Scaled> scaled_;
  cairo_surface_t* image_ = nullptr;
  std::vector<SpriteFrame> frames_;
};

}  // namespace cutscene
