/*
 * Edits a line or block of UTF-8 text from keyboard and pointer input. Begin takes the focus and
 * End gives it up; selection, pointer presses and code all come through these two. While focused,
 * Update feeds typed text and editing keys into text_, with caret_ as a byte offset into it.
 * Accepts filters what goes in, and Changed follows a text change to refresh the shown text and
 * notify listeners. One global reference holds the focused field, so starting in one field ends
 * editing in another.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
Ref<InputField> g_focused;
// The last frame in which a field was being edited. It keeps IsTyping true for the rest of the
// frame in which editing ends, so the Return or Escape that closed a field still counts as typing
// there.
std::int64_t g_lastEditFrame = -1;

void StartTextInput() {
  // SDL's text input belongs to its video subsystem, so without video a field can still take the
  // focus but SDL is not called.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void StopTextInput() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}
}  // namespace

InputField* InputField::focused() { return g_focused.Get(); }
bool InputField::IsTyping() { return focused() != nullptr || g_lastEditFrame == Time::frameCount(); }

// Judges one code point against the text it would join, at byte offset `at`. For numbers, "-5"
// refuses a digit at offset 0, a minus is taken at offset 0 when there is none yet, and "1.5"
// refuses a second point.
bool InputField::Accepts(const std::string& t, std::size_t at, std::uint32_t cp) const {
  if (cp == Utf8::kInvalid) return false;  // bytes that are not UTF-8
  if (cp == '\n') return lineType == LineType::MultiLineNewline && contentType == ContentType::Standard;
  if (cp < 0x20 || cp == 0x7F) return false;
  const bool digit = cp >= '0' && cp <= '9';
  const bool leadingMinus = !t.empty() && t[0] == '-';
  switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::Alphanumeric: return digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
      // Nothing goes before a leading minus sign.
      if (at == 0 && leadingMinus) return false;
      if (digit) return true;
      if (cp == '-') return at == 0 && t.find('-') == std::string::npos;
      if (cp == '.' && contentType == ContentType::DecimalNumber) return t.find('.') == std::string::npos;
      return false;
  }
  return false;
}

// Builds the result from nothing, so a character is judged against those already kept: "1-2" as an
// integer becomes "12". Refused characters do not use up characterLimit, which counts code points,
// not bytes.
std::string InputField::Filter(const std::string& s) const {
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::uint32_t cp = Utf8::Next(s, i);
    if (characterLimit > 0 && count >= std::size_t(characterLimit)) break;
    if (!Accepts(out, out.size(), cp)) continue;
    Utf8::Append(out, cp);
    ++count;
  }
  return out;
}

void InputField::SetText(const std::string& t) {
  const std::string filtered = Filter(t);
  // The comparison is made after filtering, so text that filters down to the present value raises
  // no onValueChanged.
  if (filtered == text_) return;
  text_ = filtered;
  // The old offset may now fall inside a multi-byte character, so it is moved back to a boundary.
  caret_ = Utf8::FloorBoundary(text_, caret_);
  Changed(true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Filter(t);
  caret_ = Utf8::FloorBoundary(text_, caret_);
  Changed(false);
}

void InputField::SetCaretPosition(std::size_t index) {
  caret_ = Utf8::FloorBoundary(text_, index);
  blinkStart_ = Time::realtimeSinceStartup();
}

void InputField::ShowText() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// The shown text is refreshed before the callback runs, so listeners see field and display agree.
// Restarting the blink makes the caret visible right after an edit.
void InputField::Changed(bool notify) {
  ShowText();
  blinkStart_ = Time::realtimeSinceStartup();
  if (notify) onValueChanged.Invoke(text_);
}

// Inserts at the caret what Accepts lets through and moves the caret past it. It does not call
// Changed itself; the result tells the caller to do so, giving one notification for a whole batch
// of characters.
bool InputField::Insert(const std::string& utf8) {
  bool changed = false;
  std::size_t count = Utf8::CountCodePoints(text_);
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t cp = Utf8::Next(utf8, i);
    if (characterLimit > 0 && count >= std::size_t(characterLimit)) break;
    if (!Accepts(text_, caret_, cp)) continue;
    const std::string bytes = Utf8::Encode(cp);
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
    ++count;
    changed = true;
  }
  return changed;
}

// True on the press, again after 0.5 seconds of holding, then at most every 0.05 seconds. One key
// repeats at a time: pressing another handled key takes over repeatKey_, and the first stops
// repeating even if still held.
bool InputField::KeyPressed(KeyCode k) {
  const double now = Time::realtimeSinceStartup();
  if (Input::GetKeyDown(k)) {
    repeatKey_ = k;
    nextRepeat_ = now + 0.5;
    return true;
  }
  if (repeatKey_ == k && Input::GetKey(k) && now >= nextRepeat_) {
    nextRepeat_ = now + 0.05;
    return true;
  }
  return false;
}

void InputField::Begin() {
  if (focused_ || !IsInteractable()) return;
  // The other field must end before this one starts, because its End stops SDL text input and
  // clears the global reference.
  if (InputField* other = g_focused.Get(); other && other != this) other->End(false);
  focused_ = true;
  g_focused = this;
  g_lastEditFrame = Time::frameCount();
  // Kept so that End(true) can bring back the text as it was when editing began.
  original_ = text_;
  caret_ = text_.size();
  blinkStart_ = Time::realtimeSinceStartup();
  repeatKey_ = KeyCode::None;
  StartTextInput();
}

// focused_ is cleared before any callback, so a listener that calls End again returns at once. On
// a restore, onValueChanged comes first and onEndEdit follows with the restored text.
void InputField::End(bool restore) {
  if (!focused_) return;
  focused_ = false;
  if (g_focused == this) g_focused = nullptr;
  g_lastEditFrame = Time::frameCount();
  StopTextInput();
  if (restore && text_ != original_) {
    text_ = original_;
    caret_ = std::min(caret_, text_.size());
    Changed(true);
  }
  onEndEdit.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!IsSelected()) Select();  // selecting begins editing
  // Needed when the field is already selected, as after Return ended editing without deselecting
  // it. If selecting has already begun editing, this call does nothing.
  Begin();
}
void InputField::DeactivateInputField() { End(false); }

void InputField::OnSelect() { Begin(); }
void InputField::OnDeselect() { End(false); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  ShowText();
}

// Drops the focus without going through End, so a disabled field keeps its edited text and raises
// no onEndEdit.
void InputField::OnDisable() {
  if (focused_) {
    focused_ = false;
    if (g_focused == this) g_focused = nullptr;
    StopTextInput();
  }
  Selectable::OnDisable();
}

// Typed text goes in before the editing keys are handled, so a Backspace in the same frame removes
// the newest character. Losing interactability ends editing but keeps the text.
void InputField::Update() {
  if (!focused_) return;
  g_lastEditFrame = Time::frameCount();
  if (!IsInteractable()) {
    End(false);
    return;
  }
  if (!readOnly && !Input::inputString().empty() && Insert(Input::inputString())) Changed(true);
  // KeyPressed stands first in the condition so that its repeat timing advances even when the
  // field is read-only or there is nothing to erase.
  if (KeyPressed(KeyCode::Backspace) && !readOnly && caret_ > 0) {
    const std::size_t from = Utf8::PrevBoundary(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    Changed(true);
  }
  if (KeyPressed(KeyCode::Delete) && !readOnly && caret_ < text_.size()) {
    text_.erase(caret_, Utf8::NextBoundary(text_, caret_) - caret_);
    Changed(true);
  }
  if (KeyPressed(KeyCode::LeftArrow)) SetCaretPosition(Utf8::PrevBoundary(text_, caret_));
  if (KeyPressed(KeyCode::RightArrow)) SetCaretPosition(Utf8::NextBoundary(text_, caret_));
  if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
  if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(text_.size());
  if (!Input::GetKey(repeatKey_)) repeatKey_ = KeyCode::None;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    if (lineType == LineType::MultiLineNewline) {
      if (!readOnly && Insert("\n")) Changed(true);
    } else {
      End(false);
      return;
    }
  }
  if (Input::GetKeyDown(KeyCode::Escape)) End(true);
}

void InputField::PlaceCaretAt(Vector2 windowPoint) {
  Text* t = textComponent.Get();
  if (!t) return;
  const CanvasMapping map = UI::canvasMapping();
  const Rect box = map.ToWindow(RectTransform::FrameOf(t->gameObject()).canvasRect());
  std::size_t best = text_.size();
  float bestDistance = 1e30f;
  for (std::size_t i = 0;; i = Utf8::NextBoundary(text_, i)) {
    const Rect c = t->CaretRect(i, box, map.scale);
    const float dy = windowPoint.y < c.y ? c.y - windowPoint.y : windowPoint.y > c.y + c.height ? windowPoint.y - c.y - c.height : 0;
    // A pixel of vertical distance weighs as much as 1000 sideways, so the nearest line wins first
    // and the nearest caret position within it second.
    const float d = dy * 1000.f + std::abs(windowPoint.x - c.x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
    // Tested after measuring, so the place behind the last character is a candidate too, and empty
    // text still gets offset 0.
    if (i >= text_.size()) break;
  }
  SetCaretPosition(best);
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!e.IsLeft() || !IsInteractable()) return;
  Begin();
  // Must follow Begin, which puts the caret at the end of the text when editing starts.
  if (focused_) PlaceCaretAt(e.position);
}

void InputField::DrawAfterChildren(const UIDrawArgs& a) {
  if (!focused_) return;
  Text* t = textComponent.Get();
  if (!t || !t->isActiveAndEnabled()) return;
  if (caretBlinkRate > 0) {
    // The caret shows for the first half of each period: a rate of 2 gives 0.5 seconds, 0.25 on
    // and 0.25 off. A rate of zero or less leaves it on.
    const double period = 1.0 / caretBlinkRate;
    const double phase = std::fmod(Time::realtimeSinceStartup() - blinkStart_, period);
    if (phase >= period / 2) return;
  }
  const Rect box = a.map.ToWindow(RectTransform::FrameOf(t->gameObject()).canvasRect());
  Rect c = t->CaretRect(caret_, box, a.map.scale);
  Color col = caretColor;
  col.a *= a.alpha;
  a.dc.FillRect(c, col);
}

}  // namespace engine
