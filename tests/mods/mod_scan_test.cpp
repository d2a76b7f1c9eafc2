// The mod scan over the three mods roots: their order, folders in byte-wise order, a broken mod
// beside good ones, what it puts into the game (mods, catalogue songs and weeks, characters),
// and a rescan that keeps what the character editor registered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/testing/harness.h"
#include "mod_fixture.h"
#include "mods/mod_scan.h"
#include "scenes/game_statics.h"

namespace {

using namespace Gloamreel;
namespace fs = std::filesystem;

// Tests here write mod folders under BuiltIn(), Local() and Player(), run the scan, and then read
// what it left in statics: GlobalDataSfutt, SongCatalogue and ModScan. Those outlive a test, so
// GameStatics is reset both before and after it. The asset root and the current folder belong to
// the whole process too, and are saved here and put back.
class Scan : public ::testing::Test {
 protected:
  // The members, h among them, are built before this body runs, so h.dataDir() can be used here.
  // The old root has to be read before SetRoot replaces it, or the destructor would restore the
  // test's own path.
  Scan() {
    GameStatics::ResetAll();
    savedRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(h.dataDir() + "/assets");
    // The current folder's data/Mods is a root too: run from a folder of our own.
    savedCwd_ = fs::current_path();
    // Setting the current path to a folder that does not exist throws, so it is created first.
    fs::create_directories(h.dataDir() + "/cwd");
    fs::current_path(h.dataDir() + "/cwd");
    // One stock song, so the tests can tell what was there before a scan from what the scan added.
    SongCatalogue::SetGame(SongCatalogue::FromText(R"([{"title":"Stock","stage":0,"track":0}])"));
  }
  // The current folder and the root are put back while h still exists, as members are destroyed
  // after this body.
  ~Scan() override {
    fs::current_path(savedCwd_);
    engine::AssetPaths::SetRoot(savedRoot_);
    GameStatics::ResetAll();
  }
  std::string BuiltIn() const { return h.dataDir() + "/assets/mods"; }
  std::string Local() const { return h.dataDir() + "/cwd/data/Mods"; }
  std::string Player() const { return engine::Files::PersistentDataPath() + "/Mods"; }

  engine::testing::Harness h;

