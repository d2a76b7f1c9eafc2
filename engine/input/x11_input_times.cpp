#include "engine/input/x11_input_times.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Xlib's macros (None, Bool, Status...) must not meet the engine's names: nothing of the engine
// but this file's own header is included here.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace engine {
namespace {

struct Seen {
  X11InputTimes::Kind kind;
  std::uint32_t serverTime;  // X server milliseconds
  std::int64_t detail;       // key code, button, touch id
  std::int64_t steadyNs;     // when it arrived here
  bool claimed = false;
};

constexpr std::size_t kKeep = 512;  // a few seconds of the busiest playing

bool KindOfRaw(int evtype, X11InputTimes::Kind* kind) {
  using K = X11InputTimes::Kind;
  switch (evtype) {
    case XI_RawKeyPress: *kind = K::KeyDown; return true;
    case XI_RawKeyRelease: *kind = K::KeyUp; return true;
    case XI_RawButtonPress: *kind = K::ButtonDown; return true;
    case XI_RawButtonRelease: *kind = K::ButtonUp; return true;
    case XI_RawTouchBegin: *kind = K::TouchDown; return true;
    case XI_RawTouchUpdate: *kind = K::TouchMove; return true;
    case XI_RawTouchEnd: *kind = K::TouchUp; return true;
    default: return false;
  }
}

}  // namespace

struct X11InputTimes::State {
  Display* display = nullptr;
  int xiOpcode = 0;
  int wake[2] = {-1, -1};
  std::thread thread;
  std::mutex lock;
  std::deque<Seen> seen;
  std::atomic<bool> stop{false};

  void Run() {
    const int fd = ConnectionNumber(display);
    while (!stop) {
      while (XPending(display) > 0) {
        XEvent ev;
        XNextEvent(display, &ev);
        const std::int64_t at = SteadyNow();
        XGenericEventCookie* cookie = &ev.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xiOpcode || !XGetEventData(display, cookie)) continue;
        Kind kind;
        if (KindOfRaw(cookie->evtype, &kind)) {
          const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
          std::lock_guard l(lock);
          seen.push_back({kind, std::uint32_t(raw->time), std::int64_t(raw->detail), at});
          if (seen.size() > kKeep) seen.pop_front();
        }
        XFreeEventData(display, cookie);
      }
      pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(p, 2, 1000) < 0 && errno != EINTR) break;
      if (p[1].revents) break;
    }
  }
};

std::int64_t X11InputTimes::SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<X11InputTimes> X11InputTimes::Start() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return nullptr;
  auto s = std::make_unique<State>();
  s->display = XOpenDisplay(nullptr);
  if (!s->display) return nullptr;
  int event = 0, error = 0, major = 2, minor = 2;
  if (!XQueryExtension(s->display, "XInputExtension", &s->xiOpcode, &event, &error) ||
      XIQueryVersion(s->display, &major, &minor) != Success || major < 2) {
    XCloseDisplay(s->display);
    return nullptr;
  }
  // Raw events go to the root window of every client that asks, whichever window has the focus.
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  if (major > 2 || minor >= 2) {
    XISetMask(bits, XI_RawTouchBegin);
    XISetMask(bits, XI_RawTouchUpdate);
    XISetMask(bits, XI_RawTouchEnd);
  }
  XISelectEvents(s->display, DefaultRootWindow(s->display), &mask, 1);
  XFlush(s->display);
  if (pipe(s->wake) != 0) {
    XCloseDisplay(s->display);
    return nullptr;
  }
  // SDL hands over the X event behind each of its events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  State* raw = s.get();
  s->thread = std::thread([raw] { raw->Run(); });
  return std::unique_ptr<X11InputTimes>(new X11InputTimes(std::move(s)));
}

X11InputTimes::X11InputTimes(std::unique_ptr<State> s) : s_(std::move(s)) {}

X11InputTimes::~X11InputTimes() {
  s_->stop = true;
  const char b = 1;
  if (write(s_->wake[1], &b, 1) < 0) {}
  if (s_->thread.joinable()) s_->thread.join();
  XCloseDisplay(s_->display);
  close(s_->wake[0]);
  close(s_->wake[1]);
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

bool X11InputTimes::TimeOfWindowEvent(const SDL_Event& event, Kind* kind, std::int64_t* steadyNs) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  std::uint32_t time = 0;
  std::int64_t detail = 0;
  switch (x.type) {
    case KeyPress: *kind = Kind::KeyDown; time = std::uint32_t(x.xkey.time); detail = x.xkey.keycode; break;
    case KeyRelease: *kind = Kind::KeyUp; time = std::uint32_t(x.xkey.time); detail = x.xkey.keycode; break;
    case ButtonPress: *kind = Kind::ButtonDown; time = std::uint32_t(x.xbutton.time); detail = x.xbutton.button; break;
    case ButtonRelease: *kind = Kind::ButtonUp; time = std::uint32_t(x.xbutton.time); detail = x.xbutton.button; break;
    default: return false;
  }
  *steadyNs = 0;
  {
    std::lock_guard l(s_->lock);
    for (Seen& e : s_->seen)
      if (!e.claimed && e.kind == *kind && e.serverTime == time && e.detail == detail) {
        e.claimed = true;
        *steadyNs = e.steadyNs;
        break;
      }
  }
  // The server's milliseconds, when they are this machine's monotonic clock (a local server
  // stamps events from it): the event happened within that millisecond. When the event reached
  // us later than that (the server was busy handing it out, the thread waited for the CPU), the
  // server's time is the truer one.
  const std::int64_t now = SteadyNow();
  const std::uint32_t behind = std::uint32_t(std::uint64_t(now / 1000000)) - time;
  if (behind < 1000) {
    const std::int64_t serverNs = (now / 1000000 - std::int64_t(behind)) * 1000000;
    if (*steadyNs == 0 || *steadyNs > serverNs + 1000000) *steadyNs = serverNs + 500000;
  }
  return true;
}

std::int64_t X11InputTimes::TakeTouch(Kind kind, std::int64_t finger) {
  std::lock_guard l(s_->lock);
  for (Seen& e : s_->seen)
    if (!e.claimed && e.kind == kind && e.detail == finger) {
      e.claimed = true;
      return e.steadyNs;
    }
  return 0;
}

}  // namespace engine
