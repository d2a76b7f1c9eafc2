#pragma once
// InputField: one line (or several) of text the player types.
//
// Selecting the field (pressing it) starts editing: SDL's text input is switched on, typed
// characters (Input::inputString) go in at the caret, and Backspace, Delete, Left, Right,
// Home and End edit and move (held keys repeat). Return ends editing of a single-line field
// (a multi-line one takes a line break); Escape ends it and puts back the text it had when
// editing began. Editing also ends when the selection moves elsewhere. Every change calls the
// onValueChanged listeners; the end of editing calls onEndEdit with the text. A field switched
// off while editing stops editing without calls, because its scene may be going away.
//
// contentType filters what can be typed or set: IntegerNumber takes digits and one leading
// "-"; DecimalNumber also one "."; Alphanumeric takes ASCII letters and digits.
#include <cstdint>
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/scene/event.h"

namespace engine {

class InputField : public Selectable, public UIDrawsAfterChildren {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
  enum class LineType { SingleLine, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;  // characters (code points); 0 = no limit
  bool readOnly = false;
  Color caretColor{1, 1, 1, 1};
  float caretBlinkRate = 0.85f;  // blinks per second; 0 = always shown

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Filtered by contentType and cut to characterLimit.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);

  bool isFocused() const { return focused_; }
  // Caret place, as a byte index into text() (always at a character boundary).
  std::size_t caretPosition() const { return caret_; }
  void SetCaretPosition(std::size_t index);

  void ActivateInputField();
  void DeactivateInputField();
  // The field being edited, if any.
  static InputField* focused();
  // True while a field is being edited, and for the rest of the frame in which editing ended
  // (the Return that ended it is still down): game code skips its key shortcuts then.
  static bool IsTyping();

  // `s` with what contentType does not allow removed, as if typed one character at a time.
  std::string Filter(const std::string& s) const;

  void OnSelect() override;
  void OnDeselect() override;
  void DrawAfterChildren(const UIDrawArgs& args) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;

 private:
  bool Accepts(const std::string& text, std::size_t at, std::uint32_t cp) const;
  // Inserts what is allowed of `utf8` at the caret; true when the text changed.
  bool Insert(const std::string& utf8);
  bool KeyPressed(KeyCode k);
  void Changed(bool notify);
  void ShowText();
  void Begin();
  void End(bool restore);
  void PlaceCaretAt(Vector2 windowPoint);

  std::string text_;
  std::string original_;
  std::size_t caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  KeyCode repeatKey_ = KeyCode::None;
  double nextRepeat_ = 0;
};

}  // namespace engine
