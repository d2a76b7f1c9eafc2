#pragma once
// The stage editor's scene: the camera with its glide (DebugCameraController), the five
// markers (the cast where the first stock stage has it, the two camera anchors), the object
// template, the tool bar, the properties panel, the export bar and the replace question,
// wired to LevelCreatorManager.
#include "engine/scene/scene.h"

namespace Gloamreel {

void BuildStageEditorScene(engine::Scene& scene);
void RegisterStageEditorScene();

}  // namespace Gloamreel
