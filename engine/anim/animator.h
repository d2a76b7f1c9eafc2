#pragma once
// Animator: plays an animator controller on its object (see README.md in this folder for the
// controller file format).
//
// What it drives: sprite frames go to the object's SpriteRenderer, or else to its first
// component implementing SpriteTarget (a UI image); colour and alpha tracks go to the
// SpriteRenderer's colour, or else to the first ColorTarget; position, scale and rotation tracks
// set the object's local transform. Events call GameObject::SendMessage on the object.
//
// When it runs: once per frame in the Animate step (after Update and routines, before
// LateUpdate and drawing), in creation order, by Time::deltaTime × speed × the state's speed.
// Each step: advance the current state, fire its events passed on the way, take at most one
// transition, then show the pose of the state it is in.
//
// Rules the game relies on:
// - Play(state, layer, t) switches at once (queries see the new state right away); the next step
//   shows the state at normalised time t without advancing it, so a state played during Update
//   shows its first frame that very frame. With t omitted (-infinity) a state that is already
//   playing carries on, any other starts from 0. "Play at 0, speed 0, play again, speed 1"
//   therefore restarts a state from its first frame, at normal speed.
// - speed 0 freezes playback (no time passes, no events fire); transitions by conditions are
//   still taken.
// - Disabled (SetEnabled(false)) or on an inactive object: frozen on its last pose. When
//   it is switched on again it starts over from the default state with default parameters, as a
//   fresh animator would, unless keepAnimatorStateOnDisable is set.
// - Assigning runtimeAnimatorController (also spelt `controller`) takes effect at the next call
//   or step. Swapping to an override of the same base (or back) keeps the state, its time and the
//   parameters and only changes the clips; any other controller starts over from its default.
// - Parameter calls with an unknown name or of the wrong type log a warning and change nothing.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;           // "" when there is no controller
  float normalizedTime = 0;   // time in the state ÷ its length (1 = end of the first round)
  float length = 0;           // seconds of the clip playing (1 for an empty state)
  float speed = 1;            // the state's own speed
  bool loop = false;
  // True for the state's name, also written "Base Layer.Name".
  bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
  std::shared_ptr<RuntimeAnimatorController>& controller = runtimeAnimatorController;
  float speed = 1;
  bool keepAnimatorStateOnDisable = false;

  static constexpr float kCurrentTime = -std::numeric_limits<float>::infinity();
  // Layer -1 or 0 (controllers have one layer). An unknown state logs a warning and changes
  // nothing. normalizedTime 1.5 on a looping state is half-way through its second round.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kCurrentTime);
  bool HasState(int layer, std::string_view stateName) const;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // True while the trigger is set and not yet used by a transition.
  bool IsTriggerSet(std::string_view name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // Back to the controller's default state and default parameters, shown at the next step.
  void Rebind();

  // Advances this animator by `deltaTime` seconds of game time now (the Animate step calls this;
  // editors and tools may too). Does nothing while not active and enabled.
  void Advance(float deltaTime);
  // Every live animator, in creation order.
  static void AdvanceAll(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    double number = 0;  // bool 0/1, int, float, trigger 0/1
  };
  bool Bind() const;  // brings the runtime state in line with runtimeAnimatorController
  void ResetToDefault() const;
  int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const;
  const AnimationClip* ClipOf(int state) const;
  double StateLength(int state) const;
  void Enter(int state, double normalizedTime);
  bool FireEvents(const AnimationClip* clip, double from, double to, bool inclusive);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ApplyPose();
  void WarnOnce(const std::string& message) const;
  std::string Describe() const;

  // Mutable: the bound controller is brought up to date lazily, also from const queries.
  mutable std::shared_ptr<RuntimeAnimatorController> bound_;
  mutable std::vector<Value> values_;
  mutable int state_ = -1;
  mutable double time_ = 0;         // seconds into the state (state speed applied)
  mutable bool entered_ = true;     // the next step shows time_ without advancing
  mutable std::uint64_t epoch_ = 0; // bumps on every state entry and rebind
  bool wasDisabled_ = false;
  mutable const Sprite* shownSprite_ = nullptr;
  mutable bool spriteShown_ = false;
  mutable std::vector<std::string> warned_;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
