/*
 * A background thread waits on the watched device files, turns button and d-pad events into timed
 * changes and queues them, and callers later take the oldest match from that queue. Both sides
 * share the device map, the list of retired files and the queue under one lock. A pipe wakes the
 * thread when the set of devices changes or it has to stop. Without that pipe no thread starts,
 * Watch refuses and Take finds nothing.
 */
#include "engine/input/gamepad_input_times.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Change {
  std::int32_t instance;
  bool pressed;
  std::int64_t steadyNs;
};

// Bounds the queue when changes are not taken: the 257th entry pushes out the oldest.
constexpr std::size_t kKeep = 256;

std::int64_t SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct GamepadInputTimes::State {
  struct Device {
    int fd = -1;
    bool monotonic = false;  // the kernel stamps this reader's events on the monotonic clock
  };
  std::mutex lock;
  std::map<std::int32_t, Device> devices;
  std::vector<int> retired;  // files of forgotten gamepads, closed by the thread (it may be reading them)
  std::deque<Change> changes;
  int wake[2] = {-1, -1};
  std::atomic<bool> stop{false};
  std::thread thread;

  void Run() {
    std::vector<pollfd> fds;
    std::vector<std::pair<std::int32_t, Device>> list;
    while (!stop) {
      {
        std::lock_guard l(lock);
        // While the thread runs, retired files are closed only here, between two polls, so no
        // descriptor is closed under a poll or read that still uses it.
        for (int fd : retired) close(fd);
        retired.clear();
        // A copy, so the lock is not held while poll waits. Slot 0 of fds is the wake pipe, hence
        // fds[i] belongs to list[i - 1].
        list.assign(devices.begin(), devices.end());
      }
      fds.assign(1, pollfd{wake[0], POLLIN, 0});
      for (auto& [id, d] : list) fds.push_back({d.fd, POLLIN, 0});
      if (poll(fds.data(), nfds_t(fds.size()), 1000) < 0 && errno != EINTR) break;
      if (fds[0].revents) {  // woken: stop, or the devices changed
        char b[16];
        if (read(wake[0], b, sizeof b) < 0) {}
        // Takes a fresh list before any device is read; events already pending stay in the kernel
        // until the next poll.
        continue;
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        const auto& [id, d] = list[i - 1];
        input_event ev[32];
        const ssize_t n = read(d.fd, ev, sizeof ev);
        if (n <= 0) continue;
        const std::int64_t arrived = SteadyNow();
        std::lock_guard l(lock);
        for (std::size_t k = 0; k < std::size_t(n) / sizeof(input_event); ++k) {
          const input_event& e = ev[k];
          bool pressed;
          // A key's autorepeat has the value 2 and is skipped. A hat axis rests at 0, so leaving
          // the centre counts as a press and coming back as a release.
          if (e.type == EV_KEY && (e.value == 0 || e.value == 1)) pressed = e.value == 1;
          else if (e.type == EV_ABS && (e.code == ABS_HAT0X || e.code == ABS_HAT0Y)) pressed = e.value != 0;
          else continue;
          const std::int64_t kernel = std::int64_t(e.input_event_sec) * 1000000000 + std::int64_t(e.input_event_usec) * 1000;
          // A kernel time is used only if it is on the monotonic clock and not later than the
          // read; otherwise the read time stands in.
          changes.push_back({id, pressed, d.monotonic && kernel <= arrived ? kernel : arrived});
          if (changes.size() > kKeep) changes.pop_front();
        }
      }
    }
  }
  void Wake() {
    const char b = 1;
    if (write(wake[1], &b, 1) < 0) {}
  }
};

GamepadInputTimes::GamepadInputTimes() : s_(std::make_unique<State>()) {
  if (pipe(s_->wake) != 0) return;
  fcntl(s_->wake[0], F_SETFL, O_NONBLOCK);
  State* raw = s_.get();
  s_->thread = std::thread([raw] { raw->Run(); });
}

GamepadInputTimes::~GamepadInputTimes() {
  // Set before the wake, so that the woken thread sees it at the loop test. The files are closed
  // after the join, when nothing reads them any more.
  s_->stop = true;
  if (s_->thread.joinable()) {
    s_->Wake();
    s_->thread.join();
  }
  for (auto& [id, d] : s_->devices) close(d.fd);
  for (int fd : s_->retired) close(fd);
  if (s_->wake[0] >= 0) close(s_->wake[0]);
  if (s_->wake[1] >= 0) close(s_->wake[1]);
}

bool GamepadInputTimes::Watch(std::int32_t instance, const char* path) {
  if (!path || !*path || !s_->thread.joinable()) return false;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int clock = CLOCK_MONOTONIC;
  State::Device d{fd, ioctl(fd, EVIOCSCLOCKID, &clock) == 0};
  {
    std::lock_guard l(s_->lock);
    // Watching an instance again replaces its file; the old one is left to the thread to close.
    if (auto it = s_->devices.find(instance); it != s_->devices.end()) s_->retired.push_back(it->second.fd);
    s_->devices[instance] = d;
  }
  s_->Wake();
  return true;
}

void GamepadInputTimes::Forget(std::int32_t instance) {
  {
    std::lock_guard l(s_->lock);
    auto it = s_->devices.find(instance);
    if (it == s_->devices.end()) return;
    s_->retired.push_back(it->second.fd);
    s_->devices.erase(it);
  }
  s_->Wake();
}

// Removes what it returns, so equal calls walk forward in time: with presses at 100 and 200 and a
// release at 150, two calls for a press give 100, then 200, and the release stays queued.
std::int64_t GamepadInputTimes::Take(std::int32_t instance, bool pressed) {
  std::lock_guard l(s_->lock);
  for (auto it = s_->changes.begin(); it != s_->changes.end(); ++it)
    if (it->instance == instance && it->pressed == pressed) {
      const std::int64_t at = it->steadyNs;
      s_->changes.erase(it);
      return at;
    }
  return 0;
}

}  // namespace engine
