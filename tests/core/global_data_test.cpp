// Shared game state and the file helpers.
#include <gtest/gtest.h>

#include "core/global_data_sfutt.h"
#include "core/player_stat.h"
#include "core/stats_file.h"
#include "core/texture_atlas_xml.h"
#include "engine/io/files.h"
#include "engine/testing/harness.h"
#include "core/core_statics.h"

using namespace Gloamreel;
using engine::Files;
using engine::LogLevel;

namespace {
// CoreStatics::ResetAll runs before and after each test because the tests assign static members
// such as GlobalDataSfutt::songNameToLoad, and a leftover value would change what the next test in
// the process sees.
class Global : public ::testing::Test {
 protected:
  void SetUp() override { CoreStatics::ResetAll(); }
  void TearDown() override { CoreStatics::ResetAll(); }
  // As a member, the harness is built before SetUp and destroyed after TearDown, so both resets
  // run while it is alive.
  engine::testing::Harness h;
};
}  // namespace

TEST_F(Global, InitialValues) {
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "DefaultSusName");
  EXPECT_EQ(GlobalDataSfutt::selectedDifficulty, Diffuculty::Easy);
  EXPECT_EQ(GlobalDataSfutt::stages.size(), 11u);
  EXPECT_EQ(GlobalDataSfutt::songPath, Files::CurrentDirectory() + "/data/Songs/");
  // Pins the enumerator's number, so inserting or reordering difficulties before Hard fails here.
  EXPECT_EQ(int(Diffuculty::Hard), 2);
}

TEST_F(Global, GetFilePathBothWays) {
  // A non-empty song name wins: the argument is ignored and no extension is added.
  GlobalDataSfutt::songNameToLoad = "Lantern Waltz";
  EXPECT_EQ(GlobalDataSfutt::GetFilePath("ignored"), Files::PersistentDataPath() + "/Lantern Waltz");
  // With an empty name the argument is used and ".json" is appended, so "lanes" becomes
  // lanes.json.
  GlobalDataSfutt::songNameToLoad = "";
  EXPECT_EQ(GlobalDataSfutt::GetFilePath("lanes"), Files::PersistentDataPath() + "/lanes.json");
}

TEST_F(Global, ReadShitLogsWhatItFinds) {
  // The initial name is "DefaultSusName", which has to be cleared for the argument to choose the
  // file.
  GlobalDataSfutt::songNameToLoad = "";
  // A missing file comes back as an empty string plus an error in the log, not as an exception.
  EXPECT_EQ(GlobalDataSfutt::ReadShit("nothing"), "");
  EXPECT_TRUE(h.LogContains("trying to find shit at " + Files::PersistentDataPath() + "/nothing.json"));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "Shit not found, u sure it even exists?"));
  Files::WriteAtomic(Files::PersistentDataPath() + "/lanes.json", std::string("{\"a\":1}"));
  EXPECT_EQ(GlobalDataSfutt::ReadShit("lanes"), "{\"a\":1}");
  EXPECT_TRUE(h.LogContains("Loaded shit succesfully, the extracted json is {\"a\":1}"));
}

