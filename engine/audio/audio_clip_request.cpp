/*
 * Turns a file URL into a clip in the background. Get queues a Job, a pooled worker reads and
 * decodes it, and Wait or CompleteFinished moves the result into the clip. Request and worker
 * share the Job, so either may let go first; its mutex guards the result and the finished flag.
 * The pending list has no lock, so everything but the workers must run on one thread.
 */
#include "engine/audio/audio_clip_request.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/decode_result.h"
#include "engine/audio/file_url.h"
#include "engine/io/files.h"
#include "engine/time/time.h"

namespace engine {

struct AudioClipRequest::Job {
  std::string path;
  AudioType type = AudioType::UNKNOWN;
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable finishedCv;
  bool finished = false;  // guarded by mutex
  DecodeResult result;    // written by the worker before `finished`
};

namespace {
using Job = AudioClipRequest::Job;

DecodeResult Load(Job& job) {
  DecodeResult r;
  if (!Files::IsFile(job.path)) {
    r.error = Files::IsDirectory(job.path) ? "it is a folder, not a file" : "the file does not exist";
    return r;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Files::ReadAllBytes(job.path);
  } catch (const std::exception& e) {
    r.error = e.what();
    return r;
  }
  AudioType type = job.type;
  // The size test comes first so memcmp stays inside the buffer; a file of 3 bytes, like one
  // without the mark, goes to the MPEG decoder.
  if (type == AudioType::UNKNOWN)
    type = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 ? AudioType::OGGVORBIS : AudioType::MPEG;
  return type == AudioType::OGGVORBIS ? DecodeOggVorbis(bytes.data(), bytes.size(), &job.cancel)
                                      : DecodeMpegAudio(bytes.data(), bytes.size(), &job.cancel);
}

// Storing the result and the flag under one lock means whoever reads `finished` as true finds the
// whole result in place.
void Finish(Job& job, DecodeResult r) {
  std::lock_guard lock(job.mutex);
  job.result = std::move(r);
  job.finished = true;
  job.finishedCv.notify_all();
}

// A few worker threads shared by every load, so a burst of requests does not start a burst of
// threads. Never destroyed (detached workers may still be decoding at exit).
class DecodePool {
 public:
  static DecodePool& Get() {
    static DecodePool* pool = new DecodePool;
    return *pool;
  }
  void Add(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      // A new thread starts only when none is waiting for work: of three quick first loads, two
      // start threads and the third stays queued until a worker is free.
      if (threads_ < kMaxThreads && idle_ == 0) {
        ++threads_;
        std::thread([this] { Work(); }).detach();
      }
    }
    cv_.notify_one();
  }

 private:
  static constexpr int kMaxThreads = 2;
  void Work() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        cv_.wait(lock, [this] { return !queue_.empty(); });
        --idle_;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // A job cancelled while queued skips the disk but is still marked finished, or Wait would
      // block forever.
      if (job->cancel.load()) {
        Finish(*job, DecodeResult{nullptr, "cancelled"});
        continue;
      }
      Finish(*job, Load(*job));
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Job>> queue_;
  int threads_ = 0, idle_ = 0;
};

// Requests not yet completed, held here so a caller may keep only the clip.
std::vector<std::shared_ptr<AudioClipRequest>>& Pending() {
  static std::vector<std::shared_ptr<AudioClipRequest>> p;
  return p;
}

// "/songs/a.b.ogg" gives "a.b", and ".ogg" keeps its leading dot. Without a slash, npos + 1 wraps
// to 0 and the whole path is used.
std::string ClipName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}
}  // namespace

std::shared_ptr<AudioClipRequest> AudioClipRequest::Get(const std::string& url, AudioType type) {
  Audio::EnsureStarted();
  std::shared_ptr<AudioClipRequest> r(new AudioClipRequest);
  r->url_ = url;
  r->madeOnFrame_ = Time::frameCount();
  r->job_ = std::make_shared<Job>();
  std::string why;
  if (FileUrlToPath(url, &r->path_, &why)) {
    r->clip_ = std::make_shared<AudioClip>(ClipName(r->path_));
    r->clip_->SetLoading();
    r->job_->path = r->path_;
    r->job_->type = type;
    DecodePool::Get().Add(r->job_);
  } else {
    r->clip_ = std::make_shared<AudioClip>(url);
    r->clip_->SetLoading();
    // A bad URL goes through an already finished job, so its failure is logged and set by Complete
    // like a failed decode.
    Finish(*r->job_, DecodeResult{nullptr, why});
  }
  Pending().push_back(r);
  return r;
}

AudioClipRequest::~AudioClipRequest() {
  if (job_) job_->cancel = true;
}

void AudioClipRequest::Complete() {
  if (done_) return;
  DecodeResult r;
  {
    std::lock_guard lock(job_->mutex);
    r = std::move(job_->result);
  }
  if (r.ok()) {
    clip_->SetData(std::move(r.pcm));
  } else {
    LogAudioLoadError(path_.empty() ? url_ : path_, r.error);
    clip_->SetFailed(std::move(r.error));
  }
  done_ = true;
  // Comes last, since the list may hold the final reference and no member may be touched once that
  // is gone.
  std::erase_if(Pending(), [this](const std::shared_ptr<AudioClipRequest>& p) { return p.get() == this; });
}

void AudioClipRequest::Wait() {
  if (done_) return;
  {
    std::unique_lock lock(job_->mutex);
    job_->finishedCv.wait(lock, [this] { return job_->finished; });
  }
  Complete();
}

void AudioClipRequest::CompleteFinished() {
  auto& pending = Pending();
  if (pending.empty()) return;
  const auto frame = Time::frameCount();
  // Copy: completing removes from the list.
  auto list = pending;
  for (auto& r : list) {
    bool finished;
    {
      std::lock_guard lock(r->job_->mutex);
      finished = r->job_->finished;
    }
    // A request made on frame 10 completes here on frame 11 at the earliest, however fast its
    // decode was; Wait has no such delay.
    if (finished && frame > r->madeOnFrame_) {
      // The two references are the pending list and the copy above, and the clip's one is the
      // request's own; another copy taken in this loop would break the test.
      r->Complete();
    } else if (!finished && r.use_count() == 2 && r->clip_.use_count() == 1) {
      // Nobody holds the request or its clip any more: stop decoding.
      r->job_->cancel = true;
      std::erase(pending, r);
    }
  }
}

void AudioClipRequest::CancelAll() {
  auto& pending = Pending();
  for (auto& r : pending) r->job_->cancel = true;
  pending.clear();
}

}  // namespace engine
