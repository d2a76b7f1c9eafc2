// The one song catalogue: its reader, each song's files, the stage lists and story weeks it
// gives, songs and weeks added by mods, and the game's catalogue read from the content.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/testing/harness.h"

using Gloamreel::CatalogueRow;
using Gloamreel::CatalogueWeek;
using Gloamreel::Diffuculty;
using Gloamreel::ParseCatalogueRows;
using Gloamreel::SongCatalogue;

namespace {

// Reduces each week to its song titles, so one comparison checks the order of weeks and of songs
// together. A week without songs stays as an empty list, so a stock week's position in the result
// is still its number.
std::vector<std::vector<std::string>> Tracks(const std::vector<CatalogueWeek>& weeks) {
  std::vector<std::vector<std::string>> out;
  for (const CatalogueWeek& w : weeks) out.push_back(w.tracks);
  return out;
}

}  // namespace

TEST(SongCatalogue, ReadsBothShapesAndKeepsWhatEachRowHas) {
  // The same row is given once as a bare array and once under "songs", and both must pass
  // identical checks.
  for (const char* text : {R"([{"title":"A","stage":1,"track":2,"bpm":104.5,"player2":"dad"}])",
                           R"({"songs":[{"title":"A","stage":1,"track":2,"bpm":104.5,"player2":"dad"}]})"}) {
    auto rows = ParseCatalogueRows(text);
    ASSERT_EQ(rows.size(), 1u) << text;
    const CatalogueRow& r = rows[0];
    EXPECT_EQ(r.title, "A");
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.track, 2);
    // A field the row lacks reads as empty, not as zero, so a missing week can be told apart from
    // week 0.
    EXPECT_FALSE(r.week);
    EXPECT_EQ(r.bpm, 104.5);
    EXPECT_EQ(r.player2, "dad");
    EXPECT_FALSE(r.folder);
    // Require hands back the value of a field that is present. For an absent one it throws,
    // building the message from the row's title and the name passed in, which is why the caller
    // repeats the field's name as text.
    EXPECT_EQ(r.Require(r.stage, "stage"), 1);
    try {
      r.Require(r.week, "week");
      ADD_FAILURE() << "a missing field must be named";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "song \"A\" has no \"week\"");
    }
  }
}

