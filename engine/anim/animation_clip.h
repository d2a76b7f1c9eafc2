#pragma once
// A clip: what one animator state plays. Sprite frames, property tracks and events, on one
// timeline in seconds.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// A named call made when playback passes `time` (seconds into the clip).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB, ColorA };

struct PropertyTrack {
  AnimatedProperty property = AnimatedProperty::PositionX;
  bool constant = false;                         // hold each key until the next one
  std::vector<std::pair<float, float>> keys;     // (time, value), ascending times, at least one

  // The value at clip time t: the first value before the first key, the last after the last.
  float Evaluate(float t) const;
};

struct AnimationClip {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;   // may hold nulls for blank frames
  float fps = 24;
  bool loop = false;
  float length = 1.f / 24;                       // seconds, > 0
  std::vector<AnimationEvent> events;            // ascending times within 0..length
  std::vector<PropertyTrack> tracks;

  bool hasFrames() const { return !frames.empty(); }
  // Clip time for a time since the state began: wraps when looping, else stops at the end.
  double ClipTime(double stateTime) const;
  // The frame shown at clip time t (frame k from k/fps up to (k+1)/fps), or -1 without frames.
  int FrameAt(double clipTime) const;
};

}  // namespace engine
