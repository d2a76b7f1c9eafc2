#pragma once
// A video being decoded ahead on a worker thread: the file is opened and scanned (picture count,
// sound track) in the background, then pictures are converted to RGBA a few frames ahead of the
// player, so a 1280x720 clip at 30 frames per second keeps up in real time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/pcm_data.h"

namespace engine {

class VideoStream {
 public:
  struct Info {
    int width = 0, height = 0;  // of the file's pictures
    int outWidth = 0, outHeight = 0;  // of the frames handed out
    double frameRate = 30;
    std::int64_t frameCount = 0;
    PcmPtr audio;  // the sound track, or null
  };
  struct Frame {
    std::int64_t index = 0;
    double time = 0;  // seconds from the first picture
    std::vector<std::uint8_t> rgba;
  };
  enum class State { Opening, Ready, Failed };

  // Starts at once. outWidth/outHeight 0: the pictures' own size.
  VideoStream(std::string path, int outWidth, int outHeight);
  ~VideoStream();  // stops the worker and waits for it
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  State state() const;
  // Valid once Ready.
  const Info& info() const { return info_; }
  std::string error() const;
  // Blocks until Ready or Failed, at most `seconds`.
  State WaitUntilOpen(double seconds);

  // The next decoded frame (null when none is ready); end() once the last has been taken.
  const Frame* Peek();
  std::unique_ptr<Frame> Pop();
  void Recycle(std::unique_ptr<Frame> frame);
  bool end();
  // Blocks until a frame is ready or the end is reached, at most `seconds`.
  void WaitForFrame(double seconds);
  // Drops what is queued; decoding goes on from `frame` (0 = rewind).
  void Seek(std::int64_t frame);

 private:
  void Work(std::string path, int outWidth, int outHeight);

  mutable std::mutex mutex_;
  std::condition_variable wake_;   // the worker waits on it
  std::condition_variable ready_;  // the player waits on it
  State state_ = State::Opening;
  std::string error_;
  Info info_;
  std::deque<std::unique_ptr<Frame>> queue_;
  std::vector<std::unique_ptr<Frame>> spare_;
  bool eof_ = false;
  bool stop_ = false;
  bool seekPending_ = false;
  std::int64_t seekTo_ = 0;
  std::uint64_t generation_ = 0;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace engine
