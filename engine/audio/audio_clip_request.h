#pragma once
// Loading a sound file as a clip without stalling the game: the file is read and decoded on a
// worker thread, and the request completes on a later frame (the audio system's input step),
// when the clip holds its data or the failure has been logged.
//
//   auto request = AudioClipRequest::Get("file:///songs/My%20Song/Inst.ogg", AudioType::OGGVORBIS);
//   co_await request;                       // in a routine
//   if (request->clip()->isLoaded()) inst->SetClip(request->clip());
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/time/routine.h"

namespace engine {

// How to decode: UNKNOWN tells OGG from MP3 by the file's first bytes.
enum class AudioType { UNKNOWN, OGGVORBIS, MPEG };

class AudioClipRequest : public AsyncOperation {
 public:
  // Only file URLs are loaded (see FileUrlToPath); anything else fails with a clear error.
  static std::shared_ptr<AudioClipRequest> Get(const std::string& url, AudioType type);
  ~AudioClipRequest() override;

  bool isDone() const override { return done_; }
  bool succeeded() const { return done_ && clip_->isLoaded(); }
  // The failure's reason ("" while loading or after success).
  const std::string& error() const { return clip_->error(); }
  // The same clip from the start: Loading, then Loaded or Failed once the request is done.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  const std::string& url() const { return url_; }
  // The file the URL names ("" when it names none).
  const std::string& path() const { return path_; }

  // Blocks until the decode has finished and completes the request now (tools and benchmarks
  // that run no frames).
  void Wait();

  // Engine: completes the requests whose decode has finished (the audio system's input step).
  static void CompleteFinished();
  // Engine: forgets every pending request (the engine is shutting down).
  static void CancelAll();

  struct Job;

 private:
  AudioClipRequest() = default;
  void Complete();

  std::string url_, path_;
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<Job> job_;
  std::int64_t madeOnFrame_ = 0;
  bool done_ = false;
};

}  // namespace engine
