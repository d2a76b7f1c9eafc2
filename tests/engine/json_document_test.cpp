// The engine's entry point for JSON documents refuses what the JSON library lets through.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/io/json_document.h"

namespace {

TEST(JsonDocument, RefusesANulAnywhereAndTextThatIsNotOneValue) {
  EXPECT_EQ(engine::JsonDocument::Parse(R"({"a":[1,2]})", "x.json")["a"][1], 2);
  const std::string refused[] = {
      std::string(R"({"a":1})") + '\0' + "junk",  // the library alone would read {"a":1}
      std::string(R"({"a":"b)") + '\0' + R"("})",
      std::string(1, '\0'),
      R"({"a":1} {"b":2})",
      "",
  };
  for (const std::string& text : refused) {
    try {
      engine::JsonDocument::Parse(text, "x.json");
      ADD_FAILURE() << "read: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("x.json: ", 0), 0u) << e.what();
      if (text.find('\0') != std::string::npos) EXPECT_NE(std::string(e.what()).find("NUL byte"), std::string::npos);
    }
  }
}

}  // namespace
