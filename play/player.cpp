#include "play/player.h"

#include <algorithm>

#include "core/global_data_sfutt.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "play/load_song.h"
#include "play/note_object.h"

namespace Gloamreel {
namespace {

using engine::Input;
using engine::KeyCode;

// One lane's binding this frame: a single key, or (secondary) the secondary key together with
// the gamepad's d-pad and face button of that lane.
struct LaneInput {
  bool held = false;  // any of its inputs is held
  bool down = false;  // one of them went down this frame
  bool up = false;    // one went up and none is held any more
  std::int64_t downAt = 0;  // when the first of them went down (engine clock ns)
};

LaneInput ReadLane(int lane, bool secondary) {
  LaneInput in;
  if (!secondary) {
    const KeyCode k = Player::PrimaryKey(lane);
    in.held = Input::GetKey(k);
    in.down = Input::GetKeyDown(k);
    in.up = Input::GetKeyUp(k);
    in.downAt = Input::GetKeyDownTime(k);
    return in;
  }
  const KeyCode keys[3] = {Player::SecondaryKey(lane), Player::kPadDirections[lane], Player::kPadFaces[lane]};
  bool wentUp = false;
  for (KeyCode k : keys) {
    in.held = in.held || Input::GetKey(k);
    if (Input::GetKeyDown(k)) {
      const std::int64_t at = Input::GetKeyDownTime(k);
      in.downAt = in.down ? std::min(in.downAt, at) : at;
      in.down = true;
    }
    wentUp = wentUp || Input::GetKeyUp(k);
  }
  in.up = wentUp && !in.held;
  return in;
}

}  // namespace

engine::Ref<NoteObject>& Player::FrontNote(int row, int lane) {
  static engine::Ref<NoteObject> none;
  if (row == 1) {
    switch (lane) {
      case 0: return leftNote;
      case 1: return downNote;
      case 2: return upNote;
      case 3: return rightNote;
    }
  } else if (row == 2) {
    switch (lane) {
      case 0: return secLeftNote;
      case 1: return secDownNote;
      case 2: return secUpNote;
      case 3: return secRightNote;
    }
  }
  none.Reset();
  return none;
}

bool& Player::Clicked(int lane) {
  static bool none;
  switch (lane) {
    case 0: return LeftClicked;
    case 1: return DownClicked;
    case 2: return UpClicked;
    case 3: return RightClicked;
  }
  none = false;
  return none;
}

KeyCode Player::PrimaryKey(int lane) {
  switch (lane) {
    case 0: return leftArrowKey;
    case 1: return downArrowKey;
    case 2: return upArrowKey;
    case 3: return rightArrowKey;
  }
  return KeyCode::None;
}

KeyCode Player::SecondaryKey(int lane) {
  switch (lane) {
    case 0: return secLeftArrowKey;
    case 1: return secDownArrowKey;
    case 2: return secUpArrowKey;
    case 3: return secRightArrowKey;
  }
  return KeyCode::None;
}

void Player::Start() {
  instance = this;
  maxHitRoom = -135.f * engine::Time::timeScale();
  safeZoneOffset = safeFrames / 60.f * 1000.f;
  inputOffset = 0;
  visualOffset = 0;
}

bool Player::CanHitNote(NoteObject* note) const {
  LoadSong* song = LoadSong::instance.Get();
  return song && CanHitNoteAt(note, song->stopwatch.ElapsedMilliseconds());
}

bool Player::CanHitNoteAt(NoteObject* note, long long atMs) const {
  if (!note || note->dummyNote) return false;
  const float t = static_cast<float>(atMs);
  const float d = note->strumTime + visualOffset - t + inputOffset;
  const float limit = 135.f * engine::Time::timeScale();
  return -limit <= d && d <= limit;
}

void Player::Update() {
  HandleGamepadPause();
  LoadSong* song = LoadSong::instance.Get();
  if (!song || !song->songStarted || demoMode) return;

  // While the pause screen is up the lane keys belong to it (Up and Down move through it):
  // nothing is judged. Which lanes were held when the pause began is noted, so that one let go
  // during the pause shows its release when the song goes on; a lane still held goes on holding.
  const int row = playAsEnemy ? 2 : 1;
  if (song->paused) {
    if (!pausedFrames_) {
      pausedFrames_ = true;
      for (int lane = 0; lane < 4; ++lane) heldAtPause_[lane] = HumanHolds(row, lane);
    }
    return;
  }
  if (pausedFrames_) {
    pausedFrames_ = false;
    for (int lane = 0; lane < 4; ++lane)
      if (heldAtPause_[lane] && !HumanHolds(row, lane)) song->AnimateNote(row, lane, "Normal");
    heldAtPause_ = {};
  }

  if (!playAsEnemy) {
    RefreshFrontNotes(1);
    PlayLanes(1, /*secondaryBinding=*/false);
    PlayLanes(1, /*secondaryBinding=*/true);
  } else {
    RefreshFrontNotes(2);
    PlayLanes(2, /*secondaryBinding=*/true);
  }
}

void Player::HandleGamepadPause() {
  // Start on a gamepad is a second pause key; LoadSong handles the keyboard's.
  if (pauseKey == KeyCode::GamepadStart || !Input::GetKeyDown(KeyCode::GamepadStart)) return;
  LoadSong* song = LoadSong::instance.Get();
  if (!song || song->isExiting() || !song->songStarted || song->songFinished()) return;
  if (song->paused)
    song->ContinueSong();
  else
    song->PauseSong();
}

void Player::RefreshFrontNotes(int row) {
  LoadSong* song = LoadSong::instance.Get();
  if (!song) return;
  const LoadSong::LaneLists& lists = row == 1 ? song->player1NotesObjects : song->player2NotesObjects;
  for (int lane = 0; lane < 4; ++lane) {
    engine::Ref<NoteObject>& front = FrontNote(row, lane);
    if (lane < int(lists.size()) && !lists[lane].empty()) {
      front = lists[lane].front();
      continue;
    }
    NoteObject* current = front.Get();
    if (current && current->dummyNote) continue;
    // An empty lane is covered by a placeholder: a note that can never be hit.
    engine::GameObject* holder = engine::GameObject::Create("Placeholder note", &transform());
    front = holder->AddComponent<NoteObject>();
  }
  frontNotesRefreshed_ = true;
}

void Player::PlayLanes(int row, bool secondaryBinding) {
  LoadSong* song = LoadSong::instance.Get();
  if (!song) return;
  LaneInput in[4];
  for (int lane = 0; lane < 4; ++lane) in[lane] = ReadLane(lane, secondaryBinding);
  // The lane buttons hold notes too, except on the second binding of player one's lanes.
  const bool clicksHold = !(row == 1 && secondaryBinding);

  // Holds: a held lane takes each hold piece as its time arrives.
  const float t = static_cast<float>(song->stopwatch.ElapsedMilliseconds());
  for (int lane = 0; lane < 4; ++lane) {
    if (!in[lane].held && !(clicksHold && Clicked(lane))) continue;
    NoteObject* note = FrontNote(row, lane).Get();
    if (!note || !note->susNote || note->dummyNote || !(t >= note->strumTime + visualOffset)) continue;
    song->AnimateNote(row, lane, "Hit");
    song->NoteHit(note);
    if (row == 1 && secondaryBinding && lane == 0) LoadSong::CameraTransition(false);
  }

  // Presses: judged against the lane's front note only, at the song time the press was made.
  for (int lane = 0; lane < 4; ++lane) {
    if (!in[lane].down) continue;
    NoteObject* note = FrontNote(row, lane).Get();
    const long long at = song->SongMillisecondsAt(in[lane].downAt);
    if (CanHitNoteAt(note, at)) {
      song->AnimateNote(row, lane, "Hit");
      song->NoteHit(note, at);
      if (row == 1) LoadSong::CameraTransition(false);
    } else {
      // Ghost tapping spares only player one's row.
      PressedNothing(row, lane, note, row == 2 || !GlobalDataSfutt::ghostTapping, at);
    }
  }

  // Releases.
  for (int lane = 0; lane < 4; ++lane)
    if (in[lane].up) song->AnimateNote(row, lane, "Normal");
}

void Player::PressedNothing(int row, int lane, NoteObject* note, bool costsMiss, long long atMs) {
  LoadSong* song = LoadSong::instance.Get();
  if (!song) return;
  song->AnimateNote(row, lane, "Pressed");
  if (costsMiss && note) song->NoteMiss(note, atMs);
}

bool Player::HumanHolds(int row, int lane) {
  if (row == 1 && ReadLane(lane, false).held) return true;
  return ReadLane(lane, true).held || Clicked(lane);
}

void Player::LaneButtonPressed(int lane) { LaneButtonPressed(lane, engine::Clock::Engine().NowNanoseconds()); }

void Player::LaneButtonPressed(int lane, std::int64_t atNs) {
  LoadSong* song = LoadSong::instance.Get();
  if (!song || !frontNotesRefreshed_ || song->paused) return;
  const int row = playAsEnemy ? 2 : 1;
  // The buttons report before this frame's refresh: bring the lane's front note up to date so
  // a note taken out of play last frame is not pressed again.
  NoteObject* note = FrontNote(row, lane).Get();
  const LoadSong::LaneLists& lists = row == 1 ? song->player1NotesObjects : song->player2NotesObjects;
  if ((!note || note->gameObject().destroyRequested()) && lane < int(lists.size()) && !lists[lane].empty()) {
    FrontNote(row, lane) = lists[lane].front();
    note = lists[lane].front().Get();
  }
  if (!note) return;
  const long long at = song->SongMillisecondsAt(atNs);
  if (CanHitNoteAt(note, at)) {
    song->AnimateNote(row, lane, "Hit");
    song->NoteHit(note, at);
    LoadSong::CameraTransition(row == 2);
  } else {
    PressedNothing(row, lane, note, row == 2 || !GlobalDataSfutt::ghostTapping, at);
  }
}

}  // namespace Gloamreel
