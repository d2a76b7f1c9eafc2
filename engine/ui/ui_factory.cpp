/*
 * Builds small object trees for UI controls: an object with a rectangle, its graphics, child
 * objects for the parts, and a control component linked to them. Make gives an object a fixed
 * size, MakeStretched ties it to its parent's edges, and Label puts text on a stretched one. Many
 * inner sizes are computed from the height passed in, so resizing a control later leaves those
 * numbers as they were.
 */
#include "engine/ui/ui_factory.h"

#include "engine/scene/game_object.h"

namespace engine {
namespace {
// Both anchors sit at the parent's centre, so the size stays fixed when the parent is resized.
GameObject* Make(Transform* parent, const std::string& name, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform::Of(*go)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  return go;
}
// The four numbers are insets from the parent's left, bottom, right and top edges, so the object
// follows its parent's size.
GameObject* MakeStretched(Transform* parent, const std::string& name, float l = 0, float b = 0, float r = 0, float t = 0) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform::Of(*go)->Stretch(l, b, r, t);
  return go;
}
Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, Color color, TextAnchor align) {
  GameObject* go = MakeStretched(parent, name);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  // Labels are decoration: left on, text lying over a control's image could take the pointer hit.
  t->raycastTarget = false;
  return t;
}
}  // namespace

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform::Of(*go);
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

Image* UIFactory::CreatePanel(Transform* parent, const std::string& name, Vector2 size, Color color) {
  auto* img = Make(parent, name, size)->AddComponent<Image>();
  img->color = color;
  return img;
}

Image* UIFactory::CreateImage(Transform* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 size,
                              Color color) {
  auto* img = Make(parent, name, size)->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  return img;
}

