/*
 * Clears a page's lanes through one array, in which a missing lane is null and skipped.
 */
#include "editors/section_id.h"

namespace Gloamreel {

std::array<CreateSectionLane*, 4> SectionId::lanes() const {
  return {sectionLeft.Get(), sectionDown.Get(), sectionUp.Get(), sectionRight.Get()};
}

void SectionId::Clear() {
  for (CreateSectionLane* lane : lanes())
    if (lane) lane->ClearSection();
}

}  // namespace Gloamreel
