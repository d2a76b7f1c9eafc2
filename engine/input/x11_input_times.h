#pragma once
// When X input events really arrive. SDL reads the X connection only when the game pumps its
// events, once a frame, and stamps them then; a press made just after one frame would be timed a
// whole frame late. So a thread of our own keeps a second connection to the same X server, asks
// for its raw input events (XInput 2) and notes the moment each arrives on the steady clock,
// within microseconds of the server sending it. The events SDL delivers carry the X server's
// time and detail (key code, button, finger) of the event they come from (through SDL's window
// manager events), which finds the noted moment.
//
// Where the thread saw no such event (it lagged, the server is another machine), the server's
// own millisecond time serves when it matches this machine's monotonic clock (the X server stamps
// events from it), and the frame's time otherwise.
#include <cstdint>
#include <memory>

union SDL_Event;

namespace engine {

class X11InputTimes {
 public:
  enum class Kind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, TouchDown, TouchMove, TouchUp };

  // Watches the X display SDL draws on; nullptr when SDL does not run on X11 or the server has
  // no XInput 2.
  static std::unique_ptr<X11InputTimes> Start();
  ~X11InputTimes();

  // For SDL's window manager event carrying an X key or button event: its kind and when it
  // arrived (steady clock ns; 0 when it is neither or nothing is known). Call in event order.
  bool TimeOfWindowEvent(const SDL_Event& event, Kind* kind, std::int64_t* steadyNs);
  // When the oldest unclaimed raw touch event of this kind and finger arrived (0: none).
  std::int64_t TakeTouch(Kind kind, std::int64_t finger);

  // The steady clock in ns (what the times above are on).
  static std::int64_t SteadyNow();

 private:
  struct State;
  explicit X11InputTimes(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

}  // namespace engine
