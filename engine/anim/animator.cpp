/*
 * Runs a state machine over animation clips: each Advance moves the clock of the current state,
 * fires the clip events passed, takes at most one transition and then writes sprite, transform and
 * colour. Public calls go through Bind first, which compares the assigned controller with the
 * bound one and resets or keeps the state, so a swap needs no notification. Enter and
 * ResetToDefault bump epoch_, and FireEvents uses that to notice that a handler changed the state
 * under it. OnEnable and OnDisable keep the shared list that AdvanceAll walks.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/sprite_target.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {
namespace {

// Live animators (active and enabled), kept in creation order.
std::vector<Animator*>& Live() {
  static std::vector<Animator*> live;
  return live;
}
// Serials only grow and are not reused, so they give OnEnable a fixed sort key for creation order.
std::uint64_t nextSerial = 0;

// Interfaces such as SpriteTarget are found by dynamic_cast on each component in turn; the first
// match in component order wins, and null means there is none.
template <class T> T* FindInterface(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// Slack for comparing times summed in double with times stored as float: 0.1f is really about
// 0.1000000015, so an exact test against 0.1 could miss.
constexpr double kEpsilon = 1e-6;
// However long a frame was, a looping clip fires each event at most this many times in it.
constexpr double kMaxRoundsPerStep = 100;

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (n == name) return true;
  constexpr std::string_view layer = "Base Layer.";
  // The length is compared first so that the last substr cannot start past the end of a short
  // name. "Base Layer.Run" matches "Run" because 14 = 11 + 3 and both parts agree.
  return n.size() == layer.size() + name.size() && n.substr(0, layer.size()) == layer &&
         n.substr(layer.size()) == name;
}

Animator::Animator() : serial_(++nextSerial) {}

// The list holds raw pointers, so an animator must leave it before it dies. If OnDisable already
// removed it, remove finds nothing and the erase is empty.
Animator::~Animator() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Animator::Awake() { Animation::Init(); }

void Animator::OnEnable() {
  Animation::Init();
  // Only a return from being disabled resets. On the first enable wasDisabled_ is still false, so
  // a Play or SetBool made earlier survives.
  if (wasDisabled_ && !keepAnimatorStateOnDisable && Bind()) ResetToDefault();
  auto& live = Live();
  // Inserting by serial puts a re-enabled animator back in its creation place: 2 returning to a
  // list of 1, 3, 4 lands before 3. The check below keeps it from being listed twice.
  auto at = std::lower_bound(live.begin(), live.end(), this,
                             [](const Animator* a, const Animator* b) { return a->serial_ < b->serial_; });
  if (at == live.end() || *at != this) live.insert(at, this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::string Animator::Describe() const {
  std::string s = "Animator on \"" + gameObject().name() + "\"";
  // Uses bound_, which may lag behind the assigned controller until Bind runs; callers that want
  // the current path in the message call Bind first.
  if (bound_ && !bound_->path().empty()) s += " (" + bound_->path() + ")";
  return s;
}

// Messages are remembered per animator by their full text, so a call repeated each frame logs
// once, while another name or path in the text logs again.
void Animator::WarnOnce(const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  Log::Warning(message);
}

// Returns whether there is a controller to work with. The usual case is one pointer comparison,
// cheap enough to run at the start of each query.
bool Animator::Bind() const {
  if (runtimeAnimatorController == bound_) return bound_ != nullptr;
  // The old controller is held until the end of the call, so its state machine can still be
  // compared with the new one.
  auto old = std::move(bound_);
  bound_ = runtimeAnimatorController;
  if (!bound_) {
    // values_ keeps its old contents here; ParameterIndex refuses access until Bind succeeds
    // again, and that bind refills them.
    state_ = -1;
    return false;
  }
  if (old && old->sharedMachine() == bound_->sharedMachine()) {
    // Same states and parameters, other clips: carry on where we are, showing the new clips.
    spriteShown_ = false;
    return true;
  }
  ResetToDefault();
  return true;
}

// Needs bound_ to be set. values_ is rebuilt with one entry per parameter in the machine's order,
// so the parameter indices in conditions and blend states can index it directly.
void Animator::ResetToDefault() const {
  const auto& m = bound_->machine();
  values_.assign(m.parameters.size(), Value{});
  for (std::size_t i = 0; i < m.parameters.size(); ++i) values_[i].number = m.parameters[i].defaultValue;
  state_ = m.states.empty() ? -1 : m.defaultState;
  time_ = 0;
  entered_ = true;
  ++epoch_;
  spriteShown_ = false;
}

void Animator::Rebind() {
  // Bind may have reset already if the controller was just assigned; the second reset covers the
  // case where it had not changed.
  if (Bind()) ResetToDefault();
}

const AnimationClip* Animator::ClipOf(int state) const {
  if (!bound_ || state < 0) return nullptr;
  const AnimatorState& s = bound_->machine().states[std::size_t(state)];
  const auto& clips = bound_->clips();
  if (s.clip >= 0) return clips[std::size_t(s.clip)].get();
  if (s.blendParameter >= 0 && !s.motions.empty()) {
    // Frames cannot be mixed: the motion nearest to the parameter plays.
    const double v = values_[std::size_t(s.blendParameter)].number;
    // Strictly nearer is required to replace the best, so a tie goes to the motion listed first:
    // with thresholds 0, 0.5 and 1, a value of 0.75 picks 0.5.
    const AnimatorBlendMotion* best = &s.motions.front();
    for (const auto& mo : s.motions)
      if (std::fabs(mo.threshold - v) < std::fabs(best->threshold - v)) best = &mo;
    return clips[std::size_t(best->clip)].get();
  }
  return nullptr;
}

// A state without a clip counts as one second long, so normalised times and exit times still work
// for it. In a blend state the length follows the motion chosen now, while time_ stays in seconds.
double Animator::StateLength(int state) const {
  const AnimationClip* c = ClipOf(state);
  return c ? double(c->length) : 1.0;
}

// Turns normalised time into seconds: 1.5 in a state of 0.8 s gives 1.2 s. The epoch is bumped
// even when the state is the same, so a handler that replays its own state also stops the running
// FireEvents.
void Animator::Enter(int state, double normalizedTime) {
  state_ = state;
  time_ = std::max(0.0, normalizedTime) * StateLength(state);
  entered_ = true;
  ++epoch_;
  spriteShown_ = false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Bind()) {
    WarnOnce(Describe() + " has no controller; cannot play \"" + std::string(stateName) + "\"");
    return;
  }
  if (layer != -1 && layer != 0) {
    WarnOnce(Describe() + " has no layer " + std::to_string(layer));
    return;
  }
  const int s = bound_->machine().FindState(stateName);
  if (s < 0) {
    WarnOnce(Describe() + ": no state \"" + std::string(stateName) + "\"");
    return;
  }
  double t = normalizedTime;
  // Negative infinity is the default argument, meaning "carry on or start at 0". Any other value
  // that is not finite also becomes 0 below, but restarts the state.
  if (std::isinf(t) && t < 0) {
    if (s == state_) return;  // already playing: carry on
    t = 0;
  }
  if (!std::isfinite(t)) t = 0;
  Enter(s, t);
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  return (layer == -1 || layer == 0) && Bind() && bound_->machine().FindState(stateName) >= 0;
}

// Shared gate of the parameter calls: it binds, looks up the name and checks the type. A result of
// 0 or more is a valid index into values_; on -1 setters do nothing and getters return false or 0.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const {
  if (!Bind()) {
    WarnOnce(Describe() + " has no controller; " + call + "(\"" + std::string(name) + "\") does nothing");
    return -1;
  }
  const int i = bound_->machine().FindParameter(name);
  if (i < 0) {
    WarnOnce(Describe() + ": parameter \"" + std::string(name) + "\" does not exist");
    return -1;
  }
  if (bound_->machine().parameters[std::size_t(i)].type != type) {
    WarnOnce(Describe() + ": parameter \"" + std::string(name) + "\" is not of the type " + call + " expects");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view n) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[std::size_t(i)].number = 1;
}
void Animator::ResetTrigger(std::string_view n) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[std::size_t(i)].number = 0;
}
bool Animator::IsTriggerSet(std::string_view n) const {
  const int i = ParameterIndex(n, AnimatorParameterType::Trigger, "IsTriggerSet");
  return i >= 0 && values_[std::size_t(i)].number != 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[std::size_t(i)].number = v ? 1 : 0;
}
bool Animator::GetBool(std::string_view n) const {
  const int i = ParameterIndex(n, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[std::size_t(i)].number != 0;
}
void Animator::SetInteger(std::string_view n, int v) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Int, "SetInteger"); i >= 0) values_[std::size_t(i)].number = v;
}
// A double holds a 32-bit int or a float exactly, so the casts here and in GetFloat give back what
// the setters stored.
int Animator::GetInteger(std::string_view n) const {
  const int i = ParameterIndex(n, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? int(values_[std::size_t(i)].number) : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[std::size_t(i)].number = v;
}
float Animator::GetFloat(std::string_view n) const {
  const int i = ParameterIndex(n, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? float(values_[std::size_t(i)].number) : 0.f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!Bind() || state_ < 0 || (layer != 0 && layer != -1)) return info;
  const AnimatorState& s = bound_->machine().states[std::size_t(state_)];
  const AnimationClip* clip = ClipOf(state_);
  info.name = s.name;
  info.length = float(StateLength(state_));
  // Whole rounds are counted, not wrapped: 1.2 s into a clip of 0.8 s reads 1.5.
  info.normalizedTime = float(time_ / StateLength(state_));
  info.speed = s.speed;
  info.loop = clip && clip->loop;
  return info;
}

// Returns false when the caller must stop because a handler changed the state, the controller or
// the enabled flag. When time ran backwards (to < from) nothing fires and the step goes on.
bool Animator::FireEvents(const AnimationClip* clip, double from, double to, bool inclusive) {
  if (clip->events.empty() || to < from) return true;
  const std::uint64_t epoch = epoch_;
  // This copy also keeps the controller alive through the handlers; one that swaps controllers and
  // then queries the animator makes Bind drop bound_, and the clip belongs to the old controller.
  const auto controller = bound_;
  const double len = clip->length;
  auto fire = [&](const AnimationEvent& ev) {
    if (!gameObject().SendMessage(ev.functionName))
      WarnOnce(Describe() + ": no component of \"" + gameObject().name() + "\" handles the event \"" +
               ev.functionName + "\"");
    // The call may have played another state, swapped the controller or switched us off.
    return epoch == epoch_ && controller == runtimeAnimatorController && isActiveAndEnabled();
  };
  // The start is left out in normal steps because the previous step already included it as its
  // end. A freshly entered state has no previous step, so its start counts.
  auto inRange = [&](double t) { return (inclusive ? t >= from - kEpsilon : t > from + kEpsilon) && t <= to + kEpsilon; };
  if (!clip->loop) {
    // A clip that does not loop stays at its end: once both times are clamped to the length the
    // range is empty, and an event on the last frame does not fire again.
    from = std::min(from, len);
    to = std::min(to, len);
    if (!inclusive && to <= from) return true;
    for (const auto& ev : clip->events)
      if (inRange(ev.time) && !fire(ev)) return false;
    return true;
  }
  // Each round k shifts the events by k × length. With length 1, from 0.9 to 2.1 visits rounds 0
  // to 2, so an event at 0.5 fires once, at 1.5.
  const double first = std::floor(from / len);
  const double last = std::min(std::floor(to / len), first + kMaxRoundsPerStep);
  for (double k = first; k <= last; ++k)
    for (const auto& ev : clip->events)
      if (inRange(k * len + ev.time) && !fire(ev)) return false;
  return true;
}

// All conditions must hold. An empty list holds too, which is how a transition with nothing but an
// exit time passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const double v = values_[std::size_t(c.parameter)].number;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransition() {
  const auto& m = bound_->machine();
  const double normalized = time_ / StateLength(state_);
  const AnimatorTransition* taken = nullptr;
  // "Any" transitions first (interruptions such as a hit), then the state's own; file order.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const auto& t : m.transitions) {
      if (pass == 0) {
        if (t.from != AnimatorTransition::kAnyState || (t.to == state_ && !t.canTransitionToSelf)) continue;
      } else if (t.from != state_) {
        continue;
      }
      // Compared with the unwrapped time, so on a looping clip an exit time of 0.75 holds back
      // only until 0.75 of the first round; at 2.3 it passes at once.
      if (t.hasExitTime && normalized < double(t.exitTime) - kEpsilon) continue;
      if (!ConditionsHold(t)) continue;
      taken = &t;
      break;
    }
  }
  if (!taken) return false;
  // Only the triggers this transition tested are used up; others stay set for a later step. This
  // comes before Enter, while the parameters still belong to the step that chose it.
  for (const auto& c : taken->conditions)
    if (m.parameters[std::size_t(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[std::size_t(c.parameter)].number = 0;
  Enter(taken->to, taken->offset);
  return true;
}

void Animator::ApplyPose() {
  const AnimationClip* clip = ClipOf(state_);
  if (!clip) return;
  const double ct = clip->ClipTime(time_);
  GameObject& go = gameObject();
  if (clip->hasFrames()) {
    const auto& sprite = clip->frames[std::size_t(clip->FrameAt(ct))];
    // The sprite is written only when the frame changes, so a sprite set by other code stays until
    // then. Clearing spriteShown_ forces a write even for the same frame.
    if (!spriteShown_ || sprite.get() != shownSprite_) {
      if (auto* sr = go.GetComponent<SpriteRenderer>()) sr->sprite = sprite;
      else if (auto* st = FindInterface<SpriteTarget>(go)) st->SetAnimatedSprite(sprite);
      else WarnOnce(Describe() + ": the clip \"" + clip->name + "\" has frames but \"" + go.name() +
                    "\" has no sprite renderer or image to show them");
      shownSprite_ = sprite.get();
      spriteShown_ = true;
    }
  }
  if (clip->tracks.empty()) return;
  Transform& tr = transform();
  // Starting from the current values keeps the axes without a track as they are.
  Vector3 pos = tr.localPosition(), scale = tr.localScale();
  float rot = tr.localRotation();
  bool movePos = false, moveScale = false, moveRot = false, tint = false;
  SpriteRenderer* sr = nullptr;
  ColorTarget* ctarget = nullptr;
  Color color;
  for (const auto& track : clip->tracks) {
    const float v = track.Evaluate(float(ct));
    switch (track.property) {
      case AnimatedProperty::PositionX: pos.x = v; movePos = true; break;
      case AnimatedProperty::PositionY: pos.y = v; movePos = true; break;
      case AnimatedProperty::ScaleX: scale.x = v; moveScale = true; break;
      case AnimatedProperty::ScaleY: scale.y = v; moveScale = true; break;
      case AnimatedProperty::Rotation: rot = v; moveRot = true; break;
      default: {
        if (!tint) {
          sr = go.GetComponent<SpriteRenderer>();
          if (!sr) ctarget = FindInterface<ColorTarget>(go);
          // Leaves the switch, not the loop: the colour track is skipped and tracks for position,
          // scale or rotation still apply.
          if (!sr && !ctarget) break;
          color = sr ? sr->color : ctarget->GetAnimatedColor();
          tint = true;
        }
        if (track.property == AnimatedProperty::ColorR) color.r = v;
        else if (track.property == AnimatedProperty::ColorG) color.g = v;
        else if (track.property == AnimatedProperty::ColorB) color.b = v;
        else color.a = v;
      }
    }
  }
  if (movePos) tr.SetLocalPosition(pos);
  if (moveScale) tr.SetLocalScale(scale);
  if (moveRot) tr.SetLocalRotation(rot);
  if (tint) {
    if (sr) sr->color = color;
    else ctarget->SetAnimatedColor(color);
  }
}

void Animator::Advance(float deltaTime) {
  if (!isActiveAndEnabled() || !Bind() || state_ < 0) return;
  const AnimationClip* clip = ClipOf(state_);
  const double from = time_;
  const bool inclusive = entered_;
  if (!entered_) {
    const double rate = double(speed) * double(bound_->machine().states[std::size_t(state_)].speed);
    // A negative speed plays backwards and stops at 0; FireEvents fires nothing on the way back.
    time_ = std::max(0.0, time_ + double(deltaTime) * rate);
  }
  entered_ = false;
  if (clip && !FireEvents(clip, from, time_, inclusive)) return;
  if (TryTransition()) {
    // Play leaves this flag set so the next step shows the start without advancing. Here the pose
    // is shown in this very step, so the next one must advance. Time past the exit point is not
    // carried over.
    entered_ = false;  // its first pose is shown now
    // The range is a single moment, so just the events at the entry offset fire. If a handler
    // changes the state, the pose waits for the next step.
    if (const AnimationClip* next = ClipOf(state_); next && !FireEvents(next, time_, time_, true)) return;
  }
  ApplyPose();
}

void Animator::AdvanceAll(float deltaTime) {
  // A snapshot: events may switch animators on and off or make new ones.
  std::vector<Ref<Animator>> list(Live().begin(), Live().end());
  // Advance checks the enabled flag itself, so an animator switched off by an earlier one's event
  // is passed over, and one created meanwhile waits for the next call.
  for (auto& a : list)
    if (Animator* an = a.Get()) an->Advance(deltaTime);
}

}  // namespace engine