TEST_F(Global, ImportXmlReadsAtlasesAndLogsFailures) {
  std::string dir = h.dataDir();
  // The sample has a negative number, missing frame attributes, an unknown attribute and an
  // unknown element. The unknown parts must neither fail the import nor add a frame, hence two
  // frames below.
  Files::WriteAtomic(dir + "/ok.xml", std::string(R"(<?xml version="1.0"?>
<TextureAtlas imagePath="sheet.png">
  <SubTexture name="idle0000" x="10" y="20" width="30" height="40" frameX="-2"/>
  <SubTexture name="idle0001" x="40" y="20" width="30" height="40" unknown="x"/>
  <Other/>
</TextureAtlas>)"));
  auto atlas = GlobalDataSfutt::ImportXml<TextureAtlasXml>(dir + "/ok.xml");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->imagePath, "sheet.png");
  ASSERT_EQ(atlas->frame.size(), 2u);
  EXPECT_EQ(atlas->frame[0].name, "idle0000");
  EXPECT_EQ(atlas->frame[0].frameX, -2);
  EXPECT_EQ(atlas->frame[1].frameWidth, 0) << "absent numbers read as 0";

  // The text in says must occur in the log after that file is imported.
  struct Bad { const char* name; const char* text; const char* says; };
  const Bad bad[] = {
      {"root.xml", "<Atlas imagePath=\"a.png\"/>", "not <TextureAtlas>"},
      {"num.xml", "<TextureAtlas><SubTexture x=\"ten\"/></TextureAtlas>", "\"x\""},
      {"broken.xml", "<TextureAtlas><SubTexture", "could not read"},
  };
  for (auto& b : bad) {
    Files::WriteAtomic(dir + "/" + b.name, std::string(b.text));
    EXPECT_FALSE(GlobalDataSfutt::ImportXml<TextureAtlasXml>(dir + "/" + b.name)) << b.name;
    // The log is not cleared between rounds, so this shared prefix may come from an earlier file;
    // the check of says below ties the message to this one.
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "Exception importing xml file: ")) << b.name;
    EXPECT_TRUE(h.LogContains(b.says)) << b.name;
  }
  EXPECT_FALSE(GlobalDataSfutt::ImportXml<TextureAtlasXml>(dir + "/missing.xml"));
}

TEST_F(Global, LoadFileReadsRecordsAndReportsMissingOnes) {
  EXPECT_FALSE(GlobalDataSfutt::LoadFile<PlayerStat>(""));
  EXPECT_FALSE(GlobalDataSfutt::LoadFile<PlayerStat>("   "));
  // Blank paths return nothing and log nothing. This check has to stay ahead of the next load,
  // which does log "File not found".
  EXPECT_FALSE(h.LogContains("File not found"));
  EXPECT_FALSE(GlobalDataSfutt::LoadFile<PlayerStat>(h.dataDir() + "/none.dat"));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "File not found"));
  PlayerStat s;
  s.currentScore = 1234;
  SaveStatsFile("Song A", s);
  auto back = GlobalDataSfutt::LoadFile<PlayerStat>(StatsFilePath("Song A"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->currentScore, 1234);
  // Another record's file does not pass for this one.
  Files::WriteAtomic(h.dataDir() + "/char.dat", EncodeCharacterFile(ExportableVantryCharacter{}));
  // A file that exists but cannot be decoded as the record throws, while a missing one gives an
  // empty result, so callers have two outcomes to handle.
  EXPECT_THROW(GlobalDataSfutt::LoadFile<PlayerStat>(h.dataDir() + "/char.dat"), std::exception);
  Files::WriteAtomic(h.dataDir() + "/junk.dat", std::string("not a stream"));
  EXPECT_THROW(GlobalDataSfutt::LoadFile<PlayerStat>(h.dataDir() + "/junk.dat"), std::exception);
}

TEST_F(Global, ASecondPlayReplacesTheStatistics) {
  PlayerStat first;
  first.hitNotes = 90;
  first.missedHits = 3;
  first.highestSickCombo = 40;
  SaveStatsFile("Harbor Lights", first);
  PlayerStat second;
  second.hitNotes = 10;
  SaveStatsFile("Harbor Lights", second);
  // The second record leaves missedHits and highestSickCombo at zero, so equality shows that the
  // file was replaced: neither the 3 misses nor the combo of 40 is merged in.
  EXPECT_EQ(ReadStatsFile(StatsFilePath("Harbor Lights")), second);
  EXPECT_EQ(StatsFilePath("Harbor Lights"), Files::PersistentDataPath() + "/songdata/Harbor Lights/stats.dat");
  // The title becomes a folder name under songdata, so a title that climbs out of it or is empty
  // is refused with an exception instead of being rewritten.
  EXPECT_THROW(SaveStatsFile("../escape", second), std::runtime_error);
  EXPECT_THROW(SaveStatsFile("", second), std::runtime_error);
}
