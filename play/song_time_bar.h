#pragma once
// SongTimeBar: how far the song has played (a bar) and how long is left ("minutes:seconds").
#include <chrono>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class SongTimeBar : public engine::Component {
 public:
  // Time left in the song, recomputed every frame.
  static inline std::chrono::milliseconds ts{0};

  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Slider> timeBar;

  // The time left for a track of `lengthSeconds` played up to `positionSeconds`, each taken to
  // the millisecond, and its text: the minutes and seconds parts without padding ("2:5").
  static std::chrono::milliseconds TimeLeft(double lengthSeconds, double positionSeconds);
  static std::string TimeText(std::chrono::milliseconds left);

  static void ResetAll() { ts = std::chrono::milliseconds{0}; }

 protected:
  void Update() override;
};

}  // namespace Gloamreel
