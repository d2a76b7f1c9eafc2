#pragma once
// Input from SDL's event queue: keyboard, mouse, touch, text and gamepads. Window events
// (resize, close, fullscreen keys) are handed to listeners so that the window layer sees them.
//
// Presses and releases are timed when they happened, not when the frame read them: on X11 by
// X11InputTimes (keys, mouse buttons, touches), for gamepads by GamepadInputTimes (the kernel's
// time of each change); anything else takes the frame's time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/gamepad_input_times.h"
#include "engine/input/input.h"
#include "engine/input/x11_input_times.h"

union SDL_Event;

namespace engine {

class SdlInput : public InputBackend {
 public:
  SdlInput();
  ~SdlInput() override;
  void Poll(InputState& state, double now) override;
  // Called for every SDL event before the input state sees it.
  static void AddEventListener(std::function<void(const SDL_Event&)> listener);
  static void ClearEventListeners();
  // Engine key code of an SDL key (KeyCode::None when it has none).
  static KeyCode FromSdlKey(int sdlKeycode);

 private:
  void OpenGamepads();
  void OpenGamepad(int deviceIndex);
  std::vector<void*> pads_;
  std::unique_ptr<X11InputTimes> x11_;
  GamepadInputTimes padTimes_;
};

}  // namespace engine
