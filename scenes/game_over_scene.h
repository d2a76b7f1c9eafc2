#pragma once
// The game-over scene (build index 2): the player character's fall, the tries line, and the
// retry, menu and skip buttons of BfDed.
#include "core/scene_indexes.h"
#include "engine/scene/scene.h"

namespace Gloamreel {

void BuildGameOverScene(engine::Scene& scene);

}  // namespace Gloamreel
