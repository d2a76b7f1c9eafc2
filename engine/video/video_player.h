#pragma once
// Plays a video clip into a texture that a sprite renderer (or any drawing of the texture) shows.
// Frames follow the engine clock from the frame on which the first picture appears; the clip's
// sound, if it has one, plays through the mixer. Decoding runs ahead on a worker thread.
//
// In headless runs (manual engine clock) the player waits for the decoder whenever a picture is
// due, so every run shows the same frames at the same engine times.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/video/video_clip.h"

namespace engine {

class VideoPlayer;
class VideoStream;
class Voice;

// A list of handlers called with the player. Handlers may add or remove handlers.
class VideoPlayerEvent {
 public:
  using Handler = std::function<void(VideoPlayer&)>;
  int Add(Handler h);
  void Remove(int id);
  void Clear() { handlers_.clear(); }
  // Calls every handler; one that throws is logged and the rest still run.
  void Invoke(VideoPlayer& player);

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  bool playOnAwake = false;
  // Where the pictures go, scaled to its size. When null the player makes a texture of the
  // clip's size once the clip is open (see texture()), and gives it to a SpriteRenderer on the
  // same object that has no sprite yet. Set it before the clip.
  std::shared_ptr<Texture> targetTexture;

  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  // Stops, and opens the new clip in the background.
  void SetClip(std::shared_ptr<VideoClip> clip);
  // Opens the clip in the background (Play does it too).
  void Prepare();
  bool isPrepared() const { return prepared_; }

  void Play();
  void Pause();
  // Stops and rewinds to the first frame.
  void Stop();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool loop) { looping_ = loop; }

  // Index of the picture shown (-1 before the first).
  std::int64_t frame() const { return frame_; }
  // Shows picture `index` next (0 rewinds); playback goes on from there.
  void SetFrame(std::int64_t index);
  // Pictures in the clip (0 until prepared).
  std::int64_t frameCount() const;
  double frameRate() const;
  // Seconds into the clip, and its length.
  double time() const;
  double length() const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // The sound track's volume and mute.
  void SetAudioVolume(float v);
  void SetAudioMute(bool mute);

  // The end of the clip was reached (each time round when looping).
  VideoPlayerEvent loopPointReached;
  // The clip could not be opened (missing or not a video); the reason is also in the log.
  VideoPlayerEvent errorReceived;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Open();
  bool OnOpened();  // false when the clip failed
  void Advance();
  void Show(const std::vector<std::uint8_t>& rgba);
  double Now() const;
  bool deterministic() const;

  std::shared_ptr<VideoClip> clip_;
  std::unique_ptr<VideoStream> stream_;
  std::unique_ptr<Voice> voice_;
  std::shared_ptr<Texture> texture_;
  bool prepared_ = false;
  bool failed_ = false;
  bool playing_ = false, paused_ = false;
  bool looping_ = false;
  bool clockRunning_ = false;
  double clockStart_ = 0;   // engine seconds at which clip time 0 was (or would have been) shown
  double pausedAt_ = 0;
  double lastFrameTime_ = 0;
  std::int64_t frame_ = -1;
  std::int64_t startFrame_ = 0;  // where the clock starts after a seek
  float audioVolume_ = 1.f;
  bool audioMute_ = false;
};

}  // namespace engine
