#pragma once
// What the stage editor and the character editor do alike with their panels: the status line
// (green, red for a problem, and the log under the editor's name), the selection's heading and
// frame, the property fields of the selected object, and the view (middle-drag pans, the wheel
// zooms, Escape goes back to the tools) while no dialog is up.
#include <string>

#include "editors/selection_outline.h"
#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pan_zoom.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Gloamreel::editor_panel {

// True for text that is empty or only white space.
bool Blank(const std::string& s);
// The field's text ("" without a field).
std::string FieldText(const engine::Ref<engine::InputField>& field);
// Shows `text` in the field without calling its listeners.
void ShowText(const engine::Ref<engine::InputField>& field, const std::string& text);

// Shows `text` in `status` and logs it as "<editor>: <text>", a warning when it is an error.
void Say(engine::Text* status, const std::string& editor, const std::string& text, bool error);

// The heading "Selected: <name>" (the object's own name when `objName` is empty, then `note`),
// or "Nothing selected: click an object" without a selection, kept on one line from `fontSize`
// down; the outline goes round the selection.
void ShowSelection(engine::Text* heading, SelectionOutline* outline, engine::GameObject* selected,
                   const std::string& objName, int fontSize, const std::string& note = {});

// The object's position and scale in the four fields, rounded to 3 decimals.
void ShowPosition(const engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                  const engine::Ref<engine::InputField>& y);
void ShowScale(const engine::GameObject& go, const engine::Ref<engine::InputField>& x,
               const engine::Ref<engine::InputField>& y);
// What the status line says after a field was applied.
struct Message {
  std::string text;
  bool error = false;
};
// Moves `go` to the position typed in the two fields ("Moved to (x, y)"), or leaves it where it
// is when they are not two numbers (an error).
Message ApplyPosition(engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                      const engine::Ref<engine::InputField>& y);
// The same for the scale ("Scaled to (x, y)").
Message ApplyScale(engine::GameObject& go, const engine::Ref<engine::InputField>& x,
                   const engine::Ref<engine::InputField>& y);
// Draws `renderer` at the layer typed in `field` ("Drawn at layer n"), or leaves it when that is
// no whole number (an error).
Message ApplyLayer(engine::SpriteRenderer& renderer, const engine::Ref<engine::InputField>& field);

// Once a frame: while neither the file browser nor a question is up, pans and zooms `camera`
// (when there is one) and, Escape pressed outside a field, goes back to the tools list.
void UpdateView(engine::Camera* camera, engine::CameraPan& pan, engine::Vector3& oldMousePos, float scrollMult);

}  // namespace Gloamreel::editor_panel
