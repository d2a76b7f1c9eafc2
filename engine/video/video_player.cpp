/*
 * Runs a clip against the engine clock: while playing, Update compares the time since clockStart_
 * with the times of the decoded pictures and shows the newest one due. A clip passes from Open
 * through OnOpened, which sets up texture and sound, to Advance, which starts the clock, shows
 * pictures and handles the end. Resuming and looping shift clockStart_, while a seek makes Advance
 * set it anew; the voice is moved along with it.
 */
#include "engine/video/video_player.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/voice.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/video/video_stream.h"

namespace engine {
namespace {
constexpr double kWaitSeconds = 10;  // headless runs wait at most this long for the decoder
}

int VideoPlayerEvent::Add(Handler h) {
  handlers_.emplace_back(next_, std::move(h));
  return next_++;
}
void VideoPlayerEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
}
// As the loop runs over a copy, a handler removed meanwhile is still called this time, and one
// added waits for the next.
void VideoPlayerEvent::Invoke(VideoPlayer& player) {
  auto list = handlers_;  // a handler may change the list
  for (auto& [id, h] : list) {
    try {
      h(player);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a video player event handler: ") + e.what());
    }
  }
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

double VideoPlayer::Now() const { return Time::realtimeSinceStartup(); }
bool VideoPlayer::deterministic() const { return Engine::manualClock() != nullptr; }

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
  Stop();
  stream_.reset();
  voice_.reset();
  prepared_ = failed_ = false;
  clip_ = std::move(clip);
  if (clip_) Open();
}

// Does nothing while a stream exists, even a failed one; Prepare drops a failed one first so that
// the clip can be tried again.
void VideoPlayer::Open() {
  if (!clip_ || stream_) return;
  const int w = targetTexture ? targetTexture->width() : 0;
  const int h = targetTexture ? targetTexture->height() : 0;
  stream_ = std::make_unique<VideoStream>(clip_->originalPath(), w, h);
  prepared_ = failed_ = false;
}

void VideoPlayer::Prepare() {
  if (failed_) {
    stream_.reset();
    failed_ = false;
  }
  Open();
}

bool VideoPlayer::OnOpened() {
  if (stream_->state() == VideoStream::State::Failed) {
    failed_ = true;
    playing_ = paused_ = clockRunning_ = false;
    Log::Error("Could not play the video \"" + clip_->originalPath() + "\": " + stream_->error());
    errorReceived.Invoke(*this);
    return false;
  }
  const auto& info = stream_->info();
  if (targetTexture) {
    texture_ = targetTexture;
  } else if (!texture_ || texture_->width() != info.outWidth || texture_->height() != info.outHeight) {
    const auto old = texture_;
    texture_ = std::make_shared<Texture>(info.outWidth, info.outHeight,
                                         std::vector<std::uint8_t>(std::size_t(info.outWidth) * info.outHeight * 4, 0),
                                         clip_->name());
    // A sprite with some other texture is left alone; one showing the player's former texture is
    // replaced, or it would keep a picture that is no longer updated.
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>(); sr && (!sr->sprite || (old && sr->sprite->texture() == old)))
      sr->sprite = Sprite::FromTexture(texture_);
  }
  if (info.audio) {
    Audio::EnsureStarted();
    voice_ = std::make_unique<Voice>(Audio::mixer());
    voice_->SetPcm(info.audio);
    voice_->SetGain(audioMute_ ? 0.f : audioVolume_);
  }
  prepared_ = true;
  return true;
}

void VideoPlayer::Play() {
  if (!clip_) return;
  if (paused_) {
    paused_ = false;
    // Moves the start by the length of the pause: started at 10, paused at 12, resumed at 15, it
    // becomes 13 and the clip time is still 2.
    if (clockRunning_) clockStart_ += Now() - pausedAt_;
    if (voice_) voice_->UnPause();
    return;
  }
  if (playing_) return;
  Prepare();
  playing_ = true;
}

void VideoPlayer::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Now();
  if (voice_) voice_->Pause();
}

void VideoPlayer::Stop() {
  // When nothing was played or shown, the stream is not made to seek.
  const bool moved = playing_ || frame_ >= 0;
  playing_ = paused_ = clockRunning_ = false;
  frame_ = -1;
  lastFrameTime_ = 0;
  if (voice_) voice_->Stop();
  if (stream_ && moved) stream_->Seek(0);
}

// Leaves playing_ as it is: on a stopped player this only seeks, and the picture appears once Play
// lets Advance run.
void VideoPlayer::SetFrame(std::int64_t index) {
  if (!clip_) return;
  Prepare();
  stream_->Seek(index < 0 ? 0 : index);
  clockRunning_ = false;  // restarts at the sought picture when it arrives
  if (voice_) voice_->Pause();
}

