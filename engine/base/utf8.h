#pragma once
// Utf8: reading, checking and cutting UTF-8 text, one rule for the whole engine.
//
// Text reaches the game from files, the keyboard and mods, so any byte string may show up.
// Next() reads one code point and says plainly when the bytes are not UTF-8: a stray
// continuation byte, an impossible lead byte, a sequence cut short, an overlong form, a
// surrogate or a value above U+10FFFF. Callers decide what a broken piece becomes (drawn text
// shows U+FFFD, an input field refuses it).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;
  // What Next() returns for a malformed piece (never a code point).
  static constexpr char32_t kInvalid = 0xFFFFFFFF;

  static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
  // Bytes of the sequence this lead byte starts (1 to 4), or 0 for a byte that starts none.
  static int SequenceLength(char lead);

  // The code point at s[i]; moves i past it. A malformed piece gives kInvalid and moves i to
  // the first byte that cannot belong to it (always at least one byte on), so one broken
  // sequence counts once and the text after it reads normally. i must be below s.size().
  static char32_t Next(std::string_view s, std::size_t& i);
  // Appends `cp` encoded; anything that is not a Unicode scalar value appends U+FFFD.
  static void Append(std::string& out, char32_t cp);
  static std::string Encode(char32_t cp);

  // True when the whole of `s` is well-formed UTF-8.
  static bool IsValid(std::string_view s);
  // `s` with every malformed piece replaced by U+FFFD.
  static std::string Sanitize(std::string_view s);

  // On valid text: the number of code points, and the code point boundaries around byte i.
  static std::size_t CountCodePoints(std::string_view s);
  static std::size_t PrevBoundary(std::string_view s, std::size_t i);  // the one before i (0 at 0)
  static std::size_t NextBoundary(std::string_view s, std::size_t i);  // the one after i (size at the end)
  static std::size_t FloorBoundary(std::string_view s, std::size_t i);  // i, or the one before it
};

}  // namespace engine
