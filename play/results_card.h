#pragma once
// ResultsCard: the card the play scene shows when a freeplay song ends, and when the last song
// of a story week ends: the song's (or the week's) score, accuracy, highest combo, misses and
// the count of each rating. It stays until Return (or a gamepad's A) or kSeconds, and the song
// controller then goes on as before (back to the menu). The time does not run while an advert
// covers the screen, and the key that closes the card does nothing else: once the song has
// ended nothing in the play scene pauses.
//
// Runs that play songs unattended (attract mode, the headless bot and chart player) set `skip`,
// so that their timelines are those of a song straight back to the menu.
#include <string>
#include <utility>
#include <vector>

#include "core/song_results.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class ResultsCard : public engine::Component {
 public:
  static constexpr double kSeconds = 5.0;
  static inline bool skip = false;
  static inline engine::Ref<ResultsCard> instance;

  // Wired by the play scene: the card's root (hidden until shown) and its texts. `labels` and
  // `values` line up with Lines().
  engine::Ref<engine::GameObject> card;
  engine::Ref<engine::Text> heading, caption, tracks, footer;
  std::vector<engine::Ref<engine::Text>> labels, values;

  // Shows the card with these figures; `trackList` may be empty.
  void Show(const std::string& headingText, const std::string& captionText, const std::string& trackList,
            const SongResults& results);
  bool showing() const { return showing_; }
  void Close();
  double secondsLeft() const;

  // The card's rows: "Score", "Accuracy" (percent, as the score line shows it), "Highest
  // combo", "Misses", then "Sick", "Good", "Bad", "Shit".
  static std::vector<std::pair<std::string, std::string>> Lines(const SongResults& results);

  static void ResetAll() {
    instance.Reset();
    skip = false;
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowFooter();
  bool showing_ = false;
  double shownFor_ = 0;
  std::int64_t openedFrame_ = -1;
};

}  // namespace Gloamreel
