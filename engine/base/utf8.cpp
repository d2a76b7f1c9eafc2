/*
 * Next is the single decoder, and IsValid and Sanitize loop over it, so they agree on what is
 * malformed. Append is the matching encoder, which Encode wraps. Counting and boundary search look
 * only at continuation bits and do not validate.
 */
#include "engine/base/utf8.h"

#include <algorithm>

namespace engine {

int Utf8::SequenceLength(char lead) {
  const unsigned char c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;  // a continuation byte, or 0xF8 and above
}

char32_t Utf8::Next(std::string_view s, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int length = SequenceLength(s[i]);
  if (length == 0) {
    ++i;
    return kInvalid;
  }
  // Keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. Each continuation byte
  // then adds six, so E2 82 AC builds 0x2, 0x82, 0x20AC.
  char32_t cp = c & (0x7F >> length);
  std::size_t k = i + 1;
  for (int n = 1; n < length; ++n, ++k) {
    if (k >= s.size() || !IsContinuation(s[k])) {
      i = k;  // resume at the byte that broke the sequence
      return kInvalid;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  }
  i = k;
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // below 0x80, so it is refused as overlong. i is already past the whole sequence, which
  // therefore counts as one piece.
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so kInvalid passed in also comes out as U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Utf8::Encode(char32_t cp) {
  std::string out;
  Append(out, cp);
  return out;
}

bool Utf8::IsValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (Next(s, i) == kInvalid) return false;
  return true;
}

std::string Utf8::Sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t from = i;
    const char32_t cp = Next(s, i);
    // One replacement per malformed piece, not per byte. A single stray byte grows to three, so
    // the reserved size is not a limit.
    if (cp == kInvalid) Append(out, kReplacement);
    else out.append(s.substr(from, i - from));
  }
  return out;
}

std::size_t Utf8::CountCodePoints(std::string_view s) {
  return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

std::size_t Utf8::PrevBoundary(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  // An index past the end counts as the end. With "a" followed by E2 82 AC, 4 steps back to 1 and
  // 1 to 0.
  i = std::min(i, s.size());
  --i;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

std::size_t Utf8::NextBoundary(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

// The end of the text is itself a boundary and is returned as is; the size check also keeps the
// loop from reading there. In the same text, 2 and 3 both fall back to 1.
std::size_t Utf8::FloorBoundary(std::string_view s, std::size_t i) {
  i = std::min(i, s.size());
  while (i > 0 && i < s.size() && IsContinuation(s[i])) --i;
  return i;
}

}  // namespace engine
