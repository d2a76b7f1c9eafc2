/*
 * Keeps the shared list of enabled sprite renderers and answers where a sprite lies in the world
 * and how opaque it is at a point. OnEnable and OnDisable keep each listed renderer's slot_ equal
 * to its index, so removal needs no search. The bounds and AlphaAt read the transform and sprite
 * afresh on each call.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
std::vector<SpriteRenderer*>& Enabled() {
  static std::vector<SpriteRenderer*> list;
  return list;
}
std::uint64_t& Serial() {
  static std::uint64_t n = 0;
  return n;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : serial_(++Serial()) {}
// Normally gone from the list at OnDisable; this covers removal paths that skip it.
SpriteRenderer::~SpriteRenderer() { OnDisable(); }

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() { return Enabled(); }

void SpriteRenderer::OnEnable() {
  // SIZE_MAX means not listed; without this test a second enable would list the renderer twice.
  if (slot_ != SIZE_MAX) return;
  slot_ = Enabled().size();
  Enabled().push_back(this);
}

void SpriteRenderer::OnDisable() {
  if (slot_ == SIZE_MAX) return;
  auto& list = Enabled();
  // Swap-remove: the list is unordered, the renderer sorts what it draws.
  SpriteRenderer* last = list.back();
  list[slot_] = last;
  // Removing A from A, B, C moves C to slot 0 and leaves C, B.
  last->slot_ = slot_;
  list.pop_back();
  // Comes last because `last` may be this very renderer, whose slot_ was just written.
  slot_ = SIZE_MAX;
}

float SpriteRenderer::AlphaAt(Vector2 world) const {
  if (!sprite || !sprite->texture()) return 0;
  const Vector3 local = transform().InverseTransformPoint({world.x, world.y, 0});
  // Sprite pixels from the rectangle's lower-left corner (mirrored about the pivot when flipped).
  const float ppu = sprite->pixelsPerUnit();
  const Vector2 pivot = sprite->pivotPixels();
  const float lx = flipX ? -local.x : local.x, ly = flipY ? -local.y : local.y;
  const float px = pivot.x + lx * ppu, py = pivot.y + ly * ppu;
  const Rect r = sprite->rect();
  // The right and top edges count as outside, and NaN fails the test too.
  if (!(px >= 0 && py >= 0 && px < r.width && py < r.height)) return 0;
  const Texture& tex = *sprite->texture();
  const int tx = int(r.x + px), tyUp = int(r.y + py);
  // In an image 64 high, row 0 from the bottom is stored row 63.
  const int ty = tex.height() - 1 - tyUp;  // rows are stored top down
  if (tx < 0 || ty < 0 || tx >= tex.width() || ty >= tex.height()) return 0;
  // If the pixels were released after upload, pixels() reads and decodes the file again here.
  const std::uint8_t a = tex.pixels()[(std::size_t(ty) * std::size_t(tex.width()) + std::size_t(tx)) * 4 + 3];
  return float(a) / 255.f * color.a;
}

Rect SpriteRenderer::bounds() const { return sprite ? WorldBox(sprite->localBounds()) : Rect{}; }
Rect SpriteRenderer::frameBounds() const { return sprite ? WorldBox(sprite->frameBounds()) : Rect{}; }

Rect SpriteRenderer::WorldBox(Rect lb) const {
  const Transform& t = transform();
  const Vector3 p = t.position();
  const Vector3 s = t.lossyScale();
  // A flip and a negative scale on the same axis cancel out.
  const bool fx = flipX != (s.x < 0), fy = flipY != (s.y < 0);
  // Mirroring about the pivot: x -0.25 with width 1 becomes -0.75.
  float left = fx ? -(lb.x + lb.width) : lb.x;
  float bottom = fy ? -(lb.y + lb.height) : lb.y;
  const float sx = std::abs(s.x), sy = std::abs(s.y);
  left *= sx;
  bottom *= sy;
  const float w = lb.width * sx, h = lb.height * sy;
  const float deg = t.rotation();
  if (deg == 0) return {p.x + left, p.y + bottom, w, h};
  // Rotated about the pivot: the box around the four turned corners.
  const float rad = deg * 3.14159265358979323846f / 180.f, c = std::cos(rad), sn = std::sin(rad);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const float xs[2] = {left, left + w}, ys[2] = {bottom, bottom + h};
  for (float x : xs)
    for (float y : ys) {
      // At 90 degrees a box from (-1, 0), 2 wide and 1 high, becomes one from (-1, -1), 1 wide and
      // 2 high.
      const float rx = x * c - y * sn, ry = x * sn + y * c;
      minX = std::min(minX, rx);
      maxX = std::max(maxX, rx);
      minY = std::min(minY, ry);
      maxY = std::max(maxY, ry);
    }
  return {p.x + minX, p.y + minY, maxX - minX, maxY - minY};
}

}  // namespace engine
