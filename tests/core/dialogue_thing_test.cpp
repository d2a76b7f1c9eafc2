// The dialogue file: keys read ignoring case, other keys skipped, missing keys at their
// defaults; the one-line form written with the records' key order and JSON's escapes; and what
// is refused (not JSON, a NUL, wrong types, a list that is not one).
#include <gtest/gtest.h>

#include "core/dialogue_thing.h"

namespace {
using Gloamreel::Dialogue;
using Gloamreel::DialogueThing;

TEST(DialogueFile, KeysAreReadIgnoringCaseAndMissingOnesTakeTheirDefaults) {
  const DialogueThing t = DialogueThing::FromJson(R"({
    "Dialogues": [
      {"CHARACTER": "dad", "isright": true, "AltAnim": true, "Sentece": "Hm."},
      {"sentece": "No sides given.", "mood": "cross", "extra": {"deep": [1, 2]}},
      {},
      {"character": null, "isRight": null, "sentece": null}
    ],
    "version": 3
  })");
  ASSERT_EQ(t.dialogues.size(), 4u);
  EXPECT_EQ(t.dialogues[0], (Dialogue{"dad", true, true, "Hm."}));
  // Without "isRight" and "altAnim": a left line with the plain animation.
  EXPECT_EQ(t.dialogues[1], (Dialogue{"bf", false, false, "No sides given."}));
  EXPECT_EQ(t.dialogues[2], (Dialogue{"bf", false, false, "beep"}));
  EXPECT_EQ(t.dialogues[3], (Dialogue{}));
  // No lines at all, or a null list, read as an empty dialogue (the editor keeps its own then).
  EXPECT_TRUE(DialogueThing::FromJson("{}").dialogues.empty());
  EXPECT_TRUE(DialogueThing::FromJson(R"({"dialogues": null})").dialogues.empty());
  EXPECT_TRUE(DialogueThing::FromJson(R"({"dialogues": []})").dialogues.empty());
}

TEST(DialogueFile, TheWriterGivesTheOneLineFormWithJsonEscapes) {
  DialogueThing t;
  t.dialogues.push_back({"bf", false, false, "beep bop"});
  t.dialogues.push_back({"Neighbor \"Ned\"", true, false, "Back\\slash,\ttab\nand \x01 caf\xC3\xA9"});
  EXPECT_EQ(t.ToJson(),
            "{\"dialogues\":[{\"character\":\"bf\",\"isRight\":false,\"altAnim\":false,\"sentece\":\"beep bop\"},"
            "{\"character\":\"Neighbor \\\"Ned\\\"\",\"isRight\":true,\"altAnim\":false,"
            "\"sentece\":\"Back\\\\slash,\\ttab\\nand \\u0001 caf\xC3\xA9\"}]}");
  EXPECT_EQ(DialogueThing{}.ToJson(), "{\"dialogues\":[]}");
  // What is written reads back the same.
  EXPECT_EQ(DialogueThing::FromJson(t.ToJson()).dialogues, t.dialogues);
  // Bytes that are not UTF-8 are written as U+FFFD rather than as a file no reader takes.
  DialogueThing bad;
  bad.dialogues.push_back({"bf", false, false, "a\xFF" "b"});
  EXPECT_EQ(DialogueThing::FromJson(bad.ToJson()).dialogues[0].sentece, "a\xEF\xBF\xBD" "b");
}

TEST(DialogueFile, WhatIsNotADialogueIsRefusedSayingWhere) {
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"", "not a dialogue"},
      {"{\"dialogues\": [", "not a dialogue"},
      {"{} {}", "not a dialogue"},
      {"[1, 2]", "must hold a JSON object"},
      {R"({"dialogues": {"character": "bf"}})", "must be a list of lines"},
      {R"({"dialogues": ["hello"]})", "Dialogue line 1 must be a JSON object"},
      {R"({"dialogues": [{}, {"isRight": "yes"}]})", "Dialogue line 2: \"isRight\" must be true or false"},
      {R"({"dialogues": [{"sentece": 42}]})", "\"sentece\" must be a string"},
      {std::string("{\"dialogues\": [{\"sentece\": \"a\0b\"}]}", 32), "a NUL byte at byte 29"},
      {R"({"dialogues": [{"sentece": "a\u0000b"}]})", "\"sentece\" holds a NUL character"},
      {std::string(200, '[') + std::string(200, ']'), "must hold a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    try {
      DialogueThing::FromJson(c.text);
      ADD_FAILURE() << "read without complaint";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
