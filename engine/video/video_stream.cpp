/*
 * Runs a decoder on one worker thread and hands its pictures to the player through a short queue
 * guarded by one mutex. The worker opens and scans the file, publishes the result, then loops: it
 * sleeps on wake_ until there is room or a seek, decodes outside the lock and signals ready_.
 * Taken frames can come back through Recycle so their buffers are used again.
 */
#include "engine/video/video_stream.h"

#include <chrono>

#include "engine/video/video_decoder.h"

namespace engine {
namespace {
constexpr std::size_t kAhead = 4;  // frames decoded ahead of the one shown
}

VideoStream::VideoStream(std::string path, int outWidth, int outHeight) {
  worker_ = std::thread([this, path = std::move(path), outWidth, outHeight] { Work(path, outWidth, outHeight); });
}

VideoStream::~VideoStream() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stop_ = true;
  }
  // The decode loop looks at stop_, but Scan runs before that loop and is handed this flag
  // instead.
  cancel_ = true;
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

VideoStream::State VideoStream::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}
std::string VideoStream::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

VideoStream::State VideoStream::WaitUntilOpen(double seconds) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return state_ != State::Opening; });
  return state_;
}

const VideoStream::Frame* VideoStream::Peek() {
  std::lock_guard lock(mutex_);
  return queue_.empty() ? nullptr : queue_.front().get();
}

std::unique_ptr<VideoStream::Frame> VideoStream::Pop() {
  std::unique_ptr<Frame> f;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return nullptr;
    f = std::move(queue_.front());
    queue_.pop_front();
  }
  wake_.notify_all();
  return f;
}

void VideoStream::Recycle(std::unique_ptr<Frame> frame) {
  if (!frame) return;
  std::lock_guard lock(mutex_);
  if (spare_.size() < 2) spare_.push_back(std::move(frame));
}

bool VideoStream::end() {
  std::lock_guard lock(mutex_);
  // Reaching the end of the file is not enough: frames still queued have to be taken first.
  return state_ == State::Failed || (eof_ && queue_.empty() && !seekPending_);
}

void VideoStream::WaitForFrame(double seconds) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
    return state_ == State::Failed || (!queue_.empty() && !seekPending_) || (eof_ && !seekPending_);
  });
}

void VideoStream::Seek(std::int64_t frame) {
  {
    std::lock_guard lock(mutex_);
    for (auto& f : queue_)
      if (spare_.size() < 2) spare_.push_back(std::move(f));
    queue_.clear();
    seekPending_ = true;
    seekTo_ = frame < 0 ? 0 : frame;
    eof_ = false;
    // Marks any picture being decoded right now as stale, since the worker compares this number
    // before it queues one.
    ++generation_;
  }
  wake_.notify_all();
}

void VideoStream::Work(std::string path, int outWidth, int outHeight) {
  VideoDecoder decoder;
  std::string why;
  Info info;
  bool ok = decoder.Open(path, &why) && decoder.Scan(&info.audio, &why, &cancel_);
  if (ok) {
    info.width = decoder.width();
    info.height = decoder.height();
    info.outWidth = outWidth > 0 ? outWidth : info.width;
    info.outHeight = outHeight > 0 ? outHeight : info.height;
    info.frameRate = decoder.frameRate();
    info.frameCount = decoder.frameCount();
  }
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      // Filled in under the same lock that sets Ready, so a caller who has seen Ready can read
      // info() without locking.
      info_ = std::move(info);
      state_ = State::Ready;
    } else {
      error_ = why;
      state_ = State::Failed;
    }
  }
  ready_.notify_all();
  if (!ok) return;

  std::int64_t next = 0;  // index of the next picture the decoder gives
  for (;;) {
    std::unique_ptr<Frame> f;
    std::uint64_t gen;
    {
      std::unique_lock lock(mutex_);
      // At the end of the file the worker sleeps rather than returns, so a later Seek can still
      // restart it.
      wake_.wait(lock, [this] { return stop_ || seekPending_ || (queue_.size() < kAhead && !eof_); });
      if (stop_) return;
      if (seekPending_) {
        const std::int64_t target = seekTo_;
        gen = generation_;
        // Unlocked while skipping, so the player is not blocked. Target 90 rewinds, skips pictures
        // 0 to 89 and leaves next at 90.
        lock.unlock();
        bool good = decoder.Rewind(&why);
        next = 0;
        double t;
        while (good && next < target && decoder.Skip(&t) == VideoDecoder::Status::Frame) ++next;
        lock.lock();
        // If another Seek came meanwhile, the flag stays set and the loop starts over with the
        // newer target.
        if (gen == generation_) seekPending_ = false;
        if (!good) eof_ = true;
        ready_.notify_all();
        continue;
      }
      gen = generation_;
      if (!spare_.empty()) {
        f = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (!f) f = std::make_unique<Frame>();
    const bool got = decoder.Next(info_.outWidth, info_.outHeight, f->rgba, &f->time) == VideoDecoder::Status::Frame;
    f->index = next;
    {
      std::lock_guard lock(mutex_);
      // next need not advance here, because the pending seek resets it.
      if (gen != generation_) continue;  // a seek came meanwhile: this picture is stale
      if (got) {
        ++next;
        queue_.push_back(std::move(f));
      } else {
        eof_ = true;
      }
    }
    ready_.notify_all();
  }
}

}  // namespace engine
