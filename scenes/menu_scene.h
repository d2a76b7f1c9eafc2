#pragma once
// The menu scene (build index 0): the title, the main menu, story mode, freeplay and options,
// with the fade between them and the menu music.
#include "core/scene_indexes.h"
#include "engine/scene/scene.h"

namespace Gloamreel {

void BuildMenuScene(engine::Scene& scene);
// Adds the menu scene to the engine's scene table at build index 0.
void RegisterMenuScene();

}  // namespace Gloamreel
