#pragma once
// Image: a sprite stretched over the element's rectangle, tinted by its colour. Without a
// sprite it draws a plain rectangle of its colour (panels, bars, hit areas: a colour with
// alpha 0 draws nothing but still catches pointers).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic, public SpriteTarget {
 public:
  std::shared_ptr<Sprite> sprite;
  // Keeps the sprite's shape, centred in the rectangle.
  bool preserveAspect = false;

  // Size the rectangle to the sprite's pixels (one canvas unit per sprite pixel).
  void SetNativeSize();
  void DrawGraphic(const UIDrawArgs& args) override;
  // Sprite-frame animations show their frames here; a blank frame (null) shows nothing,
  // where an image given no sprite by code shows its plain colour.
  void SetAnimatedSprite(const std::shared_ptr<Sprite>& s) override {
    sprite = s;
    blankFrame_ = !s;
  }

  // Where the picture goes inside `box` (preserveAspect applied).
  Rect PictureRect(Rect box) const;

 private:
  bool blankFrame_ = false;
};

// RawImage: a texture (or a part of it) over the rectangle, such as a video frame.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // Normalised part of the texture shown (0,0 lower-left to 1,1 upper-right).
  Rect uvRect{0, 0, 1, 1};

  void DrawGraphic(const UIDrawArgs& args) override;
};

}  // namespace engine
