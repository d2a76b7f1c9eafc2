#pragma once
// The play scene's results card: a panel over a dimmed screen with the heading ("SONG
// COMPLETE", "WEEK COMPLETE"), the song or week, the figures in two columns (score, accuracy,
// highest combo, misses; the count of each rating) and the key that goes on.
#include "engine/scene/game_object.h"

namespace Gloamreel {

class ResultsCard;

// Builds the card under `overlay` (a canvas above the HUD); the component stays on `overlay`'s
// object and shows and hides the card.
ResultsCard* BuildResultsCard(engine::GameObject& overlay);

}  // namespace Gloamreel