TEST(SongCatalogue, BadCataloguesNameTheProblem) {
  struct Case { const char* text; const char* says; };
  // A row is named by its position until it has a title, then by the title. The path rules differ:
  // a folder must be one plain name, so even "a/b" is refused, while a cutscene may lie in a
  // subfolder but not leave the asset folder. "video/../../x.webm" goes down one level and up two,
  // ending above it.
  const Case cases[] = {
      {"{oops", "not JSON"},
      {R"({"tracks":[]})", "no \"songs\" list"},
      {R"({"songs":3})", "not a list"},
      {R"([1])", "song 0 is not an object"},
      {R"([{"stage":0}])", "song 0 has no \"title\""},
      {R"([{"title":"T","stage":"zero"}])", "song \"T\": \"stage\" has the wrong type"},
      {R"([{"title":"T","track":1.5}])", "\"track\" has the wrong type"},
      {R"([{"title":"T","folder":7}])", "\"folder\" has the wrong type"},
      {R"([{"title":"T","stage":-1,"track":0}])", "song \"T\" has a stage or track out of range"},
      {R"([{"title":"T","stage":0,"track":10000000}])", "has a stage or track out of range"},
      {R"([{"title":"Sly","folder":"../../etc"}])", "song \"Sly\" has no usable folder name"},
      {R"([{"title":"Sly","folder":"a/b"}])", "has no usable folder name"},
      {R"([{"title":"Sly","cutscene":"/etc/passwd"}])", "has a cutscene outside the asset folder"},
      {R"([{"title":"Sly","cutscene":"video/../../x.webm"}])", "has a cutscene outside the asset folder"},
  };
  for (const Case& c : cases) {
    try {
      // The rows are thrown away because only the exception counts; reaching the next line means
      // the bad text was accepted.
      ParseCatalogueRows(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(SongCatalogue, EachStockSongKnowsWhereItsFilesLie) {
  // The second argument is the asset root. Each path is that root, then "songs", then the row's
  // folder, while the cutscene hangs directly under the root.
  const auto rows = ParseCatalogueRows(
      R"([{"title":"A","stage":1,"track":0,"folder":"porch-light","cutscene":"video/arrival.webm"},
          {"title":"B","stage":1,"track":1}])",
      "/assets");
  ASSERT_EQ(rows.size(), 2u);
  const Gloamreel::SongFiles& a = rows[0].files;
  EXPECT_EQ(a.folder, "/assets/songs/porch-light");
  EXPECT_EQ(a.inst, "/assets/songs/porch-light/Inst.ogg");
  EXPECT_EQ(a.voices, "/assets/songs/porch-light/Voices.ogg");
  EXPECT_EQ(a.chart(Diffuculty::Easy), "/assets/songs/porch-light/easy.json");
  EXPECT_EQ(a.chart(Diffuculty::Normal), "/assets/songs/porch-light/normal.json");
  EXPECT_EQ(a.chart(Diffuculty::Hard), "/assets/songs/porch-light/hard.json");
  EXPECT_EQ(a.cutscene, "/assets/video/arrival.webm");
  const Gloamreel::SongFiles& b = rows[1].files;  // no folder, no cutscene: no files
  EXPECT_EQ(b.folder, "");
  EXPECT_EQ(b.inst, "");
  EXPECT_EQ(b.cutscene, "");
  // Without an asset root the files are named relative to it.
  EXPECT_EQ(ParseCatalogueRows(R"([{"title":"A","folder":"x"}])")[0].files.inst, "songs/x/Inst.ogg");
}

// What story mode reads: a week's songs in track order, each stage its own week when the
// catalogue names no weeks, weeks outside the list left out.
TEST(SongCatalogue, StoryWeeksListTheirSongsInTrackOrder) {
  struct Case {
    const char* json;
    std::vector<std::vector<std::string>> expected;
  };
  // Three weeks are asked for, so each answer has exactly three lists. The first case gives track
  // 1 before track 0 and must come back as a, b in the middle list. The second names no week, so
  // stage 2 puts x in the last list. In the third, 7 and -1 fall outside 0 to 2 and all lists stay
  // empty.
  const Case cases[] = {
      {R"([{"title":"b","week":1,"track":1},{"title":"a","week":1,"track":0}])", {{}, {"a", "b"}, {}}},
      {R"({"songs":[{"title":"x","stage":2,"track":0}]})", {{}, {}, {"x"}}},
      {R"({"songs":[{"title":"far","week":7,"track":0},{"title":"neg","week":-1,"track":0}]})", {{}, {}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tracks(SongCatalogue::FromText(c.json).Weeks(3)), c.expected) << c.json;
  // The freeplay rows' icons: the opponent of each title that names one.
  const SongCatalogue withOpponents =
      SongCatalogue::FromText(R"([{"title":"a","week":0,"track":0,"player2":"dad"},{"title":"b","week":0,"track":1}])");
  // Stops the test here if either title is not found, since the lines below dereference both
  // pointers.
  ASSERT_TRUE(withOpponents.Find("a") && withOpponents.Find("b"));
  EXPECT_EQ(withOpponents.Find("a")->player2, "dad");
  EXPECT_FALSE(withOpponents.Find("b")->player2);
  EXPECT_EQ(withOpponents.Find("A"), nullptr) << "titles compare exactly";
}

TEST(SongCatalogue, ABadStockCatalogueNamesTheProblem) {
  // FromText asks more of a row than ParseCatalogueRows, which accepts one with just a title and a
  // folder. Here the last two rows fail because one has neither week nor stage to place it by and
  // the other has no track to order it by.
  const char* bad[] = {"not json", R"({"tracks":[]})", R"([{"week":0,"track":0}])", R"([{"title":"t","track":0}])",
                       R"([{"title":"t","week":0}])"};
  for (const char* text : bad) EXPECT_THROW(SongCatalogue::FromText(text), std::runtime_error) << text;
}

TEST(SongCatalogue, AStageListsItsSongsByTrackAndModsAddSongsAndWeeks) {
  // Track 1 is listed before track 0, with a song of another stage between them, so the result is
  // right only if OfStage both filters by stage and sorts by track.
  SongCatalogue c = SongCatalogue::FromText(
      R"([{"title":"Two","stage":1,"track":1},{"title":"Zero","stage":0,"track":0},{"title":"One","stage":1,"track":0}])");
  std::vector<std::string> stage1;
  for (const CatalogueRow* r : c.OfStage(1)) stage1.push_back(r->title);
  EXPECT_EQ(stage1, (std::vector<std::string>{"One", "Two"}));

  // A mod's song: found by its title, on no stock stage and in no stock week.
  CatalogueRow modSong;
  modSong.title = "Mod Tune";
  modSong.mod = "my-mod";
  modSong.stage = 1;  // even one claiming a stock stage stays out of the stock lists
  // This row is built by hand rather than parsed, so its path is set directly and must come back
  // from Find unchanged, with no asset root put in front.
  modSong.files.inst = "/mods/my-mod/Songs/Mod Tune/Inst.ogg";
  c.AddSong(modSong);
  c.AddWeek({"My Week", -1, {"Mod Tune"}, "my-mod"});
  ASSERT_NE(c.Find("Mod Tune"), nullptr);
  EXPECT_EQ(c.Find("Mod Tune")->files.inst, "/mods/my-mod/Songs/Mod Tune/Inst.ogg");
  // Still the two stock songs, although the mod's row also says stage 1: having a mod set is what
  // keeps it out.
  EXPECT_EQ(c.OfStage(1).size(), 2u);
  // The argument counts stock weeks only. Asking for 2 gives weeks 0 and 1 from the stages, and
  // the added week follows them as a third.
  const std::vector<CatalogueWeek> weeks = c.Weeks(2);
  ASSERT_EQ(weeks.size(), 3u) << "the stock weeks, then the mod's";
  EXPECT_EQ(Tracks(weeks), (std::vector<std::vector<std::string>>{{"Zero"}, {"One", "Two"}, {"Mod Tune"}}));
  EXPECT_EQ(weeks[1].stage, 1);
  EXPECT_EQ(weeks[2].name, "My Week");
  EXPECT_EQ(weeks[2].mod, "my-mod");
}

// The game's catalogue is read from the content on first use and kept; a missing or broken
// file leaves it empty with the reason.
TEST(SongCatalogue, TheGamesCatalogueIsReadOnceFromTheContent) {
  engine::testing::Harness h;
  // The asset root is shared by the whole process, so the old value is kept to be put back at the
  // end.
  const std::string saved = engine::AssetPaths::root();
  const std::string root = h.dataDir() + "/assets";
  engine::AssetPaths::SetRoot(root);
  // Drops any catalogue read earlier, so the next call to Game() reads from the root just set. The
  // root has to change before that call.
  SongCatalogue::ResetAll();
  EXPECT_FALSE(SongCatalogue::Game().loaded());
  EXPECT_NE(SongCatalogue::Game().error().find(root + "/songs/catalogue.json"), std::string::npos)
      << SongCatalogue::Game().error();
  // Even an empty catalogue gives as many weeks as were asked for, so callers can index them by
  // number after a failed read.
  EXPECT_EQ(SongCatalogue::Game().Weeks(11).size(), 11u);

  // The folder has not been made yet, and the catalogue file needs it to exist.
  engine::Files::CreateDirectories(root + "/songs");
  engine::Files::WriteAtomic(root + "/songs/catalogue.json", std::string("{oops"));
  SongCatalogue::ResetAll();
  EXPECT_FALSE(SongCatalogue::Game().loaded());
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "cannot be read: the catalogue is not JSON"));

  engine::Files::WriteAtomic(root + "/songs/catalogue.json",
                             std::string(R"({"songs":[{"title":"T","stage":0,"track":0,"folder":"t"}]})"));
  SongCatalogue::ResetAll();
  ASSERT_TRUE(SongCatalogue::Game().loaded()) << SongCatalogue::Game().error();
  ASSERT_NE(SongCatalogue::Game().Find("T"), nullptr);
  EXPECT_EQ(SongCatalogue::Game().Find("T")->files.inst, root + "/songs/t/Inst.ogg");
  // Replaces the file with a valid but empty list and deliberately does not reset. "T" can then be
  // found only in the catalogue kept from the earlier read.
  engine::Files::WriteAtomic(root + "/songs/catalogue.json", std::string("[]"));
  EXPECT_NE(SongCatalogue::Game().Find("T"), nullptr) << "read once, then kept";

  // Forgets the catalogue of the temporary folder before the root is put back, so a later test
  // does not find "T" in it.
  SongCatalogue::ResetAll();
  engine::AssetPaths::SetRoot(saved);
}
