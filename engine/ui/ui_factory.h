#pragma once
// Ready-made UI trees in the engine's default look, for scene builders and tests. Each call
// makes the objects under `parent` and returns the control; its rectangle is centred on the
// parent with the size given, so callers usually set RectTransform::Of(x->gameObject()) next.
//
//   Canvas* canvas = UIFactory::CreateCanvas("HUD");
//   Slider* hp = UIFactory::CreateSlider(&canvas->transform(), "hpBar", 0, 100, 50);
//   RectTransform::Of(hp->gameObject())->Set({0.5f, 0}, {0.5f, 0}, {0, 60}, {600, 24});
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

struct UIStyle {
  static constexpr Color kPanel{0.12f, 0.12f, 0.16f, 0.92f};
  static constexpr Color kControl{0.86f, 0.86f, 0.9f, 1};
  static constexpr Color kAccent{0.32f, 0.62f, 0.95f, 1};
  static constexpr Color kDarkText{0.1f, 0.1f, 0.12f, 1};
  static constexpr Color kTrack{0.3f, 0.3f, 0.36f, 1};
};

class UIFactory {
 public:
  // A root canvas (a new root object of the scene being built, or under `parent`).
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
  static Image* CreatePanel(Transform* parent, const std::string& name, Vector2 size, Color color = UIStyle::kPanel);
  static Image* CreateImage(Transform* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 size,
                            Color color = Color::White());
  static Text* CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize = 24,
                          Vector2 size = {300, 40}, Color color = Color::White());
  // An image with a centred label child ("Text").
  static Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                              Vector2 size = {220, 50});
  // A box ("Background", with its "Checkmark") at the left, and a label ("Label") beside it.
  static Toggle* CreateToggle(Transform* parent, const std::string& name, const std::string& label, bool isOn,
                              Vector2 size = {260, 36});
  // "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
  static Slider* CreateSlider(Transform* parent, const std::string& name, float minValue, float maxValue, float value,
                              Vector2 size = {320, 24});
  // A caption ("Caption Area/Label", one line, clipped) and an arrow ("Arrow").
  static Dropdown* CreateDropdown(Transform* parent, const std::string& name, const std::vector<std::string>& options,
                                  Vector2 size = {260, 44});
  // "Text Area" (clipped) holding "Placeholder" and "Text".
  static InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                      Vector2 size = {260, 44});
  // A clipped viewport (the view's object, with a background) holding "Content", and a
  // scrollbar ("Scrollbar" with its "Handle") along its right edge inside it.
  static ScrollView* CreateScrollView(Transform* parent, const std::string& name, Vector2 size,
                                      Color background = UIStyle::kTrack);
};

}  // namespace engine
