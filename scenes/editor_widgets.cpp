/*
 * Creates editor widgets through the UI factory and places them by their top-left corner, so that
 * a scene can be laid out with plain x, y, width and height. The creating functions all go through
 * Place, and ReplaceQuestion puts a ready-made yes/no box together from the others. Handlers are
 * attached after the widget is made, with the widget named as their owner.
 */
#include "scenes/editor_widgets.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace Gloamreel::editor_ui {

void Place(engine::GameObject& go, float x, float y, float w, float h) {
  // Anchor and pivot are both the parent's and the widget's top-left corner, and y is negated to
  // count downwards. Place(go, 20, 16, 460, 100) covers 20 to 480 across and 16 to 116 down.
  engine::RectTransform::Of(go)->Set({0, 1}, {0, 1}, {x, -y}, {w, h}, {0, 1});
}

engine::Image* Panel(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                     engine::Color color) {
  engine::Image* img = engine::UIFactory::CreatePanel(parent, name, {w, h}, color);
  Place(img->gameObject(), x, y, w, h);
  return img;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, float x, float y,
                    float w, float h, int size, engine::Color color, engine::TextAnchor align) {
  engine::Text* t = engine::UIFactory::CreateText(parent, name, text, size, {w, h}, color);
  t->alignment = align;
  t->raycastTarget = false;
  // Long text breaks at the width w, so h has to leave room for the extra lines.
  t->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  Place(t->gameObject(), x, y, w, h);
  return t;
}

engine::InputField* Field(engine::Transform* parent, const std::string& name, const std::string& placeholder, float x,
                          float y, float w, float h) {
  engine::InputField* f = engine::UIFactory::CreateInputField(parent, name, placeholder, {w, h});
  Place(f->gameObject(), x, y, w, h);
  return f;
}

engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& label, float x, float y,
                       float w, float h, std::function<void()> onClick, int size) {
  engine::Button* b = engine::UIFactory::CreateButton(parent, name, label, {w, h});
  Place(b->gameObject(), x, y, w, h);
  if (auto* text = b->transform().Find("Text")) {
    if (auto* t = text->gameObject().GetComponent<engine::Text>()) t->fontSize = size;
  }
  // An empty function is not subscribed, because calling it on a click would throw.
  if (onClick) b->onClick.Subscribe(*b, [fn = std::move(onClick)] { fn(); });
  return b;
}

engine::Toggle* Toggle(engine::Transform* parent, const std::string& name, const std::string& label, bool isOn,
                       float x, float y, float w, float h, std::function<void(bool)> onChange) {
  engine::Toggle* t = engine::UIFactory::CreateToggle(parent, name, label, isOn, {w, h});
  Place(t->gameObject(), x, y, w, h);
  // The factory has already applied isOn by now, so the starting value is not reported to
  // onChange.
  if (onChange) t->onValueChanged.Subscribe(*t, [fn = std::move(onChange)](bool v) { fn(v); });
  return t;
}

engine::Dropdown* Dropdown(engine::Transform* parent, const std::string& name, float x, float y, float w, float h) {
  // Starts without options; the caller has to fill them in.
  engine::Dropdown* d = engine::UIFactory::CreateDropdown(parent, name, {}, {w, h});
  Place(d->gameObject(), x, y, w, h);
  return d;
}

EditorQuestion* ReplaceQuestion(engine::Transform* canvas) {
  // The texts and buttons below are measured from this panel's corner, not the canvas's: the
  // buttons span 60 to 230 and 270 to 440 of its 500, leaving 60 free on both sides.
  engine::Image* ask = Panel(canvas, "Question", 390, 250, 500, 190, {0.08f, 0.08f, 0.11f, 0.98f});
  auto* q = ask->gameObject().AddComponent<EditorQuestion>();
  q->text = Label(&ask->transform(), "Question Text", "", 20, 16, 460, 100, 18, kText);
  // The handlers keep a plain pointer to q, which lives on the panel that is the buttons' parent.
  // Keep the buttons under it, or they could outlive what they call.
  Button(&ask->transform(), "Yes", "Replace", 60, 130, 170, 40, [q] { q->Answer(true); }, 18);
  Button(&ask->transform(), "No", "Keep it", 270, 130, 170, 40, [q] { q->Answer(false); }, 18);
  // Returned hidden, with an empty text: both the wording and showing the panel are left for when
  // a question comes up.
  ask->gameObject().SetActive(false);
  return q;
}

}  // namespace Gloamreel::editor_ui
