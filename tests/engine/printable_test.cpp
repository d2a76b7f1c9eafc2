// Text made safe for a terminal: what must be escaped and what must pass unchanged.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/printable.h"

namespace {

// Whole outputs of PrintableText and PrintableJson are compared, so text that should pass
// unchanged is checked along with the escapes.
TEST(Printable, ControlCharactersBecomeEscapesAndTheRestStays) {
  struct Case {
    std::string in, out;
  };
  // The nul case passes its length, 8, or the string would end at the nul. The csi literal is
  // split because \x9b would otherwise take in the following 2.
  const Case cases[] = {
      {"Porch Light", "Porch Light"},
      {"Caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5", "Caf\xc3\xa9 \xe2\x99\xaa \xf0\x9f\x8e\xb5"},  // letters, notes, emoji
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"del\x7f", "del\\x7F"},
      {"csi\xc2\x9b" "2J and \xc2\x85", "csi\\u009B2J and \\u0085"},
      {"\xc2\xa0nbsp stays", "\xc2\xa0nbsp stays"},
      {"broken \xff\xc3", "broken \\xFF\\xC3"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::PrintableText(c.in), c.out) << c.out;
}

TEST(Printable, JsonKeepsItsValueAndLosesItsRawControls) {
  EXPECT_EQ(engine::PrintableJson("{\"t\":\"a\x7f\xc2\x9b\xc2\xa0\\u001b\"}"), "{\"t\":\"a\\u007f\\u009b\xc2\xa0\\u001b\"}");
}

}  // namespace
