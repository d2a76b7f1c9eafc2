// The JSON field helpers every format reader shares: keys matched exactly or ignoring case, and
// errors that name where the fault is.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/io/json_fields.h"

using engine::JsonFields;
using KeyMatch = JsonFields::KeyMatch;
using json = nlohmann::json;

namespace {

// Checks how fields are looked up and converted, and what the errors say. Error runs one read and
// turns its std::runtime_error into text, or gives an empty string when nothing is thrown, so
// success and failure can both be compared as strings. Exceptions of other types pass through and
// fail the test.
std::string Error(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(JsonFields, KeysMatchIgnoringCaseOnlyWhenAskedAndAnExactSpellingWins) {
  const json meta = json::parse(R"({"Title": "Moth Mod", "DESCRIPTION": "d", "version": 2, "VERSION": 3,
                                    "hasChars": true, "Ünï": 1})");
  // With the required flag false, a missing key gives the fallback; the "Name" read below sets it
  // to true and must throw instead.
  EXPECT_EQ(JsonFields::String(meta, "title", "meta.json", false, "none"), "none") << "exact by default";
  EXPECT_EQ(JsonFields::String(meta, "title", "meta.json", true, "", KeyMatch::IgnoreCase), "Moth Mod");
  EXPECT_EQ(JsonFields::String(meta, "description", "meta.json", true, "", KeyMatch::IgnoreCase), "d");
  EXPECT_EQ(JsonFields::Int(meta, "version", "meta.json", 0, KeyMatch::IgnoreCase), 2) << "the exact key wins";
  EXPECT_EQ(JsonFields::Int(meta, "Version", "meta.json", 0, KeyMatch::IgnoreCase), 3)
      << "otherwise the first match in the object's order (\"VERSION\" sorts before \"version\")";
  EXPECT_TRUE(JsonFields::Bool(meta, "HASCHARS", "meta.json", false, KeyMatch::IgnoreCase));
  // The N differs only by ASCII case and would fold; the accented letters on either side are what
  // prevent the match.
  EXPECT_EQ(JsonFields::Member(meta, "üNÏ", KeyMatch::IgnoreCase), nullptr) << "only ASCII letters fold";
  EXPECT_EQ(JsonFields::Member(meta, "titles", KeyMatch::IgnoreCase), nullptr);
  EXPECT_EQ(JsonFields::Member(json::array({1}), "0", KeyMatch::IgnoreCase), nullptr) << "not an object";
  EXPECT_NE(Error([&] { JsonFields::String(meta, "Name", "meta.json", true, "", KeyMatch::IgnoreCase); })
                .find("meta.json: missing \"Name\""),
            std::string::npos);
}

TEST(JsonFields, WrongTypesAndRangesFailNamingThePlaceAndTheKey) {
  // "big" is one above the largest 32-bit int and "low" one below the smallest, while "ok" is
  // exactly the smallest and must be accepted. "huge" is the largest unsigned 64-bit value, which
  // a plain narrowing would turn into -1.
  const json j = json::parse(R"({"s": 5, "n": "5", "i": 1.5, "big": 2147483648, "huge": 18446744073709551615,
                                 "low": -2147483649, "b": 1, "ok": -2147483648, "_note": "a comment"})");
  struct Case {
    // Held as a callable so that the read runs inside Error, where its exception is caught. The
    // lambdas capture j by reference, so j has to outlive the table.
    std::function<void()> read;
    const char* says;
  };
  const Case cases[] = {
      {[&] { JsonFields::String(j, "s", "stage \"Dock\"", true); }, "stage \"Dock\": \"s\" must be a string"},
      {[&] { JsonFields::Number(j, "n", "object #2", 0); }, "object #2: \"n\" must be a number"},
      {[&] { JsonFields::Int(j, "i", "week 1", 0); }, "week 1: \"i\" must be a whole number"},
      {[&] { JsonFields::Int(j, "big", "w", 0); }, "w: \"big\" is out of range"},
      {[&] { JsonFields::Int(j, "huge", "w", 0); }, "w: \"huge\" is out of range"},
      {[&] { JsonFields::Int(j, "low", "w", 0); }, "w: \"low\" is out of range"},
      {[&] { JsonFields::Bool(j, "b", "w", false); }, "w: \"b\" must be true or false"},
      {[&] { JsonFields::CheckKeys(j, {"s", "n", "i", "big", "huge", "low", "b"}, "the file"); },
       "the file: unknown key \"ok\""},
      {[&] { JsonFields::CheckKeys(json::array(), {}, "the file"); }, "the file must be a JSON object"},
  };
  // Searches for the expected text within the message. A read that does not throw yields an empty
  // string and so fails here too.
  for (const Case& c : cases) EXPECT_NE(Error(c.read).find(c.says), std::string::npos) << c.says;
  EXPECT_EQ(JsonFields::Int(j, "ok", "w", 0), INT32_MIN);
  EXPECT_EQ(JsonFields::Int(j, "absent", "w", 7), 7);
  // With "ok" now listed, "_note" is the one key left out of the list, and it must not be
  // reported.
  EXPECT_EQ(Error([&] { JsonFields::CheckKeys(j, {"s", "n", "i", "big", "huge", "low", "b", "ok"}, "f"); }), "")
      << "keys starting with '_' are comments";
}

}  // namespace
