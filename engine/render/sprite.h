#pragma once
// A sprite: a rectangle of a shared texture with a pivot and a pixels-per-unit scale. Never a
// copy of pixels.
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/base/math.h"

namespace engine {

class Sprite {
 public:
  // `rect` is in texture pixels with y measured from the BOTTOM of the texture (x, y = the
  // rectangle's lower-left corner); `pivot` is normalised within the rectangle (0,0 lower-left,
  // 0.5,0.5 centre, 0.5,0 middle of the bottom edge).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100.f, std::string name = {});
  // The whole texture, pivot in the centre unless given.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 100.f);
  // A frame given as sprite sheets describe it: top-left corner (x, y) with y growing DOWN from
  // the top of the image, width and height in pixels. The frame shows upright with its pivot at
  // the middle of its bottom edge, unless another pivot is given.
  static std::shared_ptr<Sprite> FromTopLeftRect(std::shared_ptr<Texture> texture, int x, int y, int width,
                                                 int height, Vector2 pivot = {0.5f, 0.f},
                                                 float pixelsPerUnit = 100.f, std::string name = {});

  // A trimmed frame: its sheet stored only the part that holds pixels, and the transparent
  // margins cut away are these many pixels on each side. The pivot stays where it is on the
  // whole frame (sheets give it over the whole frame), so a trimmed sprite draws its pixels
  // exactly where the whole frame would have; UI pictures fit the whole frame to their box.
  struct Padding {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  // `rect` and `pivot` as Create takes them (the stored part, the pivot over it).
  static std::shared_ptr<Sprite> CreateTrimmed(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, Padding padding,
                                               float pixelsPerUnit = 100.f, std::string name = {});
  const Padding& padding() const { return padding_; }
  // The whole frame's size, in pixels and in world units (the stored part's plus its margins).
  Vector2 frameSizePixels() const {
    return {rect_.width + padding_.left + padding_.right, rect_.height + padding_.bottom + padding_.top};
  }
  Vector2 frameSize() const { return {frameSizePixels().x / ppu_, frameSizePixels().y / ppu_}; }

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }             // bottom-up texture pixels
  Vector2 pivot() const { return pivot_; }        // normalised
  Vector2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float pixelsPerUnit() const { return ppu_; }
  const std::string& name() const { return name_; }
  // Size in world units.
  Vector2 size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }
  // Local-space bounds in world units relative to the pivot (lower-left corner and size): the
  // pixels drawn, which for a trimmed frame is its stored part.
  Rect localBounds() const;
  // The same for the whole frame, margins included (where an untrimmed frame would lie).
  Rect frameBounds() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float ppu_ = 100.f;
  std::string name_;
  Padding padding_;
};

}  // namespace engine
