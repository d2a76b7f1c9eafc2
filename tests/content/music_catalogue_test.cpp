// The stock song catalogue: the 31 songs of the 11 stages, each with its clips and charts.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "music_test_support.h"

namespace {

using namespace music_test;

// Loads the built catalogue afresh before each test and checks it against fixed tables, the recipe
// folder and the files on disk. The tests read the shared list in its stored order, which the
// stage and track checks rely on. A failed assertion in SetUp keeps the test body from running, so
// an empty catalogue is reported once per test with a hint to build the assets.
class MusicCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    songs = Catalogue();
    ASSERT_FALSE(songs.empty()) << "no " << (AssetDir() / "songs" / "catalogue.json")
                                << ": build the assets target first";
  }
  std::vector<CatalogueEntry> songs;
};

TEST_F(MusicCatalogue, StagesHaveTheirTrackCountsInOrder) {
  // Indexed by stage; the counts add up to 31. The song index runs on across stages without a
  // reset, so songs[0] is stage 0 track 0 and songs[1] is stage 1 track 0.
  const int expected[11] = {1, 3, 3, 3, 3, 4, 3, 3, 2, 3, 3};
  ASSERT_EQ(songs.size(), 31u);
  std::size_t i = 0;
  for (int stage = 0; stage < 11; ++stage)
    for (int track = 0; track < expected[stage]; ++track, ++i) {
      ASSERT_LT(i, songs.size());
      EXPECT_EQ(songs[i].stage, stage) << songs[i].title;
      EXPECT_EQ(songs[i].track, track) << songs[i].title;
      EXPECT_EQ(songs[i].week, stage) << songs[i].title;
    }
}

TEST_F(MusicCatalogue, TitlesAreUniqueAndSafeAsFolderNamesAndInTrackLists) {
  std::set<std::string> titles;
  for (const auto& s : songs) {
    EXPECT_TRUE(titles.insert(s.title).second) << "duplicate title " << s.title;
    EXPECT_FALSE(s.title.empty());
    // A week's track list joins titles with "." and the statistics live in a folder named
    // after the title.
    EXPECT_EQ(s.title.find_first_of("./\\:\""), std::string::npos) << s.title;
  }
}

TEST_F(MusicCatalogue, TitlesComeFromTheRecipes) {
  std::map<std::string, std::string> byFolder;
  for (const auto& e : fs::directory_iterator(RecipeDir() / "songs"))
    if (e.path().extension() == ".json") byFolder[e.path().stem().string()] = ReadJson(e.path()).at("title");
  // Equal sizes catch a recipe that has no song. A song without a recipe gets an empty string from
  // the map lookup below, which cannot equal its title.
  ASSERT_EQ(byFolder.size(), songs.size());
  for (const auto& s : songs) EXPECT_EQ(byFolder[s.folder], s.title);
}

TEST_F(MusicCatalogue, EveryStageHasItsOwnOpponentAndTheFirstStagesUseDad) {
  // Indexed by stage, so the order must match the stage numbers.
  const char* own[11] = {"coach", "neighbor", "lanternkeeper", "skater", "sailor", "glitch",
                         "gardener", "keeper", "yeti", "smith", "astronomer"};
  std::map<int, std::set<std::string>> cast;
  for (const auto& s : songs) {
    EXPECT_TRUE(s.player2 == "dad" || s.player2 == own[s.stage]) << s.title << " sung by " << s.player2;
    cast[s.stage].insert(s.player2);
  }
  EXPECT_TRUE(cast[0].count("dad"));
  EXPECT_TRUE(cast[1].count("dad"));
  // Starts at 1 because stage 0 may use its own opponent, "coach", but only "dad" is required
  // there.
  for (int stage = 1; stage < 11; ++stage) EXPECT_TRUE(cast[stage].count(own[stage])) << "stage " << stage;
}

TEST_F(MusicCatalogue, SongsLastOneToTwoMinutes) {
  for (const auto& s : songs) {
    EXPECT_GE(s.seconds, 60.0) << s.title;
    EXPECT_LE(s.seconds, 120.0) << s.title;
  }
}

TEST_F(MusicCatalogue, EveryTitleHasItsClipsAndChartsForAllDifficulties) {
  for (const auto& s : songs)
    for (const char* f : {"Inst.ogg", "Voices.ogg", "easy.json", "normal.json", "hard.json", "melody.json"}) {
      fs::path p = s.Dir() / f;
      ASSERT_TRUE(fs::exists(p)) << p;
      // Catches files that exist but are empty or nearly so; the contents are not decoded here.
      EXPECT_GT(fs::file_size(p), 100u) << p;
    }
}

TEST_F(MusicCatalogue, GeneratedTreeStaysUnderSixtyMegabytes) {
  std::uintmax_t total = 0;
  for (const char* dir : {"songs", "music", "sounds"})
    for (const auto& e : fs::recursive_directory_iterator(AssetDir() / dir))
      if (e.is_regular_file()) total += e.file_size();
  // The limit is 62,914,560 bytes, counted over these three folders and their subfolders only.
  EXPECT_LT(total, 60u * 1024 * 1024);
}

}  // namespace
