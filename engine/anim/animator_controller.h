#pragma once
// Animator controllers: a state machine (parameters, states, transitions) plus the clips its
// states play. AnimatorController is read from a controller file; AnimatorOverrideController
// keeps another controller's state machine and swaps some of its clips. The file formats are
// described in engine/anim/README.md.
//
// Loading never throws and never crashes: a bad file gives nullptr and one error in the log
// naming the file and what is wrong with it. Loads are cached by path while in use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  double defaultValue = 0;  // bool: 0 or 1; int: a whole number; trigger: 0
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  int parameter = -1;  // index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  double threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float offset = 0;
  bool canTransitionToSelf = false;
  static constexpr int kAnyState = -1;
};

struct AnimatorBlendMotion {
  float threshold = 0;
  int clip = -1;  // clip slot
};

struct AnimatorState {
  std::string name;
  int clip = -1;             // clip slot, -1 for an empty state or a blend state
  float speed = 1;
  int blendParameter = -1;   // >= 0: a blend state choosing among `motions`
  std::vector<AnimatorBlendMotion> motions;
};

// The part of a controller that override controllers share.
struct AnimatorStateMachine {
  std::string name;
  std::string path;                      // the controller file, as given to Load
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // file order
  int defaultState = 0;
  std::vector<std::string> clipNames;    // clip slots

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int FindClipSlot(std::string_view name) const;
};

class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  // Either kind of file: an override controller when it has a "base" key.
  static std::shared_ptr<RuntimeAnimatorController> Load(const std::string& path);

  const std::string& name() const { return name_.empty() ? machine_->name : name_; }
  // The file it was read from ("" when built in code).
  const std::string& path() const { return path_; }
  const AnimatorStateMachine& machine() const { return *machine_; }
  const std::shared_ptr<const AnimatorStateMachine>& sharedMachine() const { return machine_; }
  // The clip in each slot of the state machine (never null).
  const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
  const AnimationClip* FindClip(std::string_view name) const;

 protected:
  std::string path_;
  std::string name_;  // when it differs from the state machine's (overrides)
  std::shared_ptr<const AnimatorStateMachine> machine_;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

class AnimatorController : public RuntimeAnimatorController {
 public:
  // `path`: absolute, or relative to the asset root (AssetPaths::root()).
  static std::shared_ptr<AnimatorController> Load(const std::string& path);
  // Reads controller JSON text. Throws std::runtime_error with a message naming the offending
  // entry; paths inside the text resolve against the asset root.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view text, const std::string& path);

 private:
  friend class ControllerReader;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  // `path`: absolute, or relative to the asset root.
  static std::shared_ptr<AnimatorOverrideController> Load(const std::string& path);
  static std::shared_ptr<AnimatorOverrideController> FromJson(std::string_view text, const std::string& path);
  // An override that starts out playing exactly the base's clips.
  explicit AnimatorOverrideController(std::shared_ptr<AnimatorController> base);

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return base_; }
  // Every state playing the base's clip `baseClipName` plays `clip` instead. False (and no
  // change) when the base has no clip of that name or `clip` is null.
  bool SetOverride(std::string_view baseClipName, std::shared_ptr<const AnimationClip> clip);

 private:
  friend class ControllerReader;
  std::shared_ptr<AnimatorController> base_;
};

}  // namespace engine
