// A custom character loaded from its folder: frames cut from the one sheet in sheet order,
// grouped into the five animations by the record's frame names, two icons, and every way a
// folder can be broken; and the sheet decoded only when the character first plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/mod_images.h"
#include "core/vantry_character.h"
#include "engine/testing/harness.h"
#include "tests/mods/mod_fixture.h"

namespace {

using Gloamreel::VantryCharacter;
using mod_test::Frame;
using mod_test::Record;
using mod_test::Row;
using Frames = VantryCharacter::Frames;

class CharacterFolder : public ::testing::Test {
 protected:
  std::string Folder() const { return h.dataDir() + "/Characters/moth"; }
  // Loads the folder; the error's text when it throws.
  std::string LoadError(const Gloamreel::ExportableVantryCharacter& record, Frames frames = Frames::Now) {
    try {
      character.LoadAnimations(record, Folder(), frames);
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<engine::Sprite>>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames) out.push_back(f ? f->name() : "-");
    return out;
  }

  engine::testing::Harness h;
  VantryCharacter character;
};

TEST_F(CharacterFolder, FramesFollowTheSheetOrderOncePerListing) {
  // The record lists a2 before a0 and a1 twice: the animations keep the sheet's order.
  mod_test::WriteCharacter(Folder(), Record("moth", {{"a2", "a0"}, {"a1", "a1"}, {}, {"b0"}, {"nowhere"}}),
                           Row({"a0", "a1", "a2", "b0", "unused0"}));
  ASSERT_EQ(LoadError(Record("moth", {{"a2", "a0"}, {"a1", "a1"}, {}, {"b0"}, {"nowhere"}})), "");
  EXPECT_EQ(character.characterName, "moth");
  EXPECT_EQ(character.xmlPath, "/made/by/a/test/character.xml");
  EXPECT_EQ(Names(character.animations["idle"]), (std::vector<std::string>{"a0", "a2"}));
  EXPECT_EQ(Names(character.animations["Sing Left"]), (std::vector<std::string>{"a1", "a1"}));
  EXPECT_TRUE(character.animations["Sing Down"].empty());
  EXPECT_EQ(Names(character.animations["Sing Up"]), (std::vector<std::string>{"b0"}));
  EXPECT_TRUE(character.animations["Sing Right"].empty());
  EXPECT_EQ(character.animations.size(), 5u);
  // All frames are cut from one shared picture.
  EXPECT_EQ(character.animations["idle"][0]->texture(), character.animations["Sing Up"][0]->texture());
  ASSERT_TRUE(character.icons[0] && character.icons[1]);
  EXPECT_EQ(character.icons[0]->pivot(), (engine::Vector2{0, 0})) << "icons: the whole picture, from its corner";
  EXPECT_EQ(character.icons[0]->rect().width, 6);
}

TEST_F(CharacterFolder, AFrameIsCutUprightFromItsRectangleWithItsPivotAtTheBottomMiddle) {
  // A frame at (10, 20), 30 by 40, in a 100 by 200 sheet: columns 10 to 39, rows 20 to 59 from
  // the top; in the texture's bottom-up rows that is 140 up to 180.
  const auto record = Record("moth", {{"f0"}});
  mod_test::WriteCharacter(Folder(), record, {Frame{"f0", 10, 20, 30, 40}}, 100, 200);
  ASSERT_EQ(LoadError(record), "");
  const auto& f = character.animations["idle"].at(0);
  EXPECT_EQ(f->rect().x, 10);
  EXPECT_EQ(f->rect().y, 140);
  EXPECT_EQ(f->rect().width, 30);
  EXPECT_EQ(f->rect().height, 40);
  EXPECT_EQ(f->pivot(), (engine::Vector2{0.5f, 0}));
  EXPECT_EQ(f->pixelsPerUnit(), 100);
  // The sprite shows those pixels: its top-left pixel is column 10, row 20 of the picture.
  const auto& px = f->texture()->pixels();
  const std::size_t topLeft = (std::size_t(20) * 100 + 10) * 4;
  EXPECT_EQ(px[topLeft], 10);
  EXPECT_EQ(px[topLeft + 1], 20);
}

TEST_F(CharacterFolder, EveryBrokenFolderIsRefusedNamingTheFileAtFault) {
  const auto record = Record("moth", {{"a0"}, {"a0"}, {"a0"}, {"a0"}, {"a0"}});
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
    const char* reason;
  };
  using mod_test::WriteText;
  const Case cases[] = {
      {"no sheet description", [](const std::string& f) { std::filesystem::remove(f + "/character.xml"); },
       "character.xml\" cannot be read"},
      {"no TextureAtlas", [](const std::string& f) { WriteText(f + "/character.xml", "<Atlas/>"); }, "cannot be read"},
      {"no sheet image", [](const std::string& f) { std::filesystem::remove(f + "/sheet.png"); }, "sheet.png\" is missing"},
      {"an image outside", [](const std::string& f) { WriteText(f + "/character.xml", mod_test::SheetXml("../x.png", Row({"a0"}))); },
       "lies outside"},
      {"an absolute image", [](const std::string& f) { WriteText(f + "/character.xml", mod_test::SheetXml("/etc/passwd", Row({"a0"}))); },
       "must be relative"},
      {"no imagePath", [](const std::string& f) { WriteText(f + "/character.xml", "<TextureAtlas><SubTexture name=\"a0\"/></TextureAtlas>"); },
       "names no sheet image"},
      {"not a picture", [](const std::string& f) { WriteText(f + "/sheet.png", "GIF89a"); }, "is not a PNG or JPEG"},
      {"a frame outside", [](const std::string& f) { WriteText(f + "/character.xml", mod_test::SheetXml("sheet.png", {Frame{"a0", 62, 0, 4, 4}})); },
       "frame \"a0\" lies outside the 64 by 8 image"},
      {"no icon", [](const std::string& f) { std::filesystem::remove(f + "/icon.png"); }, "icon.png\" is missing"},
      {"no losing icon", [](const std::string& f) { std::filesystem::remove(f + "/icon-ded.png"); }, "icon-ded.png\" is missing"},
      {"a huge picture", [](const std::string& f) { mod_test::WritePng(f + "/sheet.png", 8193, 1); }, "at most 8192 a side"},
  };
  for (const Case& c : cases) {
    mod_test::WriteCharacter(Folder(), record, Row({"a0"}));
    c.spoil(Folder());
    const std::string error = LoadError(record, Frames::WhenFirstUsed);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Exception importing xml file: "));

  // A record without one of the five animations, while the sheet has frames.
  mod_test::WriteCharacter(Folder(), record, Row({"a0"}));
  auto partial = record;
  partial.animations.pop_back();
  EXPECT_NE(LoadError(partial).find("no animation \"Sing Right\""), std::string::npos);
}

TEST_F(CharacterFolder, SheetsWithTooManyFramesAreRefused) {
  std::vector<Frame> frames(Gloamreel::ModImages::kMaxFrames + 1, Frame{"a0", 0, 0, 1, 1});
  const auto record = Record("moth", {{"a0"}, {}, {}, {}, {}});
  mod_test::WriteCharacter(Folder(), record, frames);
  EXPECT_NE(LoadError(record).find("at most 4096"), std::string::npos);
}

TEST_F(CharacterFolder, WhenFirstUsedTheSheetIsDecodedOnDemandAndABadOneIsReportedThen) {
  const auto record = Record("moth", {{"a0", "a1"}, {"a1"}});
  mod_test::WriteCharacter(Folder(), record, Row({"a0", "a1"}));
  ASSERT_EQ(LoadError(record, Frames::WhenFirstUsed), "");
  EXPECT_TRUE(character.framesPending());
  EXPECT_TRUE(character.animations.empty());
  EXPECT_TRUE(character.icons[0]) << "the icons are read at once";
  ASSERT_TRUE(character.LoadFrames());
  EXPECT_FALSE(character.framesPending());
  EXPECT_EQ(Names(character.animations["idle"]), (std::vector<std::string>{"a0", "a1"}));

  // The picture changed after the scan: its header still reads, the picture does not.
  VantryCharacter later;
  later.LoadAnimations(record, Folder(), Frames::WhenFirstUsed);
  auto bytes = mod_test::fs::file_size(Folder() + "/sheet.png");
  mod_test::fs::resize_file(Folder() + "/sheet.png", 40);
  EXPECT_FALSE(later.LoadFrames());
  EXPECT_FALSE(later.LoadFrames()) << "and stays failed";
  EXPECT_TRUE(later.animations.empty());
  EXPECT_EQ(h.CountLog("The sprite sheet of the character \"moth\" cannot be used"), 1);
  (void)bytes;
}

}  // namespace
