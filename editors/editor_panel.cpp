/*
 * Passes values between an object and its input fields, and steers the view of an editor. The Show
 * functions write an object's values into the fields; the Apply functions read the fields back,
 * change the object only when the whole input parses, and return a Message instead of displaying
 * it. Reading and writing both go through editor_numbers, so what is shown can be parsed again.
 * UpdateView stands apart from the fields and is meant to run once a frame.
 */
#include "editors/editor_panel.h"

#include <optional>

#include "core/scene_indexes.h"
#include "editors/editor_numbers.h"
#include "editors/editor_question.h"
#include "editors/editor_text.h"
#include "engine/input/input.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "menus/menu_menager.h"

namespace Gloamreel::editor_panel {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// A missing field reads as "", which both number parsers refuse, so the Apply functions report an
// error for it instead of failing.
std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

void ShowText(const engine::Ref<engine::InputField>& field, const std::string& text) {
  if (engine::InputField* f = field.Get()) f->SetTextWithoutNotify(text);
}

// The log line is written even when there is no status text to show it in.
void Say(engine::Text* status, const std::string& editor, const std::string& text, bool error) {
  if (error) engine::Log::Warning(editor + ": " + text);
  else engine::Log::Info(editor + ": " + text);
  if (status) {
    status->text = text;
    status->color = error ? engine::Color{1.f, 0.45f, 0.4f, 1} : engine::Color{0.75f, 0.95f, 0.75f, 1};
  }
}

void ShowSelection(engine::Text* heading, SelectionOutline* outline, engine::GameObject* selected,
                   const std::string& objName, int fontSize, const std::string& note) {
  if (heading)
    ShowOnOneLine(*heading,
                  !selected ? "Nothing selected: click an object"
                            : "Selected: " + (objName.empty() ? selected->name() : objName) + note,
                  fontSize);
  // A null selection is passed on as well, so the outline lets go of the object it had.
  if (outline) outline->target = selected;
}

void ShowPosition(const engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                  const engine::Ref<engine::InputField>& y) {
  const engine::Vector3 p = go.transform().position();
  ShowText(x, Rounded3(p.x));
  ShowText(y, Rounded3(p.y));
}

void ShowScale(const engine::GameObject& go, const engine::Ref<engine::InputField>& x,
               const engine::Ref<engine::InputField>& y) {
  const engine::Vector3 s = go.transform().localScale();
  ShowText(x, Rounded3(s.x));
  ShowText(y, Rounded3(s.y));
}

namespace {

// The two fields as a pair of finite numbers, or nothing when either is not one.
std::optional<engine::Vector2> ReadPair(const engine::Ref<engine::InputField>& x, const engine::Ref<engine::InputField>& y) {
  // Both fields are parsed before either is checked; one bad field rejects the pair, so an object
  // never gets a new x with its old y.
  const auto a = ParseFiniteFloat(FieldText(x)), b = ParseFiniteFloat(FieldText(y));
  if (!a || !b) return std::nullopt;
  return engine::Vector2{*a, *b};
}

std::string Shown(engine::Vector2 v) { return "(" + Rounded3(v.x) + ", " + Rounded3(v.y) + ")"; }

}  // namespace

Message ApplyPosition(engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                      const engine::Ref<engine::InputField>& y) {
  const auto at = ReadPair(x, y);
  if (!at) return {"The position must be two numbers", true};
  // z is set to 0 whatever it was. The object takes the numbers as typed and only the message is
  // rounded: 1.23456 is applied in full and reported as 1.235.
  go.transform().SetPosition({at->x, at->y, 0});
  return {"Moved to " + Shown(*at)};
}

Message ApplyScale(engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                   const engine::Ref<engine::InputField>& y) {
  const auto scale = ReadPair(x, y);
  if (!scale) return {"The scale must be two numbers", true};
  // Zero and negative factors are accepted; z is set to 1.
  go.transform().SetLocalScale({scale->x, scale->y, 1});
  return {"Scaled to " + Shown(*scale)};
}

Message ApplyLayer(engine::SpriteRenderer& renderer, const engine::Ref<engine::InputField>& field) {
  const auto l = ParseWholeNumber(FieldText(field));
  if (!l) return {"The layer must be a whole number", true};
  renderer.sortingOrder = *l;
  return {"Drawn at layer " + std::to_string(*l)};
}

void UpdateView(engine::Camera* camera, engine::CameraPan& pan, engine::Vector3& oldMousePos, float scrollMult) {
  using engine::Input;
  // AnyAsking stays true for the rest of the frame in which a question was answered, so the Escape
  // that says "no" does not also leave the editor below.
  const bool dialog = engine::FileBrowser::IsBlockingInput() || EditorQuestion::AnyAsking();
  if (dialog) return;
  if (camera) pan.Update(*camera, oldMousePos);
  if (!engine::InputField::IsTyping() && Input::GetKeyDown(engine::KeyCode::Escape)) {
    // Set before the load is requested, so that the flag is already there for the menu scene.
    MenuMenager::backFromTool = true;
    engine::SceneManager::LoadScene(kMenuScene);
    return;
  }
  if (camera) engine::ZoomCamera(*camera, engine::WheelAxis(), scrollMult);
}

}  // namespace Gloamreel::editor_panel
