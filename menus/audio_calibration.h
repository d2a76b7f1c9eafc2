#pragma once
// AudioCalibration: the tap-along screen of the controls-and-sound panel. A metronome clicks
// twice a second; the player taps a lane key (or Space) on every click, as they hear it. Each
// tap is timed by when it was made, against the click track's position as it is heard; after a
// few taps to settle in, sixteen taps give how late the player's taps land after the clicks
// (the sound's way to the ear, the keyboard's to the game, the player's own habit), which is
// proposed as the audio offset. Taps too uneven to tell propose nothing and ask for another go.
//
// While open it takes the keys: the taps, Return uses the proposal (stored at once), R starts
// again, Escape goes back to the panel keeping the offset as it was. The menu music is paused
// meanwhile.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Gloamreel {

// The arithmetic of tap-along calibration, apart from the screen.
class TapAlong {
 public:
  static constexpr double kBeatMs = 500;  // 120 clicks a minute
  static constexpr int kWarmUp = 4;       // taps to settle in, not counted
  static constexpr int kNeeded = 16;
  static constexpr double kMaxSpreadMs = 45;  // taps more uneven than this tell nothing

  void Reset() { lateness_.clear(), taps_ = 0; }
  // A tap at this position of the click track (ms, as heard; click k sounds at k x kBeatMs).
  void Tap(double trackMs);
  int counted() const { return int(lateness_.size()); }
  bool done() const { return counted() >= kNeeded; }
  // How late the taps land after their clicks (median, ms), once done.
  std::optional<double> Lateness() const;
  // How uneven they are (median distance from the median, ms).
  double Spread() const;
  // The audio offset to propose: the lateness in whole ms, when done and even enough.
  std::optional<int> Proposal() const;

 private:
  std::vector<double> lateness_;
  int taps_ = 0;
};

class AudioCalibration : public engine::Component {
 public:
  // Wired by the menu scene.
  engine::Ref<engine::AudioSource> metronome;
  engine::Ref<engine::Text> titleText, progressText, resultText, hintText;
  // Lights up on every click and fades (for the eye, as the clicks are for the ear).
  engine::Ref<engine::Graphic> beatLight;
  // Who has the keys back when the screen closes (the controls panel).
  engine::Ref<engine::Component> returnKeysTo;

  const TapAlong& taps() const { return taps_; }
  std::optional<int> proposal() const { return taps_.Proposal(); }
  // Stores the proposal as the audio offset and goes back to the panel (nothing without one).
  void UseProposal();
  void Again();
  void Close();
  // The frame in which the screen last closed (the panel does not read that frame's keys).
  std::int64_t closedFrame() const { return closedFrame_; }

  // The click track: a click on every beat, the first of each four higher.
  static std::shared_ptr<engine::AudioClip> ClickTrack();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show();

  TapAlong taps_;
  engine::MusicClock clock_;  // the click track's position, as heard
  bool menuMusicPaused_ = false;
  std::int64_t openedFrame_ = -1;
  std::int64_t closedFrame_ = -1;
};

}  // namespace Gloamreel
