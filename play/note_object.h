#pragma once
// NoteObject: one scrolling note of the play scene, an arrow or one step of a held note.
//
// NoteLanes makes it from generation's record when it comes near and fills in its fields. From
// the moment the music starts the note places itself every frame from the song stopwatch (when
// NoteLanes steps it), so that it reaches its receptor exactly at its time; it plays itself when
// its row plays itself, and counts itself missed when it is 135 ms late and its row is played
// by the human. A freshly made NoteObject is an inert placeholder.
//
// All arithmetic is single precision in a fixed order (with the two hold-stretch products in
// double precision), so notes land on the same pixels on every machine.
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Gloamreel {

class LoadSong;

class NoteObject : public engine::Component {
 public:
  float strumTime = 0;       // ms on the song stopwatch
  bool mustHit = false;      // row one (the player character); false: the opponent's row
  bool susNote = false;      // a hold piece
  int type = 0;              // lane: 0 left, 1 down, 2 up, 3 right
  bool dummyNote = true;     // placeholder: never moves, never played, never missed
  bool lastSusNote = false;  // the last piece of a hold
  int layer = 0;             // 1 or 2 after the owner of the note's section
  float currentStrumTime = 0, currentStopwatch = 0, susLength = 0;

  // The scroll speed; generation writes -(speed + 0.5). Stored divided by 100.
  float ScrollSpeed() const { return _scrollSpeed * 100.f; }
  void ScrollSpeed(float value) { _scrollSpeed = value / 100.f; }

  // Stretches a hold piece that is not the last so the pieces of a hold join up, for the step
  // length `stepMs` of the chart's starting tempo (the beat clock's by default).
  void GenerateHold(NoteObject* prevNote);
  void GenerateHold(NoteObject* prevNote, float stepMs);

  // What the note takes in when it starts (the camera, the song, its sprite, its x): NoteLanes
  // calls it as it makes the note, so that the note can be stepped in the same frame.
  void Activate();
  // One frame of the note: placement, then automatic play and late misses. NoteLanes calls it
  // once a frame for every note it made, in generation order.
  void Step();

  // The stretch factor of a hold piece and the lift of a last piece for step length `s` (ms)
  // and scroll speed `S` (negative), in the game's precision.
  static float HoldStretch(float s, float S);
  static float EndPieceLift(float s, float S);
  // Where a note is drawn: while the music plays (`playing`), or by the rule that applies once
  // the song has started (paused, ended). E: stopwatch ms; T: note time + visual offset.
  static float PlayingY(float E, float T, float S);
  static float StartedY(float E, float T, float S);

 protected:
  void Start() override;

 private:
  bool activated_ = false;
  float _scrollSpeed = 0;
  engine::Ref<engine::SpriteRenderer> _sprite;
  engine::Ref<engine::Transform> cameraTransform;
  float oldX = 0;
  engine::Ref<LoadSong> _song;
  // Switches the sprite off while the note is far above or below the camera's view, so that a
  // chart of thousands of notes costs the renderer only the few on screen.
  void CullSprite();
  engine::Ref<engine::Camera> camera_;
};

}  // namespace Gloamreel
