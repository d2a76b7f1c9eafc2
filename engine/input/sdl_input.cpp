/*
 * Empties SDL's event queue once a frame and writes keys, mouse, touches, typed text and gamepad
 * buttons into the input state. The times of presses come from beside the SDL events: x11_
 * supplies those of keys, mouse buttons and touches, and padTimes_ those of gamepad buttons. Poll
 * moves them from the steady clock to the engine clock and uses the frame's time where none is
 * known. Gamepads are opened at the start or when SDL announces them, and stay in pads_ until they
 * are removed or the backend is destroyed.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
// One list for all instances, made on first use, so a listener can be added before any SdlInput
// exists.
std::vector<std::function<void(const SDL_Event&)>>& Listeners() {
  static std::vector<std::function<void(const SDL_Event&)>> l;
  return l;
}
KeyCode FromPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::GamepadGuide;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::GamepadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::GamepadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadDpadRight;
    default: return KeyCode::None;
  }
}
}  // namespace

SdlInput::SdlInput() {
  // Gamepads can be opened only with this subsystem running, so it is started here unless the
  // program already did.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // May leave x11_ empty, so Poll tests it before each use.
  x11_ = X11InputTimes::Start();
  OpenGamepads();
}

SdlInput::~SdlInput() {
  for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
}

// Finds the gamepads that are already plugged in. The index names a device only for opening it;
// later events speak of its instance id.
void SdlInput::OpenGamepads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) OpenGamepad(i);
}

void SdlInput::OpenGamepad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // The same gamepad can come here twice, from the constructor's scan and from its own added
  // event. Comparing pointers keeps it in pads_ once and its device file watched once.
  for (void* p : pads_)
    if (p == pad) return;  // SDL hands out the same one again
  pads_.push_back(pad);
  // The result is not needed: if the file cannot be read, Take has nothing for this gamepad and
  // its buttons get the frame's time.
  padTimes_.Watch(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), SDL_GameControllerPath(pad));
}

// Poll hands every event to the listeners before it handles the event itself, including kinds it
// ignores.
void SdlInput::AddEventListener(std::function<void(const SDL_Event&)> l) { Listeners().push_back(std::move(l)); }
void SdlInput::ClearEventListeners() { Listeners().clear(); }

// SDL's codes for letters and digits are their ASCII characters, and KeyCode uses the same values,
// so these are cast directly. A key with no counterpart gives None.
KeyCode SdlInput::FromSdlKey(int k) {
  if (k >= 'a' && k <= 'z') return static_cast<KeyCode>(k);
  if (k >= '0' && k <= '9') return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    default: break;
  }
  // Both sides number F1 to F12 in one run, so the distance from F1 carries over: SDLK_F5 is 4
  // above SDLK_F1 and becomes F1 + 4.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(int(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

void SdlInput::Poll(InputState& state, double) {
  SDL_Event ev;
  int w = 0, h = 0;
  // Prefers the window under the mouse, then the one with keyboard focus. With neither, h stays 0
  // and the last known size is kept, so positions can still be flipped and scaled.
  if (SDL_Window* win = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus()) SDL_GetWindowSize(win, &w, &h);
  if (h > 0) { state.screenWidth = w; state.screenHeight = h; }
  state.touchScreen = SDL_GetNumTouchDevices() > 0;
  // SDL measures y from the top edge: at a height of 720, y = 100 becomes 620.
  auto toBottomUp = [&](float x, float y) { return Vector2{x, float(state.screenHeight) - y}; };
  // Steady-clock times become engine-clock times; a time not known, or implausibly old (a lost
  // match), is the frame's.
  const std::int64_t frame = state.frameTime;
  // The distance between the two clocks, measured anew each frame. With the frame at 5000 and the
  // steady clock at 9000 it is -4000, so a press at steady time 8900 lands at 4900, 100 ns before
  // the frame.
  const std::int64_t toEngine = frame - X11InputTimes::SteadyNow();
  auto engineTime = [&](std::int64_t steadyNs) {
    if (steadyNs <= 0) return frame;
    // Keeps the result within the second that ends at the frame's time, so no event is dated after
    // the frame that reads it.
    return std::clamp(steadyNs + toEngine, frame - 1'000'000'000, frame);
  };
  // The window system's event arrives ahead of the SDL event made from it, so its time waits here.
  // It is set back to 0 once used, so that a later event without a time of its own does not
  // inherit it.
  std::int64_t keyAt = 0, buttonAt = 0;  // from the X event behind the next key or button event
  while (SDL_PollEvent(&ev)) {
    for (auto& l : Listeners()) l(ev);
    switch (ev.type) {
      case SDL_QUIT: state.quit = true; break;
      case SDL_SYSWMEVENT:
        if (x11_) {
          X11InputTimes::Kind kind;
          std::int64_t at = 0;
          if (x11_->TimeOfWindowEvent(ev, &kind, &at)) {
            // Keys and mouse buttons wait in separate slots, so neither can take the other's time.
            const bool key = kind == X11InputTimes::Kind::KeyDown || kind == X11InputTimes::Kind::KeyUp;
            (key ? keyAt : buttonAt) = at;
          }
        }
        break;
      case SDL_KEYDOWN:
        // A repeat writes no press, but its time is still cleared below so that it does not pass
        // to the next key event.
        if (!ev.key.repeat) state.Key(FromSdlKey(ev.key.keysym.sym), true, engineTime(keyAt));
        keyAt = 0;
        break;
      case SDL_KEYUP:
        state.Key(FromSdlKey(ev.key.keysym.sym), false, engineTime(keyAt));
        keyAt = 0;
        break;
      case SDL_TEXTINPUT: state.text += ev.text.text; break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger already moves its own touch
        state.mousePosition = toBottomUp(float(ev.motion.x), float(ev.motion.y));
        // No finer time is looked up for motion, so it carries the frame's.
        state.mouseMovedAt = frame;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Taken and cleared before the touch check, so that a skipped event uses up its time as
        // well.
        const std::int64_t at = engineTime(buttonAt);
        buttonAt = 0;
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
        // SDL numbers the middle button 2 and the right one 3, while the input state has right as
        // 1 and middle as 2, so the number cannot be passed on as it is.
        int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        state.mousePosition = toBottomUp(float(ev.button.x), float(ev.button.y));
        state.mouseMovedAt = at;
        state.MouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN, at);
        break;
      }
      case SDL_MOUSEWHEEL: state.scroll = state.scroll + Vector2{float(ev.wheel.x), float(ev.wheel.y)}; break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled before the
        // flip: (0.5, 0.25) in a window of 1280 by 720 is 640 across and 180 from the top, which
        // becomes (640, 540).
        Vector2 p = toBottomUp(ev.tfinger.x * state.screenWidth, ev.tfinger.y * state.screenHeight);
        int id = int(ev.tfinger.fingerId);
        using K = X11InputTimes::Kind;
        const K kind = ev.type == SDL_FINGERDOWN ? K::TouchDown : ev.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
        // Without x11_ the time is 0, which engineTime turns into the frame's.
        const std::int64_t at = engineTime(x11_ ? x11_->TakeTouch(kind, std::int64_t(ev.tfinger.fingerId)) : 0);
        if (ev.type == SDL_FINGERDOWN) {
          state.touches.push_back({id, p, TouchPhase::Began, at});
        } else {
          // A lifted finger stays in the list as Ended, so that this frame can still see it; the
          // next BeginFrame drops it.
          for (auto& t : state.touches)
            if (t.fingerId == id) {
              t.position = p;
              t.phase = ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
              t.timestamp = at;
            }
        }
        break;
      }
      // In the added event `which` is a device index. In the removed and button events it is the
      // instance id, the key padTimes_ was given in OpenGamepad.
      case SDL_CONTROLLERDEVICEADDED: OpenGamepad(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED:
        padTimes_.Forget(ev.cdevice.which);
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
          auto* pad = static_cast<SDL_GameController*>(*it);
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == ev.cdevice.which) {
            SDL_GameControllerClose(pad);
            pads_.erase(it);
            // The erase invalidates the iterator, so the loop has to end here.
            break;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        // Changes are matched by gamepad and direction, not by button: each SDL press takes the
        // oldest recorded press still waiting. This relies on SDL reporting changes in the order
        // the device made them.
        state.Key(FromPadButton(ev.cbutton.button), down, engineTime(padTimes_.Take(ev.cbutton.which, down)));
        break;
      }
      default: break;
    }
  }
}

}  // namespace engine
