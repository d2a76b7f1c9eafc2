/*
 * Builds the frame from four stretched copies of a one-pixel sprite. Awake creates them as
 * children, and each LateUpdate lays them around the target's bounds or switches them off.
 */
#include "editors/selection_outline.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace Gloamreel {

void SelectionOutline::Awake() {
  // Pivot at the lower-left corner and one pixel per unit make this a unit square, so a bar's
  // position is its corner and its scale is its size.
  const std::shared_ptr<engine::Sprite> pixel =
      engine::Sprite::FromTexture(engine::Texture::Solid(1, 1, 0xffffffffu, "outline"), {0, 0}, 1.f);
  for (auto& bar : bars_) {
    engine::GameObject* go = engine::GameObject::Create("Outline Bar", &transform());
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = pixel;
    r->sortingOrder = kSortingOrder;
    bar = r;
  }
}

void SelectionOutline::LateUpdate() {
  const engine::GameObject* t = target.Get();
  const engine::SpriteRenderer* r = t && t->activeInHierarchy() ? t->GetComponent<engine::SpriteRenderer>() : nullptr;
  const engine::Camera* cam = engine::Camera::main();
  const bool show = r && r->sprite && cam;
  shown_ = show ? r->bounds() : engine::Rect{};
  // At 100 pixels per unit, 2 pixels become 0.02 units. The lower limit avoids a division by zero.
  const float thick = cam ? kThicknessPixels / std::max(cam->pixelsPerUnit(), 1e-6f) : 0.02f;
  const engine::Rect b = shown_;
  // Bottom, top, left, right, each just outside the box.
  const engine::Rect parts[4] = {{b.x - thick, b.y - thick, b.width + 2 * thick, thick},
                                 {b.x - thick, b.y + b.height, b.width + 2 * thick, thick},
                                 {b.x - thick, b.y, thick, b.height},
                                 {b.x + b.width, b.y, thick, b.height}};
  // The horizontal bars run one thickness past each side and so fill the corners.
  for (int i = 0; i < 4; ++i) {
    engine::SpriteRenderer* bar = bars_[i].Get();
    if (!bar) continue;
    bar->gameObject().SetActive(show);
    if (!show) continue;
    bar->color = color;
    bar->transform().SetPosition({parts[i].x, parts[i].y, 0});
    bar->transform().SetLocalScale({parts[i].width, parts[i].height, 1});
  }
}

}  // namespace Gloamreel
