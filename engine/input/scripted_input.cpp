/*
 * A backend that plays prepared events into the input state. Events are queued by the helper calls
 * or read from a text timeline, and each Poll delivers those that have come due by moving an index
 * along the list. Delivery stops at the first event that is not due, so the order of adding
 * matters as much as the times. Delivered events stay in the list until Clear.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine {

// A frame of -1 makes Poll go by the clock. The OnFrame variants give a frame number instead, and
// Poll then ignores the seconds.
void ScriptedInput::KeyDownAt(double s, KeyCode k) { Add({ScriptedEvent::Kind::KeyDown, s, -1, k}); }
void ScriptedInput::KeyUpAt(double s, KeyCode k) { Add({ScriptedEvent::Kind::KeyUp, s, -1, k}); }
void ScriptedInput::KeyDownOnFrame(std::int64_t f, KeyCode k) { Add({ScriptedEvent::Kind::KeyDown, -1, f, k}); }
void ScriptedInput::KeyUpOnFrame(std::int64_t f, KeyCode k) { Add({ScriptedEvent::Kind::KeyUp, -1, f, k}); }
void ScriptedInput::KeyDownStampedAt(double s, KeyCode k) {
  ScriptedEvent e{ScriptedEvent::Kind::KeyDown, s, -1, k};
  e.stamped = true;
  Add(e);
}
void ScriptedInput::KeyUpStampedAt(double s, KeyCode k) {
  ScriptedEvent e{ScriptedEvent::Kind::KeyUp, s, -1, k};
  e.stamped = true;
  Add(e);
}

void ScriptedInput::LoadTimeline(const std::string& text, double offsetSeconds) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Collected apart from events_, so a bad line throws before any part of the timeline has been
  // queued.
  std::vector<ScriptedEvent> loaded;
  while (std::getline(in, line)) {
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    double ms;
    std::string verb, keyText, rest;
    // The attempt to read a fourth word has to fail, so extra text after the key is an error. A
    // carriage return at the end counts as white space and does no harm.
    if (!(ls >> ms >> verb >> keyText) || (ls >> rest) || (verb != "down" && verb != "up") || ms < 0) {
      throw std::runtime_error("input line " + std::to_string(lineNo) + ": expected \"<ms> down|up <keycode>\", got \"" + line + "\"");
    }
    KeyCode k = KeyCodeFromName(keyText.c_str());
    if (k == KeyCode::None)
      throw std::runtime_error("input line " + std::to_string(lineNo) + ": unknown key \"" + keyText + "\"");
    ScriptedEvent e;
    e.kind = verb == "down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
    // 1500 ms with an offset of 0.25 becomes 1.75 s.
    e.atSeconds = ms / 1000.0 + offsetSeconds;
    e.stamped = true;
    e.key = k;
    loaded.push_back(e);
  }
  // Stable, so lines with equal times keep their order in the text, such as a release followed by
  // a new press. Only the loaded lines are sorted; they go behind whatever is already queued and
  // wait for it.
  std::stable_sort(loaded.begin(), loaded.end(), [](auto& a, auto& b) { return a.atSeconds < b.atSeconds; });
  for (auto& e : loaded) events_.push_back(e);
}

// A stamped event is dated back from the frame by how late it is read: one set for 2.000 s and
// polled at 2.010 s gets the frame's time less 10 ms. The lateness is never taken below zero, so
// no event lies after its frame.
void ScriptedInput::Poll(InputState& state, double now) {
  ++frame_;
  // Events fire in the order they were added once due; a later event never jumps an earlier one.
  while (next_ < events_.size()) {
    const ScriptedEvent& e = events_[next_];
    // The first Poll is frame 1, so events for frames 0 and 1 both fire then. The tiny margin
    // keeps a rounding error from holding an event back for a frame.
    bool due = e.atFrame >= 0 ? frame_ >= e.atFrame : now + 1e-9 >= e.atSeconds;
    if (!due) break;
    using K = ScriptedEvent::Kind;
    // `now` is the clock in seconds since the engine started; the frame's time is state.frameTime.
    const std::int64_t at = e.stamped && e.atFrame < 0
                                ? state.frameTime - std::max<std::int64_t>(0, std::llround((now - e.atSeconds) * 1e9))
                                : state.frameTime;
    switch (e.kind) {
      case K::KeyDown: state.Key(e.key, true, at); break;
      case K::KeyUp: state.Key(e.key, false, at); break;
      case K::MouseDown: state.mousePosition = e.position; state.mouseMovedAt = at; state.MouseButton(e.button, true, at); break;
      case K::MouseUp: state.mousePosition = e.position; state.mouseMovedAt = at; state.MouseButton(e.button, false, at); break;
      case K::MouseMove: state.mousePosition = e.position; state.mouseMovedAt = at; break;
      // For a scroll event `position` holds the amount, and several in one frame add up.
      case K::Scroll: state.scroll = state.scroll + e.position; break;
      case K::Text: state.text += e.text; break;
      case K::TouchDown: state.touches.push_back({e.finger, e.position, TouchPhase::Began, at}); break;
      case K::TouchMove:
        for (auto& t : state.touches)
          if (t.fingerId == e.finger) { t.position = e.position; t.phase = TouchPhase::Moved; t.timestamp = at; }
        break;
      case K::TouchUp:
        // Only marks the touch; BeginFrame removes it at the start of the next frame. A finger
        // that is not down matches nothing.
        for (auto& t : state.touches)
          if (t.fingerId == e.finger) { t.position = e.position; t.phase = TouchPhase::Ended; t.timestamp = at; }
        break;
      case K::Quit: state.quit = true; break;
    }
    ++next_;
  }
}

}  // namespace engine
