/*
 * Draws sprites and textures into the window rectangle the canvas hands over, tinted by DrawColor.
 * The sprite kind can also size its element to the picture or fit the picture inside the box
 * without distorting it.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  // Brings the anchors together so that sizeDelta gives the whole size and is not added to a
  // stretched span.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite->frameSizePixels();  // a trimmed frame is as big as the whole frame
}

// Shrinks one side and centres the picture along it: a square frame in a 200 by 100 box becomes
// 100 by 100, moved right by 50. Boxes or frames without a usable size come back unchanged, which
// also avoids dividing by zero.
Rect Image::PictureRect(Rect box) const {
  if (!preserveAspect || !sprite || box.height <= 0) return box;
  const Vector2 frame = sprite->frameSizePixels();
  if (frame.x <= 0 || frame.y <= 0) return box;
  const float aspect = frame.x / frame.y;
  if (box.width / box.height > aspect) {
    const float w = box.height * aspect;
    return {box.x + (box.width - w) / 2, box.y, w, box.height};
  }
  const float h = box.width / aspect;
  return {box.x, box.y + (box.height - h) / 2, box.width, h};
}

void Image::DrawGraphic(const UIDrawArgs& a) {
  const Color c = DrawColor(a.alpha);
  if (!(c.a > 0)) return;
  if (!sprite) {
    if (blankFrame_) return;
    a.dc.FillRect(a.windowRect, c);
    return;
  }
  a.dc.DrawSprite(*sprite, PictureRect(a.windowRect), c, a.mirroredX);
}

void RawImage::DrawGraphic(const UIDrawArgs& a) {
  const Color c = DrawColor(a.alpha);
  if (!texture || !(c.a > 0)) return;
  const float tw = float(texture->width()), th = float(texture->height());
  // Scales the normalised part to texture pixels: x 0.5 and width 0.5 of a 256-pixel-wide texture
  // start at 128 and span 128.
  const Rect source{uvRect.x * tw, uvRect.y * th, uvRect.width * tw, uvRect.height * th};
  a.dc.DrawTexture(*texture, source, a.windowRect, c, a.mirroredX);
}

}  // namespace engine
