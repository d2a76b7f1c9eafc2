/*
 * Ties a collider's life to the contact pass and turns its box into a world-space rectangle.
 * Enabling registers the collider, disabling or destroying takes it out, and the pass asks for
 * bounds() afresh at each step.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>

#include "engine/physics/physics2d.h"
#include "engine/physics/world_pointer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {
// Serials start at 1 and are not reused, so a contact key cannot come to mean a later collider.
std::uint64_t nextSerial = 0;
}

Collider2D::Collider2D() : serial_(++nextSerial) {}
// No exit calls from here: the derived part of the object is already gone by the time this
// destructor runs.
Collider2D::~Collider2D() { Physics2D::Unregister(*this, false); }

void Collider2D::OnEnable() {
  Physics2D::Init();
  WorldPointer::Init();
  Physics2D::Register(*this);
}
void Collider2D::OnDisable() { Physics2D::Unregister(*this, true); }

// All four corners are measured because rotation can make any of them the extreme: a 2 by 2 box
// turned 45 degrees at scale 1 gives a rectangle about 2.83 on a side.
Rect BoxCollider2D::bounds() const {
  const Transform& t = transform();
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vector3 corners[4] = {t.TransformPoint({offset.x - hx, offset.y - hy, 0}),
                              t.TransformPoint({offset.x + hx, offset.y - hy, 0}),
                              t.TransformPoint({offset.x - hx, offset.y + hy, 0}),
                              t.TransformPoint({offset.x + hx, offset.y + hy, 0})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool BoxCollider2D::FitToSprite() {
  const auto* renderer = GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite) return false;
  const Rect lb = renderer->sprite->localBounds();
  size = {lb.width, lb.height};
  offset = {lb.x + lb.width / 2, lb.y + lb.height / 2};
  // Mirroring about the local origin moves only the centre (0.3 becomes -0.3); the size stays.
  if (renderer->flipX) offset.x = -offset.x;
  if (renderer->flipY) offset.y = -offset.y;
  return true;
}

}  // namespace engine
