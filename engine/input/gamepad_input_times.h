#pragma once
// When gamepad buttons really change. SDL reads a gamepad's device only when the game pumps its
// events, once a frame. A thread of our own reads the same device files (the kernel gives every
// reader each event) and keeps the kernel's own time of each button and d-pad change, taken on
// the monotonic clock when the driver received it. SDL's button events of a gamepad take those
// times in order.
#include <cstdint>
#include <memory>

namespace engine {

class GamepadInputTimes {
 public:
  GamepadInputTimes();
  ~GamepadInputTimes();
  GamepadInputTimes(const GamepadInputTimes&) = delete;
  GamepadInputTimes& operator=(const GamepadInputTimes&) = delete;

  // Starts reading the device file of an opened gamepad (SDL's joystick instance id and
  // SDL_GameControllerPath); false when it cannot be read.
  bool Watch(std::int32_t instance, const char* path);
  void Forget(std::int32_t instance);
  // When the oldest not yet taken button or d-pad change of that gamepad in that direction
  // (pressed or let go) happened, on the steady clock in ns; 0 when none is known.
  std::int64_t Take(std::int32_t instance, bool pressed);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
