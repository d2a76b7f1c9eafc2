#pragma once
// The beat clock: turns the music's playback time into counted beats, steps (a quarter of a
// beat) and sections of 16 steps, raising OnBeat on every beat and OnChangeSection on every new
// section. All arithmetic is single precision, in the order the game has always used, because
// the characters, stage props and tempo changes follow these exact boundaries.
#include <functional>

#include "engine/scene/event.h"

namespace Gloamreel {

class Songdata {
 public:
  using BeatEvent = std::function<void()>;
  using SectionEvent = std::function<void()>;

  static inline float bpm = 0;
  static inline float crotchet = 0;         // seconds per beat
  static inline float stepCrotchet = 0;     // seconds per step
  static inline float susStepCrotchet = 0;  // milliseconds per step (hold pieces)
  static inline float songPosition = 0;     // seconds, at the last update
  static inline float lastHit = 0;          // last counted beat boundary
  static inline float lastHitB = 0;         // last counted step boundary
  static inline float offset = 0.2f;
  static inline float addOffset = 0;
  static inline float staticOffset = 0.4f;
  static inline bool hasOffsetAdjusted = false;
  static inline int beatNumber = 0;
  static inline int barNumber = 0;  // counts steps
  static inline int currSection = 0;

  static void Initialize(float _bpm);
  static void ChangeBPM(float _bpm);
  // One clock update from a playback time in seconds.
  static void SetSongTime(float playbackSeconds);
  // One clock update from an audio player (anything with a time() in seconds).
  template <class Player>
  static void SetSongTime(const Player& player) {
    SetSongTime(static_cast<float>(player.time()));
  }
  static void ResetThings() {}

  // Raised by the clock update, once per counted beat and once per section change. Handlers
  // run in the order they subscribed; a component subscribes with itself as the owner when it
  // is switched on and cancels when it is switched off. A handler that throws is logged and
  // the other handlers, and the clock update, go on.
  static inline engine::Event<> OnBeat{"a beat handler"};
  static inline engine::Event<> OnChangeSection{"a section handler"};

  // Back to the state of a fresh process (tests).
  static void ResetAll();

 private:
  static inline bool changeSection = false;
};

}  // namespace Gloamreel
