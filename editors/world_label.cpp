/*
 * Projects the target's position to the canvas every frame and hides the text while there is no
 * active target or camera.
 */
#include "editors/world_label.h"

#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace Gloamreel {

void WorldLabel::LateUpdate() {
  const engine::GameObject* t = target.Get();
  const engine::Camera* cam = engine::Camera::main();
  auto* graphic = GetComponent<engine::Graphic>();
  const bool show = t && t->activeInHierarchy() && cam;
  // Only the graphic is switched off, so this component keeps running and can show it again.
  if (graphic) graphic->SetEnabled(show);
  if (!show) return;
  const engine::Vector3 p = t->transform().position();
  const engine::Vector3 screen = cam->WorldToScreenPoint({p.x + offset.x, p.y + offset.y, 0});
  const engine::Vector2 canvas = engine::UI::ScreenToCanvas({screen.x, screen.y});
  if (auto* rt = engine::RectTransform::Of(gameObject())) rt->SetAnchoredPosition(canvas);
}

}  // namespace Gloamreel
