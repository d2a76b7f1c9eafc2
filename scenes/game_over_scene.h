#pragma once
// The game-over scene (build index 2): the player character's fall, the tries line, and the
// retry, menu and skip buttons of BfDed.
#include "engine/scene/scene.h"

namespace Gloamreel {

inline constexpr int kGameOverScene = 2;
inline constexpr const char* kGameOverSceneName = "GameOver";

void BuildGameOverScene(engine::Scene& scene);

}  // namespace Gloamreel
