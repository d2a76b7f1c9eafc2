/*
 * Keeps one input state for the whole program and answers questions about the current frame from
 * it. Poll clears what lasts a single frame, then lets the backend write into the state, and the
 * static getters read the result until the next Poll. Mouse buttons are also recorded as key codes
 * counted from Mouse0, which is where their times are kept. The rest turns key codes into
 * lowercase names and names back into codes.
 */
#include "engine/input/input.h"

#include "engine/time/clock.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {
InputState g_state;
std::unique_ptr<InputBackend> g_backend;
// Guards every index into the key bitsets and time arrays: 0, negative codes and codes from
// kKeyCodeCount up are refused.
bool Valid(KeyCode k) { return int(k) > 0 && int(k) < kKeyCodeCount; }
}  // namespace

// What is held, the mouse position, the window size and the quit flag carry over from the last
// frame; presses, releases, scroll and typed text start empty.
void InputState::BeginFrame(std::int64_t frameTimeNs) {
  frameTime = frameTimeNs;
  down.reset();
  up.reset();
  for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  scroll = {};
  text.clear();
  // Ended touches vanish; the rest stand still until moved.
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  // Must follow the erase, or the Ended phase that marks a touch for removal would be overwritten.
  // A lifted touch is therefore seen in the frame that lifted it and gone in the next.
  for (auto& t : touches) t.phase = TouchPhase::Stationary;
}

void InputState::Key(KeyCode code, bool pressed) { Key(code, pressed, frameTime); }

// Presses and releases count only when they change `held`, so a release without a press leaves no
// trace. A press at 100, a release at 140 and a press at 180 in one frame give downAt 100 and upAt
// 140, with `down`, `up` and `held` all set, so a quick tap between two frames is not lost.
void InputState::Key(KeyCode code, bool pressed, std::int64_t atNs) {
  if (!Valid(code)) return;
  int i = int(code);
  if (pressed) {
    if (!held[i]) {  // key repeat is not a new press
      if (!down[i]) downAt[std::size_t(i)] = atNs;  // the frame's first press counts
      down[i] = true;
    }
    held[i] = true;
  } else {
    if (held[i]) {
      up[i] = true;
      upAt[std::size_t(i)] = atNs;
    }
    held[i] = false;
  }
}

void InputState::MouseButton(int b, bool pressed) { MouseButton(b, pressed, frameTime); }

// Records the button twice: in the mouse arrays, and through Key under its key code, which also
// stores the time. Numbers other than 0 to 2 are ignored, which keeps both the array index and the
// derived key code in range.
void InputState::MouseButton(int b, bool pressed, std::int64_t atNs) {
  if (b < 0 || b > 2) return;
  if (pressed) {
    if (!mouseHeld[b]) mouseDown[b] = true;
    mouseHeld[b] = true;
  } else {
    if (mouseHeld[b]) mouseUp[b] = true;
    mouseHeld[b] = false;
  }
  Key(static_cast<KeyCode>(int(KeyCode::Mouse0) + b), pressed, atNs);
}

bool Input::GetKey(KeyCode k) { return Valid(k) && g_state.held[int(k)]; }
bool Input::GetKeyDown(KeyCode k) { return Valid(k) && g_state.down[int(k)]; }
bool Input::GetKeyUp(KeyCode k) { return Valid(k) && g_state.up[int(k)]; }
// The bit has to be checked first, because BeginFrame clears `down` but leaves old times in
// downAt. GetKeyUpTime does the same with `up` and upAt.
std::int64_t Input::GetKeyDownTime(KeyCode k) {
  return Valid(k) && g_state.down[int(k)] ? g_state.downAt[std::size_t(k)] : g_state.frameTime;
}
std::int64_t Input::GetKeyUpTime(KeyCode k) {
  return Valid(k) && g_state.up[int(k)] ? g_state.upAt[std::size_t(k)] : g_state.frameTime;
}
// The mouse arrays hold no times, so the button is looked up as a key: button 1 reads the time of
// Mouse1.
std::int64_t Input::GetMouseButtonDownTime(int b) {
  return b >= 0 && b < 3 ? GetKeyDownTime(static_cast<KeyCode>(int(KeyCode::Mouse0) + b)) : g_state.frameTime;
}
std::int64_t Input::GetMouseButtonUpTime(int b) {
  return b >= 0 && b < 3 ? GetKeyUpTime(static_cast<KeyCode>(int(KeyCode::Mouse0) + b)) : g_state.frameTime;
}
std::int64_t Input::frameTime() { return g_state.frameTime; }
// Mouse buttons count too, since MouseButton also sets their key codes.
bool Input::anyKeyDown() { return g_state.down.any(); }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && g_state.mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && g_state.mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && g_state.mouseUp[b]; }
Vector2 Input::mousePosition() { return g_state.mousePosition; }
Vector2 Input::mouseScrollDelta() { return g_state.scroll; }
const std::string& Input::inputString() { return g_state.text; }
const std::vector<Touch>& Input::touches() { return g_state.touches; }
bool Input::touchScreenPresent() { return g_state.touchScreen; }
bool Input::quitRequested() { return g_state.quit; }

