#pragma once
// NoteLanes: the notes of the chart being played, kept as plain records until they come near,
// and the scrolling note objects made from them.
//
// Generation hands every note and hold piece over as a record; each lane is sorted once. A
// note gets its object (a copy of its template, placed where generation would have put it)
// when it comes within a few seconds of its receptor, a little more than the view shows at the
// chart's speed; the front note of every lane always has its object, whatever its distance, so
// a press in a lane is judged against the lane's real next note (and a ghost-tap miss charged
// to it). The row's lane lists on LoadSong hold the notes that have objects, which are always
// the earliest of their lane: they read exactly as if every note had been made at once.
//
// Notes do not update themselves: once a frame, at the place in the frame where generation
// made them, NoteLanes spawns what has come near and then steps every live note in the order
// generation made them, so a frame plays out as it did when all of them were objects. The cost
// of a frame follows the notes near the receptors, not the length of the chart.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class NoteObject;

// A note or hold piece that has no object yet: what its object is made with.
struct NoteRecord {
  float strumTime = 0;
  int type = 0;          // lane
  bool mustHit = false;  // row one
  bool susNote = false;
  bool lastSusNote = false;
  int layer = 0;
  float scrollSpeed = 0;     // NoteObject::ScrollSpeed
  float stepMs = 0;          // the step length a piece is stretched for (the chart's starting tempo)
  engine::Vector3 start;     // where generation places it until the music starts
  std::uint32_t order = 0;   // generation order
};

class NoteLanes : public engine::Component {
 public:
  // A note gets its object at least this long (ms) before its time.
  static constexpr float kMinLeadMs = 3000;

  // Generation: forget every record (objects already made are LoadSong's to discard).
  void Clear();
  // Generation: one more note, in the order generation makes them.
  void Add(const NoteRecord& record);
  // Generation is over: each lane is sorted by time once (ties keep generation order), and the
  // notes near their receptors and every lane's front note get their objects.
  void Finish();
  // Gives the lane's next note its object if the lane has none left with one. LoadSong calls it
  // whenever a note leaves a lane list.
  void EnsureFront(bool playerOne, int lane);

  // Notes of a lane still waiting for their object.
  std::size_t waiting(bool playerOne, int lane) const;
  // Every note and piece of the chart not yet taken out of play, with an object or not.
  std::size_t notesInPlay() const;
  // Note objects alive now.
  std::size_t liveObjects() const { return live_.size(); }
  // The object made from the record of this generation order, or nullptr while it has none.
  NoteObject* ObjectOf(std::uint32_t order) const;
  // The records of a lane still waiting for their object, earliest first.
  std::vector<NoteRecord> Waiting(bool playerOne, int lane) const;

 protected:
  void Update() override;

 private:
  struct Lane {
    std::vector<NoteRecord> records;  // sorted once generation is over
    std::size_t next = 0;             // the first without an object
  };
  Lane& LaneOf(bool playerOne, int lane) { return lanes_[playerOne ? 0 : 1][std::size_t(lane)]; }
  // Makes objects for the lane's next records that have come near (`all`: at least one).
  void SpawnNear(bool playerOne, int lane, bool atLeastOne);
  NoteObject* Spawn(const NoteRecord& r);
  // How far ahead (ms) notes of this scroll speed are made.
  float LeadMs(float scrollSpeed) const;

  std::array<std::array<Lane, 4>, 2> lanes_;
  bool finished_ = false;
  // Live note objects in generation order, and the one being stepped (so that a note made while
  // stepping is stepped in its place in the same frame).
  struct Live {
    std::uint32_t order;
    engine::Ref<NoteObject> note;
  };
  std::vector<Live> live_;
  std::size_t stepping_ = 0;
  bool inStep_ = false;
};

}  // namespace Gloamreel
