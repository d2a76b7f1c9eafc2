#pragma once
// The animation subsystem's frame step that advances animators and tweens. (Asset paths:
// engine/io/asset_paths.h.)

namespace engine {

class Animation {
 public:
  // Adds the Animate-stage system (animators first, then tweens, each in creation order).
  // Safe to call more than once; animators and tweens call it themselves, so explicit calls are
  // only needed to fix the order among Animate systems. Engine::Shutdown forgets it; the next
  // animator or tween of a new engine run adds it again (and drops tweens of the old run).
  static void Init();
};

}  // namespace engine
