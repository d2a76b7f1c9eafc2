// The text formats of a mod folder: meta.json (keys in any case), weekData.txt (every line
// ending), and the stage file stage.json, read and written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level.h"
#include "core/mod.h"

using Gloamreel::ExportableLevelObject;
using Gloamreel::Level;
using Gloamreel::ModData;
using Gloamreel::WeekStuff;

namespace {

TEST(MetaJson, KeysMatchInAnyCaseUnknownOnesAreIgnoredAndAbsentOnesStayUnset) {
  // Title, DESCRIPTION and NAME differ from the field names only in case and must still match;
  // "extra" holds a list and is skipped.
  const ModData d = ModData::FromJson(
      R"({"Title":"Night Market","DESCRIPTION":"Lanterns.","mod_VERSION":"1.2","extra":[1,2],)"
      R"("contributors":[{"NAME":"Ada","role":"art"},{"name":"Bo"}]})");
  EXPECT_EQ(d.title, "Night Market");
  EXPECT_EQ(d.description, "Lanterns.");
  EXPECT_EQ(d.mod_version, "1.2");
  // An absent key leaves the optional unset, which is different from holding an empty string.
  EXPECT_FALSE(d.homepage);
  ASSERT_TRUE(d.contributors);
  ASSERT_EQ(d.contributors->size(), 2u);
  EXPECT_EQ((*d.contributors)[0].name, "Ada");
  EXPECT_EQ((*d.contributors)[0].role, "art");
  EXPECT_FALSE((*d.contributors)[1].role);
  EXPECT_EQ(ModData::FromJson("{}"), ModData{});
  // A null value counts as absent and passes the check that a title must be a string.
  EXPECT_EQ(ModData::FromJson(R"({"title":null})"), ModData{});
}

TEST(MetaJson, WhatIsNotTheRecordIsRefusedWithTheReason) {
  struct Case {
    // A fragment that must occur in the exception's text.
    std::string text;
    const char* reason;
  };
  // Contributors are counted from one in messages, so the only entry of ["x"] is contributor 1.
  // The NUL cases are joined from pieces because a plain literal converted to std::string ends at
  // its first zero byte; the first of them would then look like a complete, valid record.
  const Case cases[] = {
      {"", "parse error"},
      {"{\"title\":", "parse error"},
      {"[1]", "one JSON object"},
      {R"({"title":5})", "\"title\" must be a string"},
      {R"({"contributors":{"name":"x"}})", "must be a list"},
      {R"({"contributors":["x"]})", "contributor 1"},
      {std::string("{\"title\":\"a\"}") + '\0' + "{\"title\":5}", "NUL byte"},
      {std::string("{\"title\":\"a") + '\0' + "b\"}", "NUL byte"},
  };
  for (const Case& c : cases) {
    try {
      ModData::FromJson(c.text);
      // Reached only when FromJson returned, which for these texts is itself the failure.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(WeekFile, EveryLineEndingEndsALineAndABreakAtTheEndAddsNone) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // "\r\n" is one line break, but "\n\r" is two: in "Lanterns\n\r" the "\n" ends the name and the
  // "\r" ends an empty second line. A break in the middle keeps the empty line it makes, while one
  // at the very end adds nothing, so "\n" alone is a single empty line.
  const Case cases[] = {
      {"Lanterns\nOne\nTwo\nThree", {"Lanterns", "One", "Two", "Three"}},
      {"Lanterns\nOne\nTwo\nThree\n", {"Lanterns", "One", "Two", "Three"}},
      {"Lanterns\r\nOne\r\nTwo\r\n", {"Lanterns", "One", "Two"}},
      {"Lanterns\rOne\rTwo", {"Lanterns", "One", "Two"}},
      {"Lanterns\r\nOne\nTwo\rThree\r", {"Lanterns", "One", "Two", "Three"}},
      {"Lanterns\n\nOne", {"Lanterns", "", "One"}},
      {"Lanterns\n\r", {"Lanterns", ""}},
      {"Only a name", {"Only a name"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(WeekStuff::ReadLines(c.text), c.lines) << c.text;
  // Empty text has no line at all and is refused, whereas "\n" above gives one empty line.
  EXPECT_THROW(WeekStuff::ReadLines(""), std::runtime_error);
}

TEST(StageFile, ReadsKeysInAnyCaseWithTheDefaultsOfANewStage) {
  // The keys mix upper and lower case, even inside the vectors. The second object gives only its
  // image name, so each of its other fields shows its default.
  const Level l = Level::FromJson(
      R"({"LEVELNAME":"Mine","stagepath":"/x","levelObjects":[)"
      R"({"_Position":{"X":1.5,"y":-2},"_scale":{"x":1,"y":1},"Layer":3,"defid":1,"hasanimation":true,"imagename":"bg.png"},)"
      R"({"imageName":"plain.png"}],)"
      R"("bfPos":{"x":4,"y":-3},"enemyCamPos":{"x":-1,"y":0.25},"unknown":{"nested":[1]}})");
  EXPECT_EQ(l.levelName, "Mine");
  EXPECT_EQ(l.stagePath, "/x");
  ASSERT_TRUE(l.levelObjects);
  ASSERT_EQ(l.levelObjects->size(), 2u);
  const ExportableLevelObject& a = (*l.levelObjects)[0];
  EXPECT_EQ(a._position, (Gloamreel::SerializableVector2{1.5f, -2.f}));
  EXPECT_EQ(a._scale, (Gloamreel::SerializableVector2{1, 1}));
  EXPECT_EQ(a.layer, 3);
  EXPECT_EQ(a.defID, 1);
  EXPECT_TRUE(a.hasAnimation);
  EXPECT_EQ(a.imageName, "bg.png");
  // An entry without "_scale" has scale (0, 0): it is built, and is not visible.
  EXPECT_EQ((*l.levelObjects)[1], (ExportableLevelObject{{}, {0, 0}, 0, 0, false, "plain.png"}));
  EXPECT_EQ(l.bfPos, (Gloamreel::SerializableVector2{4, -3}));
  EXPECT_EQ(l.enemyCamPos, (Gloamreel::SerializableVector2{-1, 0.25f}));
  // A position that the file does not mention stays at (0, 0).
  EXPECT_EQ(l.gfPos, (Gloamreel::SerializableVector2{}));

  // An empty object is a valid stage and shows the defaults, among them a list of objects that is
  // unset and not merely empty.
  const Level empty = Level::FromJson("{}");
  EXPECT_EQ(empty.levelName, "Sus Stage");
  EXPECT_EQ(empty.stagePath, "");
  EXPECT_FALSE(empty.levelObjects) << "a stage file without levelObjects builds no objects";
}

TEST(StageFile, ABrokenObjectIsLeftOutAndABrokenFileRefused) {
  // Receives one message for each object left out. The argument is optional, as the other calls
  // here go without it.
  std::vector<std::string> skipped;
  const Level l = Level::FromJson(
      R"({"levelObjects":[{"imageName":"a.png"},{"layer":"front"},7,{"_scale":{"x":1e300,"y":1}},{"defID":2.5},)"
      R"({"imageName":"b.png"}]})",
      &skipped);
  ASSERT_TRUE(l.levelObjects);
  // Of the six entries only the first and the last are usable. The kept ones close up, so b.png
  // moves from sixth place in the file to index 1.
  ASSERT_EQ(l.levelObjects->size(), 2u);
  EXPECT_EQ((*l.levelObjects)[1].imageName, "b.png");
  ASSERT_EQ(skipped.size(), 4u);
  // Messages count objects from one by their place in the file, not among those kept, so the four
  // skipped entries are 2, 3, 4 and 5.
  EXPECT_NE(skipped[0].find("object 2: \"layer\" must be a whole number"), std::string::npos) << skipped[0];
  EXPECT_NE(skipped[1].find("object 3 is not an object"), std::string::npos) << skipped[1];
  EXPECT_NE(skipped[2].find("beyond single precision"), std::string::npos) << skipped[2];
  EXPECT_NE(skipped[3].find("object 5"), std::string::npos) << skipped[3];

  // Faults outside the single objects refuse the whole file: a root that is no object, a position
  // given as a list, an object list of the wrong type, a name that is a number, and a NUL after
  // otherwise complete text.
  for (const std::string& bad : {std::string("[]"), std::string(R"({"bfPos":[1,2]})"), std::string(R"({"levelObjects":{}})"),
                                 std::string(R"({"levelName":3})"), std::string("{\"levelName\":\"a\"}") + '\0'})
    EXPECT_THROW(Level::FromJson(bad), std::runtime_error) << bad;
}

TEST(StageFile, IsWrittenInFieldOrderOnOneLineAndReadsBackTheSame) {
  Level l;
  l.levelName = "Market \"Square\"";
  // The two objects differ in each field, and the second has no image name, to show how an unset
  // name is written.
  l.levelObjects = std::vector<ExportableLevelObject>{{{0.1f, -2}, {1, 1.5f}, -5, 1, true, "lamp.png"},
                                                      {{3, 0}, {2, 2}, 7, 0, false, std::nullopt}};
  l.bfPos = {4.25f, -3};
  l.enemyCamPos = {-1, 0};
  // The whole text is compared, so key order, spacing and number format are all fixed: 0.1f is
  // written as 0.1, whole floats have no point, and the quotes in the name are escaped.
  EXPECT_EQ(l.ToJson(),
            R"({"levelName":"Market \"Square\"","stagePath":"","levelObjects":[)"
            R"({"_position":{"x":0.1,"y":-2},"_scale":{"x":1,"y":1.5},"layer":-5,"defID":1,"hasAnimation":true,"imageName":"lamp.png"},)"
            R"({"_position":{"x":3,"y":0},"_scale":{"x":2,"y":2},"layer":7,"defID":0,"hasAnimation":false,"imageName":""}],)"
            R"("bfPos":{"x":4.25,"y":-3},"gfPos":{"x":0,"y":0},"enemyPos":{"x":0,"y":0},"enemyCamPos":{"x":-1,"y":0},)"
            R"("bfCamPos":{"x":0,"y":0}})");
  // Read back before the expected record is adjusted below, since writing turns the unset image
  // name into an empty string.
  Level back = Level::FromJson(l.ToJson());
  (*l.levelObjects)[1].imageName = "";  // an absent name is written as ""
  EXPECT_EQ(back, l);
  // Dividing by zero gives infinity, which JSON has no number for, so the writer throws and
  // produces no text.
  l.bfPos.x = 1.f / 0.f;
  EXPECT_THROW(l.ToJson(), std::invalid_argument);
}

TEST(StageFile, AnAnimatedObjectsSheetIsItsImageWithTheLastExtensionReplaced) {
  EXPECT_EQ(ExportableLevelObject::SheetXmlName("bg.png"), "bg.xml");
  // Only the part after the last dot is replaced, so ".anim" stays. A name with no dot gets the
  // extension appended, and the case of the old one does not matter.
  EXPECT_EQ(ExportableLevelObject::SheetXmlName("tree.anim.png"), "tree.anim.xml");
  EXPECT_EQ(ExportableLevelObject::SheetXmlName("noextension"), "noextension.xml");
  EXPECT_EQ(ExportableLevelObject::SheetXmlName("Lamp.PNG"), "Lamp.xml");
}

}  // namespace
