#pragma once
// A sound player on a scene object: the clip it plays, transport, volume, mute and looping, and
// the playback time, which follows what the device plays (smooth, never running backwards while
// playing, and held exactly where the source was paused).
//
// Changes made during a frame reach the device together at the end of the frame, so sources
// started in the same frame (a song's instrumental and vocals) start on the same sample.
// A source stops when it is switched off or its object is destroyed or its scene unloaded.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class Voice;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Plays the clip when the source is switched on (first at Awake).
  bool playOnAwake = false;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops what was playing; the time goes back to 0.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Plays from the current time (where it was paused or sought to); restarts from the beginning
  // when already playing or at the end. Does nothing without a loaded clip.
  void Play();
  // Holds the time where it is heard now.
  void Pause();
  // Resumes a paused source from the same sample.
  void UnPause();
  // Stops; the time goes back to 0.
  void Stop();
  // False once a clip that does not loop has played to its end.
  bool isPlaying() const;

  // Playback time in seconds.
  double time() const;
  // Seeks (clamped to the clip); keeps playing if it was.
  void SetTime(double seconds);
  std::int64_t timeSamples() const;
  void SetTimeSamples(std::int64_t frame);

  bool mute() const { return mute_; }
  // A muted source keeps playing (its time runs on) but is silent.
  void SetMute(bool mute);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0 to 1
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Voice& voice() const;
  // Gives the voice the clip's data if it changed since (a clip that finished loading later).
  void SyncPcm();

  std::shared_ptr<AudioClip> clip_;
  mutable std::unique_ptr<Voice> voice_;
  float volume_ = 1.f;
  bool mute_ = false;
  bool loop_ = false;
};

}  // namespace engine
