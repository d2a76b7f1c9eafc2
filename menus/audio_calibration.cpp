/*
 * Measures how far the player's key presses fall from a metronome's clicks and offers the result
 * as the audio offset. Update reads the clock and keys each frame and passes a press to TapAlong,
 * which keeps its distance from the nearest click; Show then rewrites the texts from those taps
 * and the stored setting. Again begins each attempt, emptying the taps and restarting sound and
 * clock together, since a tap time means something only against the track being heard.
 */
#include "menus/audio_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/settings_keys.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"
#include "play/player.h"

namespace Gloamreel {
namespace {

using engine::KeyCode;
namespace keys = settings_keys;

// Takes a copy, so sorting leaves the caller's order alone. With sixteen values it averages the
// two in the middle; an empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The keys a tap can come from: every lane binding, the gamepad's lane buttons, Space.
std::vector<KeyCode> TapKeys() {
  std::vector<KeyCode> out{KeyCode::Space};
  for (int lane = 0; lane < 4; ++lane)
    for (KeyCode k : {Player::PrimaryKey(lane), Player::SecondaryKey(lane), Player::kPadDirections[lane],
                      Player::kPadFaces[lane]})
      out.push_back(k);
  return out;
}

// Only positive numbers need a sign added: 15 becomes "+15", while to_string already writes "-15"
// and 0 stays "0".
std::string Signed(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms); }

}  // namespace

void TapAlong::Tap(double trackMs) {
  if (trackMs < kBeatMs / 2) return;  // before the first click could be answered
  ++taps_;
  // The first four taps only raise taps_, so the fifth is the first one stored; once sixteen are
  // stored, later taps change nothing.
  if (taps_ <= kWarmUp || done()) return;
  // Measured from the nearest click, so lateness stays within half a beat either way: a tap at
  // 1530 ms belongs to click 3 and is 30 late, one at 1480 is 20 early.
  const double beat = std::round(trackMs / kBeatMs);
  lateness_.push_back(trackMs - beat * kBeatMs);
}

std::optional<double> TapAlong::Lateness() const {
  if (!done()) return std::nullopt;
  return Median(lateness_);
}

// A stray tap hardly moves this: lateness 10, 20, 30 and 200 has median 25, distances 15, 5, 5 and
// 175, and so a spread of 10. With no taps it is 0, which is why Proposal asks for Lateness first.
double TapAlong::Spread() const {
  const double m = Median(lateness_);
  std::vector<double> d;
  for (double l : lateness_) d.push_back(std::fabs(l - m));
  return Median(d);
}

std::optional<int> TapAlong::Proposal() const {
  const auto late = Lateness();
  if (!late || Spread() > kMaxSpreadMs) return std::nullopt;
  return std::clamp(int(std::lround(*late)), -keys::kMaxOffsetMs, keys::kMaxOffsetMs);
}

std::shared_ptr<engine::AudioClip> AudioCalibration::ClickTrack() {
  constexpr int kClicks = 64;
  // Whole frames per beat: a rate of 48000 gives 24000. An odd rate would lose half a frame each
  // beat and drift from kBeatMs.
  const int perBeat = int(TapAlong::kBeatMs / 1000.0 * engine::kAudioRate);
  const std::int64_t frames = std::int64_t(perBeat) * kClicks;
  std::vector<float> s(std::size_t(frames) * 2, 0.f);
  const int clickFrames = engine::kAudioRate / 30;  // a 33 ms tick, dying away
  for (int k = 0; k < kClicks; ++k) {
    const double hz = k % 4 == 0 ? 1568.0 : 1047.0;
    for (int i = 0; i < clickFrames; ++i) {
      const double t = double(i) / engine::kAudioRate;
      // The sine starts at zero and the decay leaves about a twentieth of the level after 33 ms,
      // so the tick neither begins nor ends with a large jump.
      const float v = float(0.5 * std::exp(-t * 90.0) * std::sin(2 * M_PI * hz * t));
      // Left and right samples alternate, hence the factor of two.
      const std::size_t at = (std::size_t(k) * std::size_t(perBeat) + std::size_t(i)) * 2;
      s[at] = s[at + 1] = v;
    }
  }
  return engine::AudioClip::Create("calibration clicks", s.data(), frames, 2, engine::kAudioRate);
}

void AudioCalibration::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
  if (MenuMenager* menu = MenuMenager::instance.Get())
    if (engine::AudioSource* music = menu->song.Get(); music && music->isPlaying()) {
      music->Pause();
      // Remembered so that OnDisable resumes only music that this screen paused.
      menuMusicPaused_ = true;
    }
  Again();
}

