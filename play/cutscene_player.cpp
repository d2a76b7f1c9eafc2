#include "play/cutscene_player.h"

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "play/load_song.h"

namespace Gloamreel {

void CutscenePlayer::Awake() {
  // Generation may hand over before Start has run: be findable from the moment we exist.
  instance = this;
  if (!videoPlayer) videoPlayer = GetComponent<engine::VideoPlayer>();
}

void CutscenePlayer::Start() {
  instance = this;
  if (!videoPlayer) videoPlayer = GetComponent<engine::VideoPlayer>();
  if (auto* vp = videoPlayer.Get()) {
    endHandler_ = vp->loopPointReached.Add([this](engine::VideoPlayer&) { Finish(); });
    // A video that cannot be played must not keep the song from starting.
    errorHandler_ = vp->errorReceived.Add([this](engine::VideoPlayer&) { Finish(); });
  }
}

void CutscenePlayer::PlayCutscene(std::shared_ptr<engine::VideoClip> clip) {
  auto* vp = videoPlayer.Get();
  if (!vp || !clip) {
    engine::Log::Error("The cutscene cannot play (no video player or clip): the song starts");
    playing_ = true;
    Finish();
    return;
  }
  if (endHandler_ == 0) Start();  // asked before our first frame
  vp->SetClip(std::move(clip));
  vp->SetFrame(0);
  vp->SetLooping(false);
  if (auto* img = renderImage.Get()) img->SetActive(true);
  vp->Play();
  playing_ = true;
}

void CutscenePlayer::Update() {
  // The player makes its picture once the clip is open: show it on the full-screen picture
  // (a raw image on the shown object or below it, over its black backing).
  if (auto* vp = videoPlayer.Get(); vp && playing_)
    if (auto* img = renderImage.Get())
      if (auto* raw = img->GetComponentInChildren<engine::RawImage>(true); raw && raw->texture != vp->texture())
        raw->texture = vp->texture();
  // Players may skip a cutscene they have seen: Return or Escape ends it at once.
  if (playing_ && (engine::Input::GetKeyDown(engine::KeyCode::Return) ||
                   engine::Input::GetKeyDown(engine::KeyCode::Escape))) {
    if (auto* vp = videoPlayer.Get()) vp->Stop();
    Finish();
  }
}

void CutscenePlayer::Finish() {
  if (!playing_) return;
  playing_ = false;
  if (auto* img = renderImage.Get()) img->SetActive(false);
  if (auto* song = LoadSong::instance.Get()) song->StartDialogueAfterCutscene();
  gameObject().SetActive(false);
}

void CutscenePlayer::OnDestroy() {
  if (auto* vp = videoPlayer.Get()) {
    vp->loopPointReached.Remove(endHandler_);
    vp->errorReceived.Remove(errorHandler_);
  }
  if (instance == this) instance.Reset();
}

}  // namespace Gloamreel
