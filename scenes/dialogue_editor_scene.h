#pragma once
// The dialogue editor's scene: the DialogueEditor with its fields, toggles, buttons, the list of
// lines and the status line, a question panel, and a dialogue box in test mode over it all.
// Reached from the main menu's tools list or by `gloamreel --scene DialogueEditor`.
#include "engine/scene/scene.h"

namespace Gloamreel {

void BuildDialogueEditorScene(engine::Scene& scene);
void RegisterDialogueEditorScene();

}  // namespace Gloamreel
