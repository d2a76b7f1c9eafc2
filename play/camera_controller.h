#pragma once
// CameraController: the play camera. It glides towards whoever sang last (the stage's enemyCam
// or playerCam anchor) in a straight line over 1 / speed seconds; a new glide starts from
// wherever the camera is. Its depth stays at -10 or below. When it starts it also places the
// two receptor rows by the note layout the options chose ("NoteControlType").
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class CameraController : public engine::Component {
 public:
  static inline engine::Ref<CameraController> instance;
  static constexpr float kMaxDepth = -10.f;

  float speed = 1.5f;
  engine::Vector3 start;
  engine::Vector3 des;
  float fraction = 1;  // 1: no glide in progress
  // The receptor rows: the left one is player two's, the right one player one's.
  engine::Ref<engine::GameObject> leftNote;
  engine::Ref<engine::GameObject> rightNote;

  // Starts a glide towards the opponent's anchor (true) or the player character's (false).
  void Transition(bool lookAtEnemy);

  // Where the rows go for a note layout, in world x (NaN: the row stays where it is).
  struct RowPlacement {
    float left;
    float right;
  };
  static RowPlacement RowsFor(int noteControlType, bool playAsEnemy);

  static void ResetAll() { instance.Reset(); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  static void PlaceRow(engine::GameObject* row, float x);
};

}  // namespace Gloamreel
