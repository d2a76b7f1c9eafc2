#pragma once
// What the player pressed this frame. Filled by a backend (SDL events when playing, a scripted
// timeline in tests) in the first step of every frame; read by components during the frame.
//
// Mouse and touch positions are in window pixels with the origin at the bottom-left corner.
#include <bitset>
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
};

// The raw state a backend writes into.
struct InputState {
  std::bitset<kKeyCodeCount> held, down, up;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  Vector2 mousePosition;
  Vector2 scroll;
  std::string text;          // characters typed this frame (UTF-8)
  std::vector<Touch> touches;
  bool quit = false;
  int screenWidth = 1280, screenHeight = 720;
  // A touch screen is attached (set by the backend; nothing per frame).
  bool touchScreen = false;

  void BeginFrame();
  void Key(KeyCode code, bool pressed);
  void MouseButton(int button, bool pressed);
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
