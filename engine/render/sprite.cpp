/*
 * Builds sprites and works out their boxes in world units. The other makers all end in Create,
 * which checks the texture, scale and rectangle, logs what is wrong and returns nullptr, so a
 * caller must test the result. The boxes are derived from the stored fields on each call.
 */
#include "engine/render/sprite.h"

#include <cstdio>

#include "engine/platform/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       std::string name) {
  if (!texture) {
    Log::Error("Cannot make the sprite \"" + name + "\" without a texture");
    return nullptr;
  }
  if (!(pixelsPerUnit > 0)) {
    Log::Error("Sprite \"" + name + "\": pixels per unit must be above 0");
    return nullptr;
  }
  const float tw = float(texture->width()), th = float(texture->height());
  // A rectangle may touch the image's edges: x 96 and width 32 fit a 128 wide texture. The negated
  // comparisons also refuse a NaN width or height.
  if (!(rect.width > 0) || !(rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.x + rect.width > tw ||
      rect.y + rect.height > th) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "Sprite \"%s\": the rectangle (%g, %g, %g by %g) is not inside the %g by %g image \"%s\"",
                  name.c_str(), rect.x, rect.y, rect.width, rect.height, tw, th, texture->name().c_str());
    Log::Error(buf);
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->ppu_ = pixelsPerUnit;
  s->name_ = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Log::Error("Cannot make a sprite without a texture");
    return nullptr;
  }
  Rect r{0, 0, float(texture->width()), float(texture->height())};
  // Copied out first, because the call below moves the texture pointer and arguments are evaluated
  // in no fixed order.
  std::string name = texture->name();
  return Create(std::move(texture), r, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromTopLeftRect(std::shared_ptr<Texture> texture, int x, int y, int width, int height,
                                                Vector2 pivot, float pixelsPerUnit, std::string name) {
  if (!texture) {
    Log::Error("Cannot make the sprite \"" + name + "\" without a texture");
    return nullptr;
  }
  // Rows counted from the top become the same rows counted from the bottom: the frame's lower
  // edge sits (H - y - height) rows above the image's bottom.
  const float bottom = float(texture->height()) - float(y) - float(height);
  // In an image 100 high, y 10 and height 30 give a bottom of 60.
  return Create(std::move(texture), Rect{float(x), bottom, float(width), float(height)}, pivot, pixelsPerUnit,
                std::move(name));
}

std::shared_ptr<Sprite> Sprite::CreateTrimmed(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, Padding padding,
                                              float pixelsPerUnit, std::string name) {
  auto s = Create(std::move(texture), rect, pivot, pixelsPerUnit, std::move(name));
  // A nullptr from Create is passed on to the caller.
  if (s) s->padding_ = padding;
  return s;
}

Rect Sprite::localBounds() const {
  const Vector2 sz = size();
  // A 100 by 200 pixel sprite at 100 pixels per unit with pivot (0.5, 0) gives (-0.5, 0, 1, 2).
  return {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
}

Rect Sprite::frameBounds() const {
  const Rect r = localBounds();
  const Vector2 whole = frameSize();
  // Margins of 20 pixels left and 10 right turn that box's x into -0.7 and its width into 1.3.
  return {r.x - padding_.left / ppu_, r.y - padding_.bottom / ppu_, whole.x, whole.y};
}

}  // namespace engine
