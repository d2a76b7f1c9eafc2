// One UTF-8 rule: what is well-formed, what is not, and where reading resumes after a break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/utf8.h"

using engine::Utf8;

namespace {

// The code points of `s` as Next() reads them, kInvalid for each broken piece.
std::vector<char32_t> Read(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    // Next moves i forward by reference. A call that left it in place would loop here forever, so
    // that is reported as a failure and ends the reading.
    const std::size_t before = i;
    out.push_back(Utf8::Next(s, i));
    if (i <= before) {
      ADD_FAILURE() << "Next did not move on at byte " << before;
      break;
    }
  }
  return out;
}

constexpr char32_t X = Utf8::kInvalid;

TEST(Utf8, ReadsWellFormedTextUpToTheLastCodePoint) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> cps;
  };
  // The cases sit on the edges of the valid ranges: U+D7FF and U+E000 enclose the surrogates, and
  // U+10FFFF is the highest code point. The NUL case passes its length, since a plain literal
  // would end at the zero byte.
  const Case cases[] = {
      {"ascii", "Ab 9", {'A', 'b', ' ', '9'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"last before the surrogates", "\xED\x9F\xBF", {0xD7FF}},
      {"first after the surrogates", "\xEE\x80\x80", {0xE000}},
      {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"NUL is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.text), c.cps);
    EXPECT_TRUE(Utf8::IsValid(c.text));
    EXPECT_EQ(Utf8::Sanitize(c.text), c.text);
    std::string again;
    for (char32_t cp : c.cps) Utf8::Append(again, cp);
    EXPECT_EQ(again, c.text) << "encoding gives the same bytes back";
  }
}

TEST(Utf8, MalformedInputIsInvalidOncePerBrokenPieceAndTheRestReads) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> cps;
    std::string sanitized;
  };
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  // A lead byte and the continuation bytes that belong to it count as one broken piece, even when
  // the value is overlong or out of range. F8 is no lead byte at all, so it and its four followers
  // give five. A byte that cannot continue a sequence is read afresh, as the '(' after E2 is. Some
  // literals are split because a hex escape would otherwise swallow a following letter such as
  // 'a'.
  const Case cases[] = {
      {"a stray continuation byte", "a\x80z", {'a', X, 'z'}, "a" + R + "z"},
      {"two stray continuation bytes", "\x80\xBF", {X, X}, R + R},
      {"an impossible lead byte", "\xFF" "a", {X, 'a'}, R + "a"},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", {X, X, X, X, X}, R + R + R + R + R},
      {"cut short by a letter", "\xE2\x82" "A", {X, 'A'}, R + "A"},
      {"cut short at the end", "ab\xE6\xBC", {'a', 'b', X}, "ab" + R},
      {"a lead byte alone at the end", "\xC3", {X}, R},
      {"overlong NUL", "\xC0\x80", {X}, R},
      {"overlong letter", "\xC1\x81", {X}, R},
      {"overlong in three bytes", "\xE0\x80\xAF", {X}, R},
      {"overlong in four bytes", "\xF0\x80\x80\xAF", {X}, R},
      {"a surrogate", "\xED\xA0\x80", {X}, R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {X}, R},
      {"a lead beyond Unicode", "\xF5\x80\x80\x80", {X}, R},
      {"broken, then good", "\xE2\x28\xA1\xC3\xA9", {X, '(', X, 0xE9}, R + "(" + R + "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.text), c.cps);
    EXPECT_FALSE(Utf8::IsValid(c.text));
    EXPECT_EQ(Utf8::Sanitize(c.text), c.sanitized);
    EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitize(c.text)));
  }
  // What is not a scalar value cannot be written either.
  EXPECT_EQ(Utf8::Encode(0xD800), R);
  EXPECT_EQ(Utf8::Encode(0x110000), R);
  // The marker Next returns for a broken piece encodes as U+FFFD, so what was read can be written
  // back without a special case.
  EXPECT_EQ(Utf8::Encode(X), R);
}

TEST(Utf8, BoundariesStepOverWholeCodePoints) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z: bytes 0 1 3 6 10
  EXPECT_EQ(Utf8::CountCodePoints(s), 5u);
  // The sequences take 1, 2, 3, 4 and 1 bytes, 11 in all. Starting with 0 in the list keeps back()
  // valid, and the end of the string counts as a boundary too.
  std::vector<std::size_t> forward{0};
  while (forward.back() < s.size()) forward.push_back(Utf8::NextBoundary(s, forward.back()));
  EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 6, 10, 11}));
  std::vector<std::size_t> back{s.size()};
  while (back.back() > 0) back.push_back(Utf8::PrevBoundary(s, back.back()));
  EXPECT_EQ(back, (std::vector<std::size_t>{11, 10, 6, 3, 1, 0}));
  // A byte inside a sequence snaps back to the sequence's start.
  EXPECT_EQ(Utf8::FloorBoundary(s, 2), 1u);
  // Byte 9 is the last of the four-byte sequence that starts at 6. An offset already on a boundary
  // stays, and one past the end is brought back to the size.
  EXPECT_EQ(Utf8::FloorBoundary(s, 9), 6u);
  EXPECT_EQ(Utf8::FloorBoundary(s, 6), 6u);
  EXPECT_EQ(Utf8::FloorBoundary(s, 99), s.size());
  EXPECT_EQ(Utf8::NextBoundary(s, 99), s.size());
}

}  // namespace
