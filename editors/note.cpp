/*
 * Grows a hold note in one routine started from OnEnable, whose waits part the making of the
 * pieces from their release. Between the two passes the pieces are kept as references in
 * holdArrows, so one that is gone by then is skipped.
 */
#include "editors/note.h"

#include "editors/hold_arrow.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_group.h"
#include "play/go_up.h"

namespace Gloamreel {

void Note::OnEnable() { StartRoutine(GrowHold()); }

engine::Routine Note::GrowHold() {
  // Gives the code that enabled the note the rest of the frame to set isHoldNote, holdTime and
  // pieceSpacing before they are read.
  co_await engine::EndOfFrame{};
  if (!isHoldNote) co_return;
  co_await engine::WaitForSecondsRealtime{0.35f};
  holdArrows.clear();
  for (int i = 0; i < holdTime; ++i) {
    engine::GameObject* piece = engine::Instantiate(holdNoteThing, &transform());
    // Stacked down the lane below the note, as far as its hold reaches; the template is one
    // step (150 units) tall.
    piece->transform().SetLocalPosition({0, -pieceSpacing * float(i + 1), 0});
    const engine::Vector3 scale = piece->transform().localScale();
    // The height follows the pitch: a spacing of 75 halves the template's y scale, so the pieces
    // still meet.
    piece->transform().SetLocalScale({scale.x, scale.y * pieceSpacing / 150.f, scale.z});
    holdArrows.push_back(piece->GetComponent<HoldArrow>());
  }
  co_await engine::WaitForSecondsRealtime{0.1f};
  for (auto& ref : holdArrows) {
    HoldArrow* piece = ref.Get();
    if (!piece) continue;
    piece->DeChildObject();
    if (auto* up = piece->GetComponent<GoUp>()) up->SetEnabled(true);
  }
  if (auto* layout = GetComponent<engine::LayoutGroup>()) layout->SetEnabled(false);
}

}  // namespace Gloamreel
