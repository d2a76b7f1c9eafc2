#pragma once
// CutscenePlayer: plays a stage's story cutscene full screen before the song, then hands over
// to the song's countdown.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {
class VideoClip;
class VideoPlayer;
class RawImage;
}  // namespace engine

namespace Gloamreel {

class CutscenePlayer : public engine::Component {
 public:
  static inline engine::Ref<CutscenePlayer> instance;

  engine::Ref<engine::VideoPlayer> videoPlayer;  // taken from this object when it starts
  engine::Ref<engine::GameObject> renderImage;   // the full-screen picture of the video

  void PlayCutscene(std::shared_ptr<engine::VideoClip> clip);
  bool playing() const { return playing_; }

  static void ResetAll() { instance.Reset(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish();
  int endHandler_ = 0;
  int errorHandler_ = 0;
  bool playing_ = false;
};

}  // namespace Gloamreel
