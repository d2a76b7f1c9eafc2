/*
 * Small builders that add one UI component to a given object, set it up and return it for further
 * changes. Text and images made here ignore raycasts, and AddBar combines the image helper with a
 * slider to make a display-only bar.
 */
#include "scenes/play_scene_ui.h"

#include <utility>

namespace Gloamreel::play_ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

engine::RectTransform* Ui(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  auto* rt = engine::RectTransform::Of(*go);
  rt->Set(anchor, anchor, position, size, pivot);
  return rt;
}

engine::Text* AddText(GameObject* go, int size, engine::TextAnchor align, Color color) {
  auto* t = go->AddComponent<engine::Text>();
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

engine::Image* AddImage(GameObject* go, Color color, std::shared_ptr<engine::Sprite> sprite) {
  auto* img = go->AddComponent<engine::Image>();
  img->color = color;
  img->sprite = std::move(sprite);
  img->raycastTarget = false;
  return img;
}

// Background is created before Fill, so as the earlier sibling it is drawn beneath it.
engine::Slider* AddBar(GameObject* go, Color back, Color fill, engine::Slider::Direction direction,
                       std::shared_ptr<engine::Sprite> backSprite, std::shared_ptr<engine::Sprite> fillSprite) {
  GameObject* background = GameObject::Create("Background", &go->transform());
  AddImage(background, back, std::move(backSprite));
  engine::RectTransform::Of(*background)->Stretch();
  GameObject* fillGo = GameObject::Create("Fill", &go->transform());
  AddImage(fillGo, fill, std::move(fillSprite));
  auto* fillRect = engine::RectTransform::Of(*fillGo);
  // Anchored from corner to corner with no offset, the fill starts out covering the whole bar; the
  // slider then works on this rectangle through fillRect.
  fillRect->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* slider = go->AddComponent<engine::Slider>();
  slider->fillRect = fillRect;
  slider->direction = direction;
  // The bar only displays a value, so it takes no input, and with no transition the
  // non-interactable state does not tint it.
  slider->SetInteractable(false);
  slider->transition = engine::Selectable::Transition::None;
  return slider;
}

}  // namespace Gloamreel::play_ui
