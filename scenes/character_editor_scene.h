#pragma once
// The character editor's scene: the camera, the frame player, the floor line, the pivot marker
// (PiviotEditor), the character object (selected), the object template, the character panel,
// the object panel with the character list, the preview, sheet and pivot panels, the status bar
// and the replace question, wired to LevelEditorManager and AnimationPlayer.
#include "engine/scene/scene.h"

namespace Gloamreel {

void BuildCharacterEditorScene(engine::Scene& scene);
void RegisterCharacterEditorScene();

}  // namespace Gloamreel
