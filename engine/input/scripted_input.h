#pragma once
// A timeline of input events for tests and replays: each event fires on the first frame whose
// clock time has reached it (or on a given frame number), in the order given. A stamped event
// carries its own time into the frame (a press made between two frames, as a player's is); the
// others carry the time of the frame that delivers them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct ScriptedEvent {
  enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Scroll, Text, TouchDown, TouchMove, TouchUp, Quit };
  Kind kind = Kind::KeyDown;
  double atSeconds = -1;   // clock time; ignored when atFrame >= 0
  std::int64_t atFrame = -1;
  KeyCode key = KeyCode::None;
  int button = 0;
  int finger = 0;
  Vector2 position;
  std::string text;
  bool stamped = false;    // the event's time is atSeconds, not the delivering frame's
};

class ScriptedInput : public InputBackend {
 public:
  void Add(ScriptedEvent e) { events_.push_back(std::move(e)); }
  void KeyDownAt(double seconds, KeyCode k);
  void KeyUpAt(double seconds, KeyCode k);
  void KeyDownOnFrame(std::int64_t frame, KeyCode k);
  void KeyUpOnFrame(std::int64_t frame, KeyCode k);
  // Stamped: the key goes down (up) at exactly this clock time, read by the next frame.
  void KeyDownStampedAt(double seconds, KeyCode k);
  void KeyUpStampedAt(double seconds, KeyCode k);
  // Reads lines "<ms> down|up <keycode>" (blank lines and lines starting with # are skipped),
  // each stamped with its time. `offsetSeconds` is added to every time. Throws
  // std::runtime_error naming the bad line.
  void LoadTimeline(const std::string& text, double offsetSeconds = 0);
  void Poll(InputState& state, double now) override;
  std::size_t pending() const { return events_.size() - next_; }
  void Clear() { events_.clear(); next_ = 0; frame_ = 0; }

 private:
  std::vector<ScriptedEvent> events_;
  std::size_t next_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace engine
