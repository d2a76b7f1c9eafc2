#pragma once
// The beat clock: turns the music's playback time into counted beats, steps (a quarter of a
// beat) and sections of 16 steps, raising OnBeat on every beat and OnChangeSection on every new
// section. All arithmetic is single precision, in the order the game has always used, because
// the characters, stage props and tempo changes follow these exact boundaries.
#include <functional>
#include <vector>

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

  // Handlers run in the order they were added. The id removes the handler again.
  static int AddOnBeat(BeatEvent handler);
  static void RemoveOnBeat(int id);
  static int AddOnChangeSection(SectionEvent handler);
  static void RemoveOnChangeSection(int id);

  // Back to the state of a fresh process (tests).
  static void ResetAll();

 private:
  static inline bool changeSection = false;
  struct Handler {
    int id;
    std::function<void()> fn;
  };
  static inline std::vector<Handler> onBeat_, onChangeSection_;
  static inline int nextId_ = 1;
  static void Raise(const std::vector<Handler>& handlers);
};

}  // namespace Gloamreel
