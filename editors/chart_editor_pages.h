#pragma once
// The chart editor's pages to and from a lane-array chart record.
//
// Gathering reads every page, up to the last one holding a note: entries 16 × s + k of a lane's
// arrays come from noteTime[k] and HoldTime[k] of that lane on page s, each lane recomputed
// first (a hold length changed a moment ago is kept); pages never touched are sixteen empty
// steps. Loading switches a step on where its notes entry is not 0, with its hold length, and
// every other step off.
#include <string>

#include "core/lane_array_chart.h"

namespace Gloamreel {

class SectionMenager;

// `tempo` and `speed` are the editor's; the record's tempo is the whole number nearest to it.
Exporting GatherPages(SectionMenager& pages, const std::string& title, double tempo, double speed);

struct PagesLoad {
  int pagesWithNotes = 0;
  int pagesLeftOut = 0;  // pages of the chart beyond the editor's 99
  int holdsCapped = 0;   // hold lengths above the editor's longest hold
  int holdsWithoutNote = 0;  // hold entries on empty steps (left out)
};
PagesLoad LoadPages(SectionMenager& pages, const Exported& chart);

}  // namespace Gloamreel
