#pragma once
// SectionId: one page of the chart editor: its number and its four lanes.
#include <array>

#include "editors/create_section.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class SectionId : public engine::Component {
 public:
  int currentSectionId = 0;  // set by the navigator when it makes the page
  engine::Ref<CreateSectionLeft> sectionLeft;
  engine::Ref<CreateSectionDown> sectionDown;
  engine::Ref<CreateSectionUp> sectionUp;
  engine::Ref<CreateSectionRight> sectionRight;

  // ClearSection of the left, down, up and right lane, in that order.
  void Clear();

  // The four lanes, left to right (null where one is missing).
  std::array<CreateSectionLane*, 4> lanes() const;
};

}  // namespace Gloamreel
