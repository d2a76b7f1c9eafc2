#pragma once
// The chart editor scene (build index 14, "ChartEditor"): the song panel on the left (music,
// title, tempo, scroll speed, the statistics line), the page grid in the middle, the page
// navigator, the hold panel and the file buttons on the right, the status line at the bottom.
namespace engine {
class Scene;
}

namespace Gloamreel {

void BuildChartEditorScene(engine::Scene& scene);

}  // namespace Gloamreel