void Input::SetBackend(std::unique_ptr<InputBackend> b) { g_backend = std::move(b); }
InputBackend* Input::backend() { return g_backend.get(); }
// BeginFrame has to run first: it would wipe whatever the backend wrote, and backends date their
// events from the frameTime it sets. Without a backend the frame still begins, just with nothing
// new in it.
void Input::Poll(double now) {
  g_state.BeginFrame(Clock::Engine().NowNanoseconds());
  if (g_backend) g_backend->Poll(g_state, now);
}
InputState& Input::state() { return g_state; }
// Replaces the whole state, so held keys, touches and stored times are dropped. Only the window
// size is carried over, and the backend stays installed.
void Input::Reset() {
  bool quit = false;
  int w = g_state.screenWidth, h = g_state.screenHeight;
  g_state = InputState{};
  g_state.quit = quit;
  g_state.screenWidth = w;
  g_state.screenHeight = h;
}

namespace {
struct NamedKey { KeyCode code; const char* name; };
// Names for codes that KeyCodeName does not compute. Each name has to be unique, because
// KeyCodeFromName returns the first code whose name matches.
const NamedKey kNames[] = {
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"}, {KeyCode::Return, "return"},
    {KeyCode::Pause, "pause"}, {KeyCode::Escape, "escape"}, {KeyCode::Space, "space"},
    {KeyCode::Quote, "quote"}, {KeyCode::Comma, "comma"}, {KeyCode::Minus, "minus"},
    {KeyCode::Period, "period"}, {KeyCode::Slash, "slash"}, {KeyCode::Semicolon, "semicolon"},
    {KeyCode::Equals, "equals"}, {KeyCode::LeftBracket, "leftbracket"}, {KeyCode::Backslash, "backslash"},
    {KeyCode::RightBracket, "rightbracket"}, {KeyCode::BackQuote, "backquote"}, {KeyCode::Delete, "delete"},
    {KeyCode::UpArrow, "uparrow"}, {KeyCode::DownArrow, "downarrow"}, {KeyCode::RightArrow, "rightarrow"},
    {KeyCode::LeftArrow, "leftarrow"}, {KeyCode::Insert, "insert"}, {KeyCode::Home, "home"},
    {KeyCode::End, "end"}, {KeyCode::PageUp, "pageup"}, {KeyCode::PageDown, "pagedown"},
    {KeyCode::RightShift, "rightshift"}, {KeyCode::LeftShift, "leftshift"},
    {KeyCode::RightControl, "rightcontrol"}, {KeyCode::LeftControl, "leftcontrol"},
    {KeyCode::RightAlt, "rightalt"}, {KeyCode::LeftAlt, "leftalt"},
    {KeyCode::Mouse0, "mouse0"}, {KeyCode::Mouse1, "mouse1"}, {KeyCode::Mouse2, "mouse2"},
    {KeyCode::GamepadA, "gamepada"}, {KeyCode::GamepadB, "gamepadb"}, {KeyCode::GamepadX, "gamepadx"},
    {KeyCode::GamepadY, "gamepady"}, {KeyCode::GamepadBack, "gamepadback"}, {KeyCode::GamepadGuide, "gamepadguide"},
    {KeyCode::GamepadStart, "gamepadstart"}, {KeyCode::GamepadLeftStick, "gamepadleftstick"},
    {KeyCode::GamepadRightStick, "gamepadrightstick"}, {KeyCode::GamepadLeftShoulder, "gamepadleftshoulder"},
    {KeyCode::GamepadRightShoulder, "gamepadrightshoulder"}, {KeyCode::GamepadDpadUp, "gamepaddpadup"},
    {KeyCode::GamepadDpadDown, "gamepaddpaddown"}, {KeyCode::GamepadDpadLeft, "gamepaddpadleft"},
    {KeyCode::GamepadDpadRight, "gamepaddpadright"},
};
}  // namespace

// Letters and digits have their character as code, and function and keypad keys are counted from
// the first of their range, so the code four above F1 gives "f5". Computed names are built once
// into static strings, which keeps the returned pointers valid. A code without a name gives an
// empty string, not null.
const char* KeyCodeName(KeyCode code) {
  static std::string single[128];
  int c = int(code);
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    if (single[c].empty()) single[c] = std::string(1, char(c));
    return single[c].c_str();
  }
  if (c >= int(KeyCode::F1) && c <= int(KeyCode::F12)) {
    static std::string f[12];
    int i = c - int(KeyCode::F1);
    if (f[i].empty()) f[i] = "f" + std::to_string(i + 1);
    return f[i].c_str();
  }
  if (c >= int(KeyCode::Keypad0) && c <= int(KeyCode::Keypad9)) {
    static std::string k[10];
    int i = c - int(KeyCode::Keypad0);
    if (k[i].empty()) k[i] = "keypad" + std::to_string(i);
    return k[i].c_str();
  }
  for (auto& n : kNames)
    if (n.code == code) return n.name;
  return "";
}

// Tries the name of each code in turn, so it follows KeyCodeName without a table of its own. Names
// win over numbers: "7" is the key with that character, code 55, while "13" matches no name and is
// read as code 13. Matching is case-sensitive.
KeyCode KeyCodeFromName(const char* name) {
  if (!name || !*name) return KeyCode::None;
  for (int c = 1; c < kKeyCodeCount; ++c) {
    const char* n = KeyCodeName(static_cast<KeyCode>(c));
    if (*n && std::strcmp(n, name) == 0) return static_cast<KeyCode>(c);
  }
  char* end = nullptr;
  long v = std::strtol(name, &end, 10);
  // The number must use up the whole text, so "12abc" gives None, as does a number outside the
  // valid codes.
  if (end && *end == 0 && v > 0 && v < kKeyCodeCount) return static_cast<KeyCode>(v);
  return KeyCode::None;
}

}  // namespace engine
