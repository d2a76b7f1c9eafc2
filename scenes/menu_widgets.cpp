/*
 * Builds the menu's widgets under a parent the caller gives, and returns the component the caller
 * goes on with, such as the image, text, button or toggle. Placed widgets go through Node, which
 * measures from the parent's bottom-left corner, so a part that fills its parent is centred at
 * half the parent's size. Pictures are looked up in menu_art by animation name, and a colour,
 * gradient or text label stands in when no sprite comes back. Siblings made earlier are drawn
 * behind later ones, so the order of creation matters. Decorative parts turn raycastTarget off so
 * that pointers reach the image meant to catch them.
 */
#include "scenes/menu_widgets.h"

#include "engine/ui/rect_transform.h"
#include "scenes/menu_art.h"

namespace Gloamreel::menu_scene {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

GameObject* Node(Transform* parent, const std::string& name, Vector2 centre, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  // Both anchors sit on the parent's bottom-left corner, so `centre` counts from there: in a 200
  // by 60 parent, {100, 30} is the middle. With the anchors together, a later change of the
  // parent's size does not stretch the child.
  RectTransform::Of(*go)->Set({0, 0}, {0, 0}, centre, size);
  return go;
}

GameObject* FullNode(Transform* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform::Of(*go)->Stretch();
  return go;
}

engine::Image* Picture(Transform* parent, const std::string& name, const std::string& animation, Vector2 centre,
                       Vector2 size, Color fallback) {
  GameObject* go = Node(parent, name, centre, size);
  auto* image = go->AddComponent<engine::Image>();
  image->raycastTarget = false;
  // An empty name skips the lookup. That case and a lookup that finds nothing both leave the
  // sprite null and end in the fallback colour.
  image->sprite = animation.empty() ? nullptr : menu_art::Frame(animation);
  // The colour is set only without a sprite, because it would tint a real picture.
  if (!image->sprite) image->color = fallback;
  image->preserveAspect = true;
  return image;
}

engine::Image* Backdrop(Transform* parent, const std::string& name, const std::string& animation, Color top,
                        Color bottom) {
  GameObject* go = FullNode(parent, name);
  auto* image = go->AddComponent<engine::Image>();
  image->raycastTarget = false;
  image->sprite = animation.empty() ? nullptr : menu_art::Frame(animation);
  if (!image->sprite) image->sprite = menu_art::Gradient(top, bottom);
  return image;
}

// The returned image is the transparent one that takes pointers, not the visible face: recolouring
// it does not change "Fill". A 400 by 200 panel gets a 406 by 206 edge on the same centre {200,
// 100}, so 3 units show on each side.
engine::Image* Panel(Transform* parent, const std::string& name, Vector2 centre, Vector2 size, Color color) {
  GameObject* go = Node(parent, name, centre, size);
  // A thin edge: a slightly larger rectangle behind the panel.
  auto* edge = Node(&go->transform(), "Edge", {size.x / 2, size.y / 2}, {size.x + 6, size.y + 6})
                   ->AddComponent<engine::Image>();
  edge->color = palette::kPanelEdge;
  edge->raycastTarget = false;
  auto* fill = Node(&go->transform(), "Fill", {size.x / 2, size.y / 2}, size)->AddComponent<engine::Image>();
  fill->color = color;
  fill->raycastTarget = false;
  // The panel's own image catches pointers (so clicks on it do not reach what lies below).
  auto* image = go->AddComponent<engine::Image>();
  image->color = {0, 0, 0, 0};
  return image;
}

engine::Text* Label(Transform* parent, const std::string& name, const std::string& text, int fontSize, Vector2 centre,
                    Vector2 size, engine::TextAnchor align, Color color, bool bold, bool shadow) {
  // The shadow is made first so that the real text is drawn over it, 3 units right and 3 down. It
  // is a separate object that is not returned, so changing the returned text later leaves the old
  // words in the shadow.
  if (shadow) {
    auto* back = Node(parent, name + " shadow", {centre.x + 3, centre.y - 3}, size)->AddComponent<engine::Text>();
    back->text = text;
    back->fontSize = fontSize;
    back->bold = bold;
    back->alignment = align;
    back->color = palette::kShadow;
    back->raycastTarget = false;
  }
  auto* t = Node(parent, name, centre, size)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

// A bold label centred over a button's face; clicks go through it to the button.
static engine::Text* CentredLabel(GameObject& face, const std::string& label, Vector2 size, int fontSize) {
  auto* t = Node(&face.transform(), "Text", {size.x / 2, size.y / 2}, size)->AddComponent<engine::Text>();
  t->text = label;
  t->fontSize = fontSize;
  t->bold = true;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

engine::Button* IconButton(Transform* parent, const std::string& name, const std::string& animation,
                           const std::string& fallbackLabel, Vector2 centre, float size, std::function<void()> onClick) {
  GameObject* go = Node(parent, name, centre, {size, size});
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = menu_art::Frame(animation);
  image->preserveAspect = true;
  // Without a picture the button is a plain square with the label at 45% of its size: a 96 unit
  // button gets a font size of 43.
  if (!image->sprite) {
    image->color = {0.42f, 0.36f, 0.86f, 1};
    CentredLabel(*go, fallbackLabel, {size, size}, int(size * 0.45f));
  }
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = image;
  // Whatever the callback captures must stay valid for as long as the button can be clicked.
  button->onClick.Subscribe(std::move(onClick));
  return button;
}

engine::Button* TextButton(Transform* parent, const std::string& name, const std::string& label, Vector2 centre,
                           Vector2 size, std::function<void()> onClick, int fontSize) {
  // The light edge is a rectangle drawn just before the face (a sibling made first).
  auto* frame = Node(parent, name + " edge", centre, {size.x + 6, size.y + 6})->AddComponent<engine::Image>();
  frame->color = {1, 1, 1, 0.9f};
  frame->raycastTarget = false;
  // The face is a sibling of the edge because a child would be drawn over the face's own image.
  // Moving, hiding or destroying the returned button therefore does not take the edge along.
  GameObject* go = Node(parent, name, centre, size);
  auto* image = go->AddComponent<engine::Image>();
  image->color = {0.4f, 0.33f, 0.85f, 1};
  CentredLabel(*go, label, size, fontSize);
  auto* button = go->AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->onClick.Subscribe(std::move(onClick));
  return button;
}

engine::Toggle* MenuToggle(Transform* parent, const std::string& name, const std::string& label, Vector2 centre,
                           Vector2 size) {
  GameObject* go = Node(parent, name, centre, size);
  // An invisible image over the whole row, so a click on the label or in the gap counts as well as
  // one on the box.
  auto* hit = go->AddComponent<engine::Image>();
  hit->color = {0, 0, 0, 0};
  auto* toggle = go->AddComponent<engine::Toggle>();
  // The box: a light edge round a dark inside, empty when off and ticked when on, so either
  // state reads at a glance.
  const float box = size.y;
  GameObject* bg = Node(&go->transform(), "Background", {box / 2, box / 2}, {box, box});
  auto* bgImage = bg->AddComponent<engine::Image>();
  bgImage->color = {0.95f, 0.93f, 1.f, 1};
  auto* inside = Node(&bg->transform(), "Inside", {box / 2, box / 2}, {box - 6, box - 6})->AddComponent<engine::Image>();
  // The panel's colour with its alpha forced to 1, otherwise the light square behind could show
  // through.
  inside->color = {palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1};
  inside->raycastTarget = false;
  GameObject* mark = Node(&bg->transform(), "Checkmark", {box / 2, box / 2}, {box, box});
  auto* markImage = mark->AddComponent<engine::Text>();
  markImage->text = "\xE2\x9C\x94";  // ✔
  markImage->fontSize = int(box * 0.8f);
  markImage->bold = true;
  markImage->alignment = engine::TextAnchor::MiddleCenter;
  markImage->color = {0.45f, 0.95f, 0.45f, 1};
  markImage->raycastTarget = false;
  // The label takes what is left of the row after the box and a 12 unit gap. For a 300 by 40
  // toggle the box is 40 wide, and the label is 248 wide and centred at x 176, so it runs from 52
  // to 300.
  auto* text = Node(&go->transform(), "Label", {box + 12 + (size.x - box - 12) / 2, box / 2}, {size.x - box - 12, box})
                   ->AddComponent<engine::Text>();
  text->text = label;
  text->fontSize = int(box * 0.55f);
  text->bold = true;
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->raycastTarget = false;
  toggle->targetGraphic = bgImage;
  toggle->graphic = markImage;
  // Set after `graphic` so that the tick is already attached when the state is applied. No
  // listener is told of this first value.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

}  // namespace Gloamreel::menu_scene
