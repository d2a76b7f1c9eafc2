#pragma once
// The lane-array player's scene (build index 15, "LaneArrayPlayer"): four lane columns rising
// past a row of detectors, the singer beside them, the health bar and the miss counter, and
// the countdown before the music. It plays the chart picked with the file browser in this run
// (O), else the chart the chart editor saved last.
namespace engine {
class Scene;
}

namespace Gloamreel {

void BuildLaneArrayPlayerScene(engine::Scene& scene);

}  // namespace Gloamreel
