#pragma once
// The animation subsystem: where its files come from and the frame step that advances
// animators and tweens.
#include <string>

namespace engine {

class Animation {
 public:
  // Adds the Animate-stage system (animators first, then tweens, each in creation order).
  // Safe to call more than once; animators and tweens call it themselves, so explicit calls are
  // only needed to fix the order among Animate systems. Engine::Shutdown forgets it; the next
  // animator or tween of a new engine run adds it again (and drops tweens of the old run).
  static void Init();

  // The folder relative asset paths resolve against: $GLOAMREEL_ASSET_DIR, else "assets" next
  // to the executable, unless set here.
  static const std::string& assetRoot();
  static void SetAssetRoot(std::string folder);

  // A path given by code: absolute paths stay as they are, relative ones join the asset root.
  static std::string ResolveAssetPath(const std::string& path);
  // A path read from a file: must be relative and stay inside the asset root. Throws
  // std::runtime_error naming the path otherwise.
  static std::string ResolveContentPath(const std::string& path);
};

}  // namespace engine
