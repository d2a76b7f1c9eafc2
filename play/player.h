#pragma once
// Player: reads the four lanes every frame (keys, gamepad and the on-screen lane buttons),
// decides for each press whether the lane's front note lies inside the hit window and reports
// the outcome to LoadSong's judging (NoteHit, NoteMiss, AnimateNote). The statics are the input
// state that lives across scenes: the key bindings, bot mode, playing as the opponent, the pause
// key and the timing offsets.
//
// Rows: player one is the player character's row (notes with mustHit), player two the
// opponent's. Normally the human plays row one with the primary keys, and the secondary keys
// (and a gamepad's d-pad and face buttons) are a second binding of the same lanes; with
// playAsEnemy the secondary keys, the gamepad and the lane buttons play row two and the primary
// keys do nothing. In bot mode no input is read at all, and while the song is paused nothing is
// judged (the pause menu reads the arrow keys).
#include <array>
#include <cstdint>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class NoteObject;

class Player : public engine::Component {
 public:
  // Width of the rating scale, in frames of 1/60 s.
  float safeFrames = 10;

  // Front notes of player one's lanes 0 to 3: what a press in that lane is judged against.
  engine::Ref<NoteObject> leftNote, downNote, upNote, rightNote;
  // Front notes of player two's lanes (refreshed only while playing as the opponent).
  engine::Ref<NoteObject> secLeftNote, secDownNote, secUpNote, secRightNote;
  // True while a pointer rests on the on-screen button of the lane (set by the lane buttons).
  bool LeftClicked = false, DownClicked = false, UpClicked = false, RightClicked = false;

  // Primary keys of lanes 0 to 3 (left, down, up, right). The menu scene's settings load
  // replaces them with the stored bindings.
  static inline engine::KeyCode leftArrowKey = engine::KeyCode::LeftArrow;
  static inline engine::KeyCode downArrowKey = engine::KeyCode::DownArrow;
  static inline engine::KeyCode upArrowKey = engine::KeyCode::UpArrow;
  static inline engine::KeyCode rightArrowKey = engine::KeyCode::RightArrow;
  // Secondary keys of lanes 0 to 3, until the settings load has run.
  static inline engine::KeyCode secLeftArrowKey = engine::KeyCode::Q;
  static inline engine::KeyCode secDownArrowKey = engine::KeyCode::W;
  static inline engine::KeyCode secUpArrowKey = engine::KeyCode::T;
  static inline engine::KeyCode secRightArrowKey = engine::KeyCode::Y;
  // Pauses and continues the song (read by LoadSong). A gamepad's Start button does the same.
  static inline engine::KeyCode pauseKey = engine::KeyCode::Return;
  // Bot mode: no input is read and the player's notes play themselves.
  static inline bool demoMode = false;
  // The human plays the opponent's row; the player character's row plays itself.
  static inline bool playAsEnemy = false;
  // A note more than this far in the past (ms, negative) is missed. Set again when the
  // component starts (-135 at the game's time scale of 1).
  static inline float maxHitRoom = -135.f;
  // The rating scale in ms: safeFrames / 60 x 1000.
  static inline float safeZoneOffset = 10.f / 60.f * 1000.f;
  // Added to every timing difference, and to every note time.
  static inline float inputOffset = 0;
  static inline float visualOffset = 0;

  static inline engine::Ref<Player> instance;

  // Gamepad buttons that play each lane alongside the secondary keys: the d-pad, and the face
  // buttons in their diamond (X left, A down, Y up, B right).
  static constexpr std::array<engine::KeyCode, 4> kPadDirections = {
      engine::KeyCode::GamepadDpadLeft, engine::KeyCode::GamepadDpadDown, engine::KeyCode::GamepadDpadUp,
      engine::KeyCode::GamepadDpadRight};
  static constexpr std::array<engine::KeyCode, 4> kPadFaces = {engine::KeyCode::GamepadX, engine::KeyCode::GamepadA,
                                                               engine::KeyCode::GamepadY, engine::KeyCode::GamepadB};

  // The hit window: the note is not a placeholder and d = strumTime + visualOffset - t +
  // inputOffset (t the song stopwatch's whole ms; positive d is early) lies in [-135, 135]
  // times the engine's time scale, both ends included. CanHitNote asks at the stopwatch's
  // present, CanHitNoteAt at song time `t` (a press's own time).
  bool CanHitNote(NoteObject* note) const;
  bool CanHitNoteAt(NoteObject* note, long long t) const;

  // One press of the on-screen button of lane 0, 1, 2, 3 (the lane buttons call these when a
  // pointer enters them). Independent of songStarted and bot mode; nothing while paused.
  void leftHasClicked() { LaneButtonPressed(0); }
  void downHasClicked() { LaneButtonPressed(1); }
  void upHasClicked() { LaneButtonPressed(2); }
  void rightHasClicked() { LaneButtonPressed(3); }
  // The same press, made at engine-clock time `atNs` (the touch or click behind it).
  void PressLane(int lane, std::int64_t atNs) { LaneButtonPressed(lane, atNs); }

  // Lane-indexed views of the named fields above.
  engine::Ref<NoteObject>& FrontNote(int row, int lane);
  bool& Clicked(int lane);
  // The primary and secondary keys of a lane.
  static engine::KeyCode PrimaryKey(int lane);
  static engine::KeyCode SecondaryKey(int lane);

  // Back to the values of a fresh process (tests).
  static void ResetAll() {
    leftArrowKey = engine::KeyCode::LeftArrow;
    downArrowKey = engine::KeyCode::DownArrow;
    upArrowKey = engine::KeyCode::UpArrow;
    rightArrowKey = engine::KeyCode::RightArrow;
    secLeftArrowKey = engine::KeyCode::Q;
    secDownArrowKey = engine::KeyCode::W;
    secUpArrowKey = engine::KeyCode::T;
    secRightArrowKey = engine::KeyCode::Y;
    pauseKey = engine::KeyCode::Return;
    demoMode = false;
    playAsEnemy = false;
    maxHitRoom = -135.f;
    safeZoneOffset = 10.f / 60.f * 1000.f;
    inputOffset = 0;
    visualOffset = 0;
    instance.Reset();
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Step 1 of a frame: the front note of every lane of `row` from the row's lane lists, or a
  // placeholder for an empty lane.
  void RefreshFrontNotes(int row);
  // The three steps (holds, presses, releases) for one row and one binding.
  void PlayLanes(int row, bool secondaryBinding);
  // A lane button's press at engine time `atNs` (the present when not given).
  void LaneButtonPressed(int lane);
  void LaneButtonPressed(int lane, std::int64_t atNs);
  // A press (at song time `atMs`) that hit nothing: the receptor shows "Pressed" and, when
  // `costsMiss`, the front note is charged with a miss.
  void PressedNothing(int row, int lane, NoteObject* note, bool costsMiss, long long atMs);
  void HandleGamepadPause();
  // The human holds the lane on any of the row's bindings or its on-screen button.
  bool HumanHolds(int row, int lane);

  bool frontNotesRefreshed_ = false;
  // The song has been paused since the last judged frame; the lanes held when it paused.
  bool pausedFrames_ = false;
  std::array<bool, 4> heldAtPause_{};
};

}  // namespace Gloamreel
