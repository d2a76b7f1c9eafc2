/*
 * Turns sorted note records into live note objects and steps them. Each lane pairs its records
 * with a cursor: those before it have been handed to Spawn, those from it on are waiting. Update
 * and EnsureFront do nothing until Finish has sorted what Add collected, and then both go through
 * SpawnNear, which asks LeadMs how far ahead to look. Spawn enters each object in LoadSong's lane
 * list and in live_, which Update walks in generation order.
 */
#include "play/note_lanes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/player.h"

namespace Gloamreel {
namespace {

// What the view shows beyond the receptor row, in world units: the row sits 4.45 units above
// the camera's centre, the view reaches a camera size below it, and a stretched hold piece
// reaches a few units beyond its own position.
constexpr float kReceptorHeight = 4.45f;
constexpr float kPieceReach = 4.f;

}  // namespace

void NoteLanes::Clear() {
  for (auto& row : lanes_)
    for (Lane& l : row) l = Lane{};
  live_.clear();
  finished_ = false;
}

// The type becomes the lane index without a check, so it must be 0 to 3.
void NoteLanes::Add(const NoteRecord& record) { LaneOf(record.mustHit, record.type).records.push_back(record); }

void NoteLanes::Finish() {
  for (auto& row : lanes_)
    for (Lane& l : row)
      std::stable_sort(l.records.begin() + std::ptrdiff_t(l.next), l.records.end(),
                       [](const NoteRecord& a, const NoteRecord& b) { return a.strumTime < b.strumTime; });
  finished_ = true;
  for (bool one : {true, false})
    for (int lane = 0; lane < 4; ++lane) SpawnNear(one, lane, true);
}

void NoteLanes::EnsureFront(bool playerOne, int lane) {
  if (!finished_ || lane < 0 || lane > 3) return;
  SpawnNear(playerOne, lane, true);
}

std::size_t NoteLanes::waiting(bool playerOne, int lane) const {
  if (lane < 0 || lane > 3) return 0;
  const Lane& l = lanes_[playerOne ? 0 : 1][std::size_t(lane)];
  return l.records.size() - l.next;
}

std::size_t NoteLanes::notesInPlay() const {
  std::size_t n = 0;
  for (bool one : {true, false})
    for (int lane = 0; lane < 4; ++lane) n += waiting(one, lane);
  // A spawned note is already behind its lane's cursor, so adding these lists counts no note
  // twice.
  if (LoadSong* song = LoadSong::instance.Get())
    for (const auto* rows : {&song->player1NotesObjects, &song->player2NotesObjects})
      for (const auto& list : *rows) n += list.size();
  return n;
}

NoteObject* NoteLanes::ObjectOf(std::uint32_t order) const {
  auto it = std::lower_bound(live_.begin(), live_.end(), order, [](const Live& l, std::uint32_t o) { return l.order < o; });
  return it != live_.end() && it->order == order ? it->note.Get() : nullptr;
}

std::vector<NoteRecord> NoteLanes::Waiting(bool playerOne, int lane) const {
  if (lane < 0 || lane > 3) return {};
  const Lane& l = lanes_[playerOne ? 0 : 1][std::size_t(lane)];
  return {l.records.begin() + std::ptrdiff_t(l.next), l.records.end()};
}

// At scroll speed -1 and camera size 5.4 a note moves 0.0045 units a millisecond over 19.25 units,
// so the lead is about 4278 ms. At -2.5 the same distance takes about 1711 ms, which kMinLeadMs
// raises to 3000.
float NoteLanes::LeadMs(float scrollSpeed) const {
  // Notes scroll 0.45 (speed + 0.5) / 100 units a millisecond (NoteObject::PlayingY).
  const float unitsPerMs = std::fabs(scrollSpeed / 100.f * 0.45f);
  const engine::Camera* cam = engine::Camera::main();
  const float view = kReceptorHeight + 2.f * (cam ? cam->orthographicSize : 5.4f) + kPieceReach;
  if (!(unitsPerMs > 1e-7f)) return 1e30f;  // notes that do not move are all in view
  return std::max(kMinLeadMs, view / unitsPerMs);
}

void NoteLanes::SpawnNear(bool playerOne, int lane, bool atLeastOne) {
  LoadSong* song = LoadSong::instance.Get();
  if (!song) return;
  LoadSong::LaneLists& rows = playerOne ? song->player1NotesObjects : song->player2NotesObjects;
  if (lane >= int(rows.size())) return;
  Lane& l = LaneOf(playerOne, lane);
  const float now = song->songStarted ? static_cast<float>(song->stopwatch.ElapsedMilliseconds()) : 0.f;
  // Records are in time order, so the loop stops at the first one that is not near. With
  // atLeastOne a distant note is still made while the lane list is empty; Spawn fills that list,
  // so at most one gets through this way.
  while (l.next < l.records.size()) {
    const NoteRecord& r = l.records[l.next];
    // A positive visualOffsetMs draws the note earlier, so it must be made earlier: with
    // Player::visualOffset at 0, a note at 10000 ms and an offset of 50 counts as 9950. A negative
    // offset does not delay the making, since judging ignores it.
    const float drawnAt = r.strumTime + Player::visualOffset - std::max(0.f, song->visualOffsetMs);
    const bool near = drawnAt - now < LeadMs(r.scrollSpeed);
    if (!near && !(atLeastOne && rows[std::size_t(lane)].empty())) break;
    ++l.next;
    Spawn(r);
  }
}

NoteObject* NoteLanes::Spawn(const NoteRecord& r) {
  LoadSong& song = *LoadSong::instance;
  const engine::Prefab* arrows[4] = {&song.leftArrow, &song.downArrow, &song.upArrow, &song.rightArrow};
  const engine::Prefab& prefab = r.susNote ? song.holdNote : *arrows[r.type];
  engine::GameObject* go = engine::Instantiate(prefab, r.start);
  NoteObject* note = go ? go->GetComponent<NoteObject>() : nullptr;
  if (!note)
    throw std::runtime_error(r.susNote ? std::string("the hold template has no NoteObject")
                                       : "the arrow template of lane " + std::to_string(r.type) + " has no NoteObject");
  if (r.susNote)
    if (auto* sr = go->GetComponentInChildren<engine::SpriteRenderer>(true))
      sr->sprite = r.lastSusNote ? song.holdNoteEnd[std::size_t(r.type)] : song.holdNotes[std::size_t(r.type)];
  // GenerateHold reads the scroll speed and lastSusNote, and Activate reads dummyNote, so the
  // fields are filled in before either call.
  note->type = r.type;
  note->mustHit = r.mustHit;
  note->strumTime = r.strumTime;
  note->ScrollSpeed(r.scrollSpeed);
  note->dummyNote = false;
  note->susNote = r.susNote;
  note->lastSusNote = r.lastSusNote;
  note->layer = r.layer;
  if (r.susNote) note->GenerateHold(nullptr, r.stepMs);
  note->Activate();
  (r.mustHit ? song.player1NotesObjects : song.player2NotesObjects)[std::size_t(r.type)].push_back(note);
  auto at = std::upper_bound(live_.begin(), live_.end(), r.order, [](std::uint32_t o, const Live& l) { return o < l.order; });
  // With stepping_ at 3, an insert at index 2 pushes the current note to 4, and stepping_ must
  // follow or that note would be stepped twice; the new one waits for the next frame. An insert at
  // 5 is reached in this frame.
  const std::size_t index = std::size_t(at - live_.begin());
  live_.insert(at, Live{r.order, note});
  // Made while the notes are being stepped: it is stepped in its place in generation order.
  if (inStep_ && index <= stepping_) ++stepping_;
  return note;
}

void NoteLanes::Update() {
  LoadSong* song = LoadSong::instance.Get();
  if (!song || !finished_) return;
  std::erase_if(live_, [](const Live& l) { return !l.note; });
  for (bool one : {true, false})
    for (int lane = 0; lane < 4; ++lane) SpawnNear(one, lane, false);
  inStep_ = true;
  // Walked by index, with the size read again each time, because a step can lead to Spawn
  // inserting into live_, which would invalidate iterators.
  for (stepping_ = 0; stepping_ < live_.size(); ++stepping_) {
    NoteObject* n = live_[stepping_].note.Get();
    if (!n) continue;
    // As the engine does for a component's own Update: a fault ends this note's frame only.
    try {
      n->Step();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Exception in a frame of the note at ") + std::to_string(n->strumTime) + " ms: " + e.what());
    }
  }
  inStep_ = false;
}

}  // namespace Gloamreel
