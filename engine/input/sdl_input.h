#pragma once
// Input from SDL's event queue: keyboard, mouse, touch, text and gamepads. Window events
// (resize, close, fullscreen keys) are handed to listeners so that the window layer sees them.
#include <functional>
#include <vector>

#include "engine/input/input.h"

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
  std::vector<void*> pads_;
};

}  // namespace engine
