#pragma once
// A small scene that shows what the drawing layer does, for a screenshot a person looks at:
// sprites cut from one generated sheet with different pivots (a marker on each pivot), a
// mirrored twin, tint and alpha, a rotated sprite, sorting orders, and coloured text in
// several alignments drawn by an overlay. Other layers (the UI) add their widgets on top.
#include <memory>
#include <vector>

#include "engine/render/text_layout.h"

namespace render_test {

struct DemoScene {
  std::vector<std::shared_ptr<engine::TextLayout>> texts;
  int overlayId = 0;
};

// Builds the objects in the current scene and adds the text overlay; call RemoveDemoOverlay
// before the renderer goes.
DemoScene BuildDemoScene();
void RemoveDemoOverlay(DemoScene& demo);

}  // namespace render_test