void AudioCalibration::OnDisable() {
  if (engine::AudioSource* m = metronome.Get()) m->SetClip(nullptr);  // the clicks go with the screen
  if (menuMusicPaused_)
    if (MenuMenager* menu = MenuMenager::instance.Get())
      if (engine::AudioSource* music = menu->song.Get()) music->UnPause();
  menuMusicPaused_ = false;
  closedFrame_ = engine::Time::frameCount();
  MenuMenager::ReleaseKeys(this);
  if (returnKeysTo) MenuMenager::TakeKeys(returnKeysTo.Get());
}

void AudioCalibration::Again() {
  taps_.Reset();
  if (engine::AudioSource* m = metronome.Get()) {
    // Set on every attempt, because OnDisable takes the clip off the source.
    m->SetClip(ClickTrack());
    clock_.Follow(m);
    m->Play();
  }
  clock_.Restart();
  Show();
}

void AudioCalibration::UseProposal() {
  const auto p = taps_.Proposal();
  if (!p) return;
  engine::Settings::SetInt(keys::kAudioOffsetMs.key, *p);
  Close();
}

// The cleaning up sits in OnDisable, so it also happens when the panel switches this screen off.
void AudioCalibration::Close() { gameObject().SetActive(false); }

void AudioCalibration::Show() {
  const int counted = taps_.counted();
  if (progressText) {
    if (taps_.done()) progressText->text = "Done: " + std::to_string(TapAlong::kNeeded) + " taps";
    else if (counted == 0) progressText->text = "Tap a lane key (or Space) on every click, as you hear it";
    else progressText->text = "Tap on every click: " + std::to_string(counted) + " of " + std::to_string(TapAlong::kNeeded);
  }
  const int now = engine::Settings::GetInt(keys::kAudioOffsetMs.key, keys::kAudioOffsetMs.intDefault);
  if (resultText) {
    if (!taps_.done()) {
      resultText->text = "Audio offset now: " + Signed(now) + " ms";
    } else if (const auto p = taps_.Proposal()) {
      char buf[64];
      // The sign is dropped because the words carry it: -12 reads "12 ms before". A proposal
      // exists only when Lateness has a value, so it is read here without a check.
      std::snprintf(buf, sizeof buf, "%.0f", std::fabs(*taps_.Lateness()));
      resultText->text = std::string("Your taps land ") + buf + " ms " + (*taps_.Lateness() < 0 ? "before" : "after") +
                         " the clicks.\nAudio offset: " + Signed(*p) + " ms (now " + Signed(now) + " ms)";
    } else {
      resultText->text = "Your taps were too uneven to tell (spread " + std::to_string(int(std::lround(taps_.Spread()))) +
                         " ms).\nTry again, tapping as steadily as you can.";
    }
  }
  if (hintText)
    hintText->text = taps_.done() && taps_.Proposal() ? "Enter: use it     R: again     Esc: back"
                                                      : "R: start again     Esc: back";
}

void AudioCalibration::Update() {
  using engine::Input;
  // Read every frame: taps are placed on the frames' lines.
  const double trackMs = clock_.ElapsedMillisecondsExact();
  if (engine::Graphic* light = beatLight.Get()) {
    // Full brightness on the click, half after 75 ms, dark from 150 ms until the next one.
    const double sinceClick = std::fmod(trackMs, TapAlong::kBeatMs);
    light->color.a = trackMs > 0 ? float(std::max(0.0, 1.0 - sinceClick / 150.0)) : 0.f;
  }
  if (engine::Time::frameCount() == openedFrame_) return;  // the key that opened the screen
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Close();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    UseProposal();
    if (!gameObject().activeSelf()) return;
  }
  const std::vector<KeyCode> tapKeys = TapKeys();
  // When a lane is bound to R, R is a tap, and Backspace is left for starting again.
  const bool rIsALane = std::find(tapKeys.begin(), tapKeys.end(), KeyCode::R) != tapKeys.end();
  if (Input::GetKeyDown(KeyCode::Backspace) || (!rIsALane && Input::GetKeyDown(KeyCode::R))) {
    Again();
    return;
  }
  // One tap a frame at most (two keys at once are one tap), timed by the earliest of them.
  std::int64_t tappedAt = 0;
  bool tapped = false;
  for (KeyCode k : tapKeys)
    if (Input::GetKeyDown(k)) {
      const std::int64_t at = Input::GetKeyDownTime(k);
      tappedAt = tapped ? std::min(tappedAt, at) : at;
      tapped = true;
    }
  if (tapped && !taps_.done()) {
    // Uses the time of the press, not of this frame, so the frame rate does not blur the
    // measurement.
    taps_.Tap(clock_.MillisecondsAt(tappedAt));
    Show();
  }
  // The track runs out before a slow player is done: it starts over, the taps kept.
  if (engine::AudioSource* m = metronome.Get(); m && !m->isPlaying() && !taps_.done()) {
    m->Play();
    // Positions count from zero again, but each stored lateness is relative to its own click and
    // stays valid.
    clock_.Restart();
  }
}

}  // namespace Gloamreel