std::int64_t VideoPlayer::frameCount() const { return prepared_ ? stream_->info().frameCount : 0; }
double VideoPlayer::frameRate() const { return prepared_ ? stream_->info().frameRate : 0; }
double VideoPlayer::length() const { return prepared_ ? double(frameCount()) / frameRate() : 0; }
double VideoPlayer::time() const {
  if (clockRunning_) return (paused_ ? pausedAt_ : Now()) - clockStart_;
  return frame_ >= 0 ? lastFrameTime_ : 0;
}

void VideoPlayer::SetAudioVolume(float v) {
  if (std::isnan(v)) return;
  audioVolume_ = std::clamp(v, 0.f, 1.f);
  if (voice_) voice_->SetGain(audioMute_ ? 0.f : audioVolume_);
}
void VideoPlayer::SetAudioMute(bool mute) {
  audioMute_ = mute;
  if (voice_) voice_->SetGain(audioMute_ ? 0.f : audioVolume_);
}

void VideoPlayer::Awake() {}
void VideoPlayer::OnEnable() {
  if (playOnAwake) Play();
}
void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() {
  stream_.reset();  // stops the worker
  voice_.reset();
}

void VideoPlayer::Update() {
  if (!stream_) return;
  if (!prepared_ && !failed_) {
    // Blocks only under a manual clock while playing; otherwise the state is looked at again on
    // the next Update.
    const auto st = deterministic() && playing_ ? stream_->WaitUntilOpen(kWaitSeconds) : stream_->state();
    if (st == VideoStream::State::Opening || !OnOpened()) return;
  }
  if (!prepared_ || !playing_ || paused_) return;
  Advance();
}

void VideoPlayer::Show(const std::vector<std::uint8_t>& rgba) {
  // Texture::Update gets a bare pointer without a size, so a picture that does not match the
  // texture is dropped here.
  if (texture_ && rgba.size() == std::size_t(texture_->width()) * std::size_t(texture_->height()) * 4)
    texture_->Update(rgba.data());
}

void VideoPlayer::Advance() {
  for (int round = 0; round < 2; ++round) {  // a second round shows the first picture after a loop
    if (!clockRunning_) {
      if (deterministic()) stream_->WaitForFrame(kWaitSeconds);
      const VideoStream::Frame* head = stream_->Peek();
      if (!head && !stream_->end()) return;  // still decoding: the clock starts with the first picture
      const double headTime = head ? head->time : lastFrameTime_;
      // Works after a seek too: a first picture at 3 s that arrives at 20 sets the start to 17,
      // and the sound is moved to 3 s.
      clockStart_ = Now() - headTime;
      clockRunning_ = true;
      if (voice_) {
        voice_->SetPositionFrames(std::llround(headTime * kAudioRate));
        voice_->Play();
      }
    }
    const double t = Now() - clockStart_;
    std::unique_ptr<VideoStream::Frame> shown;
    for (;;) {
      const VideoStream::Frame* f = stream_->Peek();
      if (!f) {
        if (stream_->end()) break;
        if (!deterministic()) break;  // playing for real: a late picture is skipped, not waited for
        stream_->WaitForFrame(kWaitSeconds);
        if (!stream_->Peek()) break;
        continue;
      }
      // The margin absorbs rounding, so a picture at 0.1 is already due at t = 0.0999999999.
      if (f->time > t + 1e-9) break;
      stream_->Recycle(std::move(shown));
      // Later due pictures replace earlier ones: at t = 0.1 with 0, 0.04 and 0.08 queued, only
      // 0.08 is shown and the others go back to the stream.
      shown = stream_->Pop();
    }
    if (shown) {
      frame_ = shown->index;
      lastFrameTime_ = shown->time;
      Show(shown->rgba);
      stream_->Recycle(std::move(shown));
    }
    if (!stream_->end()) return;
    // The last picture has been shown; the clip ends when its time is up.
    const double endTime = (frame_ >= 0 ? lastFrameTime_ : 0) + 1.0 / stream_->info().frameRate;
    if (t + 1e-9 < endTime) return;
    if (looping_) {
      // With a start of 5 and an end time of 10, an Update at 15.02 moves the start to 15, so the
      // new round is already 0.02 in and lateness does not add up.
      clockStart_ += endTime;  // the next round starts exactly where this one ended
      stream_->Seek(0);
      if (voice_) {
        voice_->SetPositionFrames(0);
        voice_->Play();
      }
      loopPointReached.Invoke(*this);
      if (!playing_ || paused_ || !stream_) return;  // a handler stopped it
      continue;
    }
    // Stopped on the last picture; playing again starts from the first.
    playing_ = clockRunning_ = false;
    if (voice_) voice_->Stop();
    stream_->Seek(0);
    // The handlers run last, with playing_ cleared and the stream sent back, so one that calls
    // Play gets past its playing_ check and starts from the first picture.
    loopPointReached.Invoke(*this);
    return;
  }
}

}  // namespace engine