 private:
  std::string savedRoot_;
  fs::path savedCwd_;
};

TEST_F(Scan, TheThreeRootsAreScannedInOrderAndEachRootsFoldersByteWise) {
  EXPECT_EQ(ModScan::Roots(), (std::vector<std::string>{BuiltIn(), Local(), Player()}));
  // Written out of order, so a sorted result cannot come from the order of creation. "Alpha" and
  // "alpha" are two folders only on a case-sensitive file system.
  for (const char* name : {"beta", "Alpha", "alpha", "_under"}) mod_test::WriteMeta(Player() + "/" + name, name);
  mod_test::WriteMeta(Local() + "/zzz", "local");
  mod_test::WriteMeta(BuiltIn() + "/Example", "built in");
  // The same folder name in two roots is not merged: both are expected, the built-in one first.
  mod_test::WriteMeta(Player() + "/Example", "the player's own copy");
  fs::create_directories(Player() + "/no-meta");
  const std::vector<ScannedMod> found = ModScan::Scan(ModScan::Roots());
  std::vector<std::string> order;
  // The data folder's path is cut off, leaving for example "/Mods/beta", so the expected list does
  // not depend on where the test runs.
  for (const ScannedMod& m : found) order.push_back(m.root.substr(h.dataDir().size()) + "/" + m.folder);
  EXPECT_EQ(order, (std::vector<std::string>{"/assets/mods/Example", "/cwd/data/Mods/zzz", "/Mods/Alpha",
                                             "/Mods/Example", "/Mods/_under", "/Mods/alpha", "/Mods/beta",
                                             "/Mods/no-meta"}))
      << "upper case before '_' before lower case, as the bytes go";
  // The last entry is "no-meta": the player's root comes last and 'n' sorts after 'b'. Scan still
  // reports such a folder, but not as ok.
  EXPECT_FALSE(found.back().hasMeta);
  EXPECT_FALSE(found.back().ok());
}

TEST_F(Scan, ABrokenModIsLeftOutAndEveryOtherLoadsWithTheScanMarkedDone) {
  mod_test::WriteMeta(Player() + "/A Good", "Good");
  mod_test::WriteSong(Player() + "/A Good", "Good Song", mod_test::Chart("dad"), {"normal"});
  // Valid JSON with a number where the title's text belongs. The song written next is good in
  // itself, so its absence below shows that the whole folder is dropped.
  mod_test::WriteText(Player() + "/B Broken/meta.json", "{\"title\": 3}");
  mod_test::WriteSong(Player() + "/B Broken", "Hidden", mod_test::Chart("dad"), {"normal"});
  mod_test::WriteMeta(Player() + "/C Later", "Later");
  mod_test::WriteSimpleCharacter(Player() + "/C Later/Characters/moth", "moth");
  mod_test::WriteWeek(Player() + "/C Later", "w", "Later Week\nLater Song");
  mod_test::WriteSong(Player() + "/C Later", "Later Song", mod_test::Chart("moth"), {"normal"});

  ModScan::ScanAndInstall();
  EXPECT_TRUE(GlobalDataSfutt::hasLoadedMods);
  ASSERT_EQ(GlobalDataSfutt::mods.size(), 2u);
  EXPECT_EQ(GlobalDataSfutt::mods[0].data.title, "Good");
  EXPECT_EQ(GlobalDataSfutt::mods[1].data.title, "Later");
  EXPECT_EQ(ModScan::unreadable(), 1);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Mod \"B Broken\""));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "B Broken/meta.json"));

  // The songs and weeks join the catalogue after the stock ones; the broken mod's do not.
  const SongCatalogue& catalogue = SongCatalogue::Game();
  std::vector<std::string> titles;
  for (const CatalogueRow& row : catalogue.songs()) titles.push_back(row.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Stock", "Good Song", "Later Song"}));
  // "A Good" has a song but no week file, so the mods add a single week, at index 1.
  const std::vector<CatalogueWeek> weeks = catalogue.Weeks(1);
  ASSERT_EQ(weeks.size(), 2u);
  EXPECT_EQ(weeks[1].name, "Later Week");
  EXPECT_EQ(weeks[1].mod, "C Later");
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 1u);
  EXPECT_EQ(GlobalDataSfutt::customCharacters[0]->characterName, "moth");
  // A mod's song is found by its title from its mod's folder; the stock song by its own.
  EXPECT_EQ(catalogue.FindSong("Later Song", Player() + "/C Later")->mod, "C Later");
  // No song of that title is in the mod's folder, so the search falls back to the stock one.
  EXPECT_EQ(catalogue.FindSong("Stock", Player() + "/C Later")->title, "Stock");
}

TEST_F(Scan, ARescanReplacesTheModsPartAndKeepsTheEditorsCharacters) {
  mod_test::WriteMeta(Player() + "/First", "First");
  mod_test::WriteSimpleCharacter(Player() + "/First/Characters/one", "one");
  mod_test::WriteSong(Player() + "/First", "One Song", mod_test::Chart("one"), {"normal"});
  ModScan::ScanAndInstall();
  auto fromEditor = std::make_shared<VantryCharacter>();
  fromEditor->characterName = "registered in the editor";
  // Added behind the scan's own "one", so the rescan has to tell its own entries from this one.
  GlobalDataSfutt::customCharacters.push_back(fromEditor);

  fs::remove_all(Player() + "/First");
  mod_test::WriteMeta(Player() + "/Second", "Second");
  mod_test::WriteSimpleCharacter(Player() + "/Second/Characters/two", "two");
  mod_test::WriteSong(Player() + "/Second", "Two Song", mod_test::Chart("two"), {"normal"});
  ModScan::ScanAndInstall();
  ASSERT_EQ(GlobalDataSfutt::mods.size(), 1u);
  EXPECT_EQ(GlobalDataSfutt::mods[0].data.title, "Second");
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 2u);
  EXPECT_EQ(GlobalDataSfutt::customCharacters[0]->characterName, "two");
  // Compares pointers: the very same object must survive, now behind the newly scanned "two".
  EXPECT_EQ(GlobalDataSfutt::customCharacters[1], fromEditor);
  EXPECT_FALSE(SongCatalogue::Game().Find("One Song"));
  EXPECT_TRUE(SongCatalogue::Game().Find("Two Song"));
  EXPECT_TRUE(SongCatalogue::Game().Find("Stock"));
}

}  // namespace
