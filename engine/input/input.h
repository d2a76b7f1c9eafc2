#pragma once
// What the player pressed this frame. Filled by a backend (SDL events when playing, a scripted
// timeline in tests) in the first step of every frame; read by components during the frame.
//
// Every press and release carries the time it happened on the engine clock (nanoseconds), which
// may lie anywhere since the last frame: a rhythm game judges a press by when it was made, not
// by the frame that read it. Where a backend cannot tell, the time is the frame's.
//
// Mouse and touch positions are in window pixels with the origin at the bottom-left corner.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/base/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };
struct Touch {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
  std::int64_t timestamp = 0;  // engine clock ns of its last change (landing, move, lifting)
};

// The raw state a backend writes into.
struct InputState {
  std::bitset<kKeyCodeCount> held, down, up;
  // When each key went down or up this frame (valid where `down` or `up` is set): the first
  // press of the frame, the last release.
  std::array<std::int64_t, kKeyCodeCount> downAt{}, upAt{};
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  Vector2 mousePosition;
  std::int64_t mouseMovedAt = 0;  // when the mouse last moved
  // The engine clock when this frame's input was read: the time of anything the backend cannot
  // time better.
  std::int64_t frameTime = 0;
  Vector2 scroll;
  std::string text;          // characters typed this frame (UTF-8)
  std::vector<Touch> touches;
  bool quit = false;
  int screenWidth = 1280, screenHeight = 720;
  // A touch screen is attached (set by the backend; nothing per frame).
  bool touchScreen = false;

  void BeginFrame(std::int64_t frameTimeNs);
  // A key going down or up at engine time `atNs` (the frame's time when not given).
  void Key(KeyCode code, bool pressed);
  void Key(KeyCode code, bool pressed, std::int64_t atNs);
  void MouseButton(int button, bool pressed);
  void MouseButton(int button, bool pressed, std::int64_t atNs);
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Called once a frame, first thing, with the engine clock's time in seconds.
  virtual void Poll(InputState& state, double now) = 0;
};

class Input {
 public:
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  // Engine clock ns at which the key went down (up) this frame; the frame's time when it did not.
  static std::int64_t GetKeyDownTime(KeyCode k);
  static std::int64_t GetKeyUpTime(KeyCode k);
  static std::int64_t GetMouseButtonDownTime(int button);
  static std::int64_t GetMouseButtonUpTime(int button);
  // Engine clock ns at which this frame's input was read.
  static std::int64_t frameTime();
  static bool anyKeyDown();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  static const std::string& inputString();
  static const std::vector<Touch>& touches();
  static int touchCount() { return int(touches().size()); }
  // A touch screen is attached (on-screen controls make sense).
  static bool touchScreenPresent();
  static bool quitRequested();

  // Engine side.
  static void SetBackend(std::unique_ptr<InputBackend> backend);
  static InputBackend* backend();
  static void Poll(double now);
  static InputState& state();
  static void Reset();
};

}  // namespace engine