// Unlike Label, this leaves raycastTarget and the alignment at their defaults, and the text wraps
// at the fixed width given.
Text* UIFactory::CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize,
                            Vector2 size, Color color) {
  auto* t = Make(parent, name, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Button* UIFactory::CreateButton(Transform* parent, const std::string& name, const std::string& label, Vector2 size) {
  GameObject* go = Make(parent, name, size);
  auto* img = go->AddComponent<Image>();
  img->color = UIStyle::kControl;
  auto* b = go->AddComponent<Button>();
  b->targetGraphic = img;
  Label(&go->transform(), "Text", label, 24, UIStyle::kDarkText, TextAnchor::MiddleCenter);
  return b;
}

Toggle* UIFactory::CreateToggle(Transform* parent, const std::string& name, const std::string& label, bool isOn,
                                Vector2 size) {
  GameObject* go = Make(parent, name, size);
  auto* toggle = go->AddComponent<Toggle>();
  const float box = size.y;
  GameObject* bg = GameObject::Create("Background", &go->transform());
  // At the default height of 36 the box is 36 square with its centre 18 from the left, so it
  // touches the edge. The mark is inset by 7.2 on each side, leaving 21.6, and the label starts at
  // 46.
  RectTransform::Of(*bg)->Set({0, 0.5f}, {0, 0.5f}, {box / 2, 0}, {box, box});
  auto* bgImage = bg->AddComponent<Image>();
  bgImage->color = UIStyle::kControl;
  GameObject* mark = MakeStretched(&bg->transform(), "Checkmark", box * 0.2f, box * 0.2f, box * 0.2f, box * 0.2f);
  auto* markImage = mark->AddComponent<Image>();
  markImage->color = UIStyle::kAccent;
  markImage->raycastTarget = false;
  Text* text = Label(&go->transform(), "Label", label, int(box * 0.7f), Color::White(), TextAnchor::MiddleLeft);
  RectTransform::Of(text->gameObject())->Stretch(box + 10, 0, 0, 0);
  toggle->targetGraphic = bgImage;
  toggle->graphic = markImage;
  // The state goes in after the check mark is linked, and silently, since building is not a change
  // to report.
  toggle->SetIsOnWithoutNotify(isOn);
  return toggle;
}

Slider* UIFactory::CreateSlider(Transform* parent, const std::string& name, float minValue, float maxValue, float value,
                                Vector2 size) {
  GameObject* go = Make(parent, name, size);
  const float h = size.y;
  // At the default height of 24 the inset is 6 above and below, so the bar is 12 high while the
  // handle uses the full 24.
  GameObject* bg = MakeStretched(&go->transform(), "Background", 0, h * 0.25f, 0, h * 0.25f);
  bg->AddComponent<Image>()->color = UIStyle::kTrack;
  GameObject* fillArea = MakeStretched(&go->transform(), "Fill Area", 0, h * 0.25f, 0, h * 0.25f);
  // With no insets of its own, the fill takes its whole extent from the anchors the slider writes:
  // nothing at 0, the full area at 1.
  GameObject* fill = MakeStretched(&fillArea->transform(), "Fill");
  auto* fillImage = fill->AddComponent<Image>();
  fillImage->color = UIStyle::kAccent;
  fillImage->raycastTarget = false;
  // The handle travels inside an area inset by half its width, so it never leaves the track.
  GameObject* slide = MakeStretched(&go->transform(), "Handle Slide Area", h / 2, 0, h / 2, 0);
  GameObject* handle = GameObject::Create("Handle", &slide->transform());
  // The slider moves both x anchors together, so the width stays h. At the default 320 by 24 the
  // handle's centre runs from 12 to 308 and its edges reach 0 and 320.
  RectTransform::Of(*handle)->Set({0, 0}, {0, 1}, {0, 0}, {h, 0});
  auto* handleImage = handle->AddComponent<Image>();
  handleImage->color = UIStyle::kControl;
  auto* s = go->AddComponent<Slider>();
  s->targetGraphic = handleImage;
  s->fillRect = RectTransform::Of(*fill);
  s->handleRect = RectTransform::Of(*handle);
  // The parts are linked first so that these calls place them. The range comes before the value:
  // 50 set while the maximum is still 1 would be clamped to 1.
  s->SetMinValue(minValue);
  s->SetMaxValue(maxValue);
  s->SetValueWithoutNotify(value);
  return s;
}

Dropdown* UIFactory::CreateDropdown(Transform* parent, const std::string& name, const std::vector<std::string>& options,
                                    Vector2 size) {
  GameObject* go = Make(parent, name, size);
  auto* img = go->AddComponent<Image>();
  img->color = UIStyle::kControl;
  auto* d = go->AddComponent<Dropdown>();
  d->targetGraphic = img;
  // The caption stays on one line, cut off before the arrow.
  GameObject* area = MakeStretched(&go->transform(), "Caption Area", 12, 0, size.y, 0);
  area->AddComponent<RectMask2D>();
  Text* caption = Label(&area->transform(), "Label", "", int(size.y * 0.5f), UIStyle::kDarkText, TextAnchor::MiddleLeft);
  caption->horizontalOverflow = HorizontalWrapMode::Overflow;
  Text* arrow = Label(&go->transform(), "Arrow", "\xE2\x96\xBC", int(size.y * 0.4f), UIStyle::kDarkText, TextAnchor::MiddleCenter);
  // A column at the right edge, as wide as the control is high, filling exactly the strip that the
  // caption area leaves free.
  RectTransform::Of(arrow->gameObject())->Set({1, 0}, {1, 1}, {-size.y / 2, 0}, {size.y, 0});
  d->captionText = caption;
  d->itemHeight = size.y * 0.85f;
  d->AddOptions(options);
  return d;
}

InputField* UIFactory::CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                        Vector2 size) {
  GameObject* go = Make(parent, name, size);
  auto* img = go->AddComponent<Image>();
  img->color = Color::White();
  auto* field = go->AddComponent<InputField>();
  field->targetGraphic = img;
  GameObject* area = MakeStretched(&go->transform(), "Text Area", 10, 4, 10, 4);
  area->AddComponent<RectMask2D>();
  const int fontSize = int(size.y * 0.5f);
  // The hint and the text share one area, font size and alignment, so typed text begins where the
  // hint stood.
  Text* hint = Label(&area->transform(), "Placeholder", placeholder, fontSize, Color{0.5f, 0.5f, 0.55f, 1}, TextAnchor::MiddleLeft);
  hint->horizontalOverflow = HorizontalWrapMode::Overflow;
  Text* text = Label(&area->transform(), "Text", "", fontSize, UIStyle::kDarkText, TextAnchor::MiddleLeft);
  // Text::CaretRect follows only the line breaks in the string, so wrapping here would put the
  // caret in the wrong place. The mask cuts what runs past the area.
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  field->textComponent = text;
  field->placeholder = hint;
  field->caretColor = UIStyle::kDarkText;
  return field;
}

ScrollView* UIFactory::CreateScrollView(Transform* parent, const std::string& name, Vector2 size, Color background) {
  GameObject* go = Make(parent, name, size);
  go->AddComponent<Image>()->color = background;
  go->AddComponent<RectMask2D>();
  GameObject* content = GameObject::Create("Content", &go->transform());
  // The content spans the view's width and hangs from its top edge. Its pivot is at the top, so
  // the height, zero at first, grows downwards.
  RectTransform::Of(*content)->Set({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  constexpr float kBar = 14;
  GameObject* track = GameObject::Create("Scrollbar", &go->transform());
  // The bar's centre is 14 / 2 + 2 = 9 units in from the right edge, which leaves a gap of 2. The
  // height of -4 is relative to the stretched anchors and leaves 2 free at each end.
  RectTransform::Of(*track)->Set({1, 0}, {1, 1}, {-kBar / 2 - 2, 0}, {kBar, -4});
  track->AddComponent<Image>()->color = Color{0, 0, 0, 0.35f};
  GameObject* handle = GameObject::Create("Handle", &track->transform());
  // The handle starts out filling the whole track, with no offsets, so its anchors alone decide
  // its place and length.
  RectTransform::Of(*handle)->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  handle->AddComponent<Image>()->color = UIStyle::kControl;
  auto* view = go->AddComponent<ScrollView>();
  view->content = RectTransform::Of(*content);
  view->scrollbarTrack = RectTransform::Of(*track);
  view->scrollbarHandle = RectTransform::Of(*handle);
  track->AddComponent<ScrollbarGrip>()->view = view;
  return view;
}

}  // namespace engine
