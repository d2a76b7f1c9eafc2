/*
 * Converts between the editor's step toggles and the flat per-lane arrays of a chart record. Both
 * directions use the same index, page × 16 + step, so page 2, step 3 is entry 35. GatherPages
 * refreshes a lane's lists and copies them out; LoadPages sets the toggles and hold lengths and
 * then has the lane rebuild its lists from them. Pages or lanes that do not exist are read as
 * empty steps and skipped when loading.
 */
#include "editors/chart_editor_pages.h"

#include <algorithm>
#include <cmath>

#include "editors/create_section.h"
#include "editors/section_id.h"
#include "editors/section_menager.h"
#include "editors/toggle_hold_note.h"

namespace Gloamreel {

Exporting GatherPages(SectionMenager& pages, const std::string& title, double tempo, double speed) {
  Exporting out;
  out.songName = title;
  // The clamp keeps the rounded tempo at 1 or more: 0.3 rounds to 0 and is stored as 1.
  out.bpm = std::int32_t(std::clamp(std::lround(tempo), 1L, 100000L));
  out.scrollSpeed = float(speed);
  constexpr int kSteps = CreateSectionLane::kSteps;
  std::array<std::vector<float>, 4> notes;
  std::array<std::vector<std::int32_t>, 4> holds;
  int lastPage = -1;
  for (int s = 0; s < SectionMenager::kPages; ++s) {
    SectionId* page = pages.Page(s);
    const auto lanes = page ? page->lanes() : std::array<CreateSectionLane*, 4>{};
    for (int lane = 0; lane < 4; ++lane) {
      CreateSectionLane* l = lanes[std::size_t(lane)];
      if (l) l->UpdateList();
      for (int k = 0; k < kSteps; ++k) {
        const float v = l && k < int(l->noteTime.size()) ? l->noteTime[std::size_t(k)] : 0.f;
        const int hold = l && k < int(l->HoldTime.size()) ? l->HoldTime[std::size_t(k)] : 0;
        // An entry is pushed even for a missing lane or step; skipping one would shift the later
        // entries off their index.
        notes[std::size_t(lane)].push_back(v);
        holds[std::size_t(lane)].push_back(v != 0 ? hold : 0);
        // Any value other than 0 is a note. The first step of page 0 passes this test because its
        // lane stores 0.1 there.
        if (v != 0) lastPage = s;
      }
    }
  }
  // With the last note on page 2, 3 × 16 = 48 entries are kept. With no notes lastPage is still
  // -1, so the arrays shrink to nothing.
  const std::size_t kept = std::size_t(lastPage + 1) * kSteps;
  for (int lane = 0; lane < 4; ++lane) {
    notes[std::size_t(lane)].resize(kept);
    holds[std::size_t(lane)].resize(kept);
    out.notes(lane) = std::move(notes[std::size_t(lane)]);
    out.holds(lane) = std::move(holds[std::size_t(lane)]);
  }
  return out;
}

PagesLoad LoadPages(SectionMenager& pages, const Exported& chart) {
  PagesLoad result;
  constexpr int kSteps = CreateSectionLane::kSteps;
  std::size_t longest = 0;
  for (int lane = 0; lane < 4; ++lane) longest = std::max(longest, chart.notes(lane).size());
  // Rounds the longest lane up to whole pages: 1,585 entries need 100 pages, one more than the
  // editor's 99.
  const std::size_t chartPages = (longest + kSteps - 1) / kSteps;
  if (chartPages > std::size_t(SectionMenager::kPages)) result.pagesLeftOut = int(chartPages - SectionMenager::kPages);
  for (int s = 0; s < SectionMenager::kPages; ++s) {
    SectionId* page = pages.Page(s);
    if (!page) continue;
    bool any = false;
    const auto lanes = page->lanes();
    for (int lane = 0; lane < 4; ++lane) {
      CreateSectionLane* l = lanes[std::size_t(lane)];
      if (!l) continue;
      const std::vector<float>& n = chart.notes(lane);
      const std::vector<std::int32_t>& h = chart.holds(lane);
      for (int k = 0; k < kSteps; ++k) {
        const std::size_t i = std::size_t(s) * kSteps + std::size_t(k);
        // Steps past the end of the arrays count as off, so a short chart also clears the notes
        // left on later pages.
        const bool on = i < n.size() && n[i] != 0;
        const int hold = i < h.size() ? h[i] : 0;
        engine::Toggle* t = l->StepToggle(k);
        if (!t) continue;
        // Set without notifying, so listeners do not run for every step; the single UpdateList
        // after the loop does the work once per lane.
        t->SetIsOnWithoutNotify(on);
        any = any || on;
        if (ToggleHoldNote* holdNote = t->GetComponent<ToggleHoldNote>()) {
          // Counts the overlong hold but does not shorten it: the length is handed to
          // SetHoldNoteTime as read.
          if (on && hold > ToggleHoldNote::kMaxHoldNoteTime) ++result.holdsCapped;
          if (!on && hold > 0) ++result.holdsWithoutNote;
          holdNote->SetHoldNoteTime(on ? hold : 0);
        }
      }
      l->UpdateList();
    }
    result.pagesWithNotes += any;
  }
  return result;
}

}  // namespace Gloamreel
