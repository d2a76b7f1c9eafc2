// A mod's weeks in story mode: after the stock weeks and before the two links (found by what
// they are, wherever they stand), with their picture and name, their own score, and starting
// them hands the week's songs, folder and keys to the play scene.
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "menus/week_data.h"
#include "mod_fixture.h"
#include "tests/menus/menu_test_support.h"

namespace menu_test {
namespace {

using namespace Gloamreel;
using engine::KeyCode;

class ModWeeks : public MenuTest {
 protected:
  std::string Mod(const std::string& name) const { return engine::Files::PersistentDataPath() + "/Mods/" + name; }
  void WriteWeekMod(const std::string& name, const std::string& week, const std::vector<std::string>& songs) {
    mod_test::WriteMeta(Mod(name), name);
    std::string text = week + "\n";
    for (const std::string& s : songs) {
      mod_test::WriteSong(Mod(name), s, mod_test::Chart("dad"), {"normal"});
      text += s + "\n";
    }
    mod_test::WriteWeek(Mod(name), "wk", text);
  }
  void OpenStory() {
    ToMainMenu();
    OpenEntry(0);
    ASSERT_TRUE(Shown(menu().storymodeMenu));
  }
};

TEST_F(ModWeeks, ComeAfterTheStockWeeksAndBeforeTheLinksWithTheirPictureAndName) {
  WriteWeekMod("A Mod", "Alpha Week", {"A1", "A2"});
  WriteWeekMod("B Mod", "Beta Week", {"B1"});
  OpenStory();
  auto& weeks = story().weeks;
  ASSERT_EQ(weeks.size(), 15u);
  EXPECT_EQ(weeks[11]->weekName, "Alpha Week");
  EXPECT_EQ(weeks[11]->tracks, (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(weeks[11]->weekKey, "A Mod/wk");
  EXPECT_EQ(weeks[11]->songsPath, Mod("A Mod"));
  EXPECT_EQ(weeks[11]->GetComponent<engine::Image>()->sprite, GlobalDataSfutt::mods[0].weeks[0].weekIcon);
  EXPECT_EQ(weeks[12]->weekName, "Beta Week");
  EXPECT_EQ(weeks[13]->kind, WeekData::Kind::StorePage);
  EXPECT_EQ(weeks[14]->kind, WeekData::Kind::ModPage);
  // In the list the mods' weeks stand between the stock weeks and the links too.
  EXPECT_LT(weeks[10]->transform().GetSiblingIndex(), weeks[11]->transform().GetSiblingIndex());
  EXPECT_LT(weeks[12]->transform().GetSiblingIndex(), weeks[13]->transform().GetSiblingIndex());

  // The links, found by what they are, still open their pages from their new places.
  for (int i = 0; i < 13; ++i) story().clickDown();
  story().clickOK();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("store"), std::string::npos);
  EXPECT_EQ(playLoads, 0);
}

TEST_F(ModWeeks, StartingOneHandsItsSongsFolderAndKeysToThePlayScene) {
  mod_test::WriteText(engine::AssetPaths::root() + "/songs/catalogue.json",
                      R"([{"title": "Last Stock", "stage": 10, "track": 0, "week": 10}])");
  WriteWeekMod("A Mod", "Alpha Week", {"A1", "A2"});
  engine::Settings::SetInt("modWeekScore:A Mod/wk", 4321);
  engine::Settings::SetInt("slectedWeek11", 99);
  OpenStory();
  for (int i = 0; i < 11; ++i) story().clickDown();
  ASSERT_EQ(story().selectedWeek, 11);
  EXPECT_EQ(story().weekName->text, "Alpha Week") << "its name shows above the list";
  EXPECT_EQ(story().weekTracks->text, "A1, A2");
  EXPECT_EQ(story().weekScore->text, "SCORE: 4321") << "its own key, not the one of entry 11";
  EXPECT_FALSE(story().oponenent->gameObject().activeSelf()) << "no stock opponent to preview";
  Press(KeyCode::Return);
  EXPECT_TRUE(GlobalDataSfutt::isStoryMode);
  EXPECT_EQ(GlobalDataSfutt::weekSongs, (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "A1");
  EXPECT_EQ(GlobalDataSfutt::songPath, Mod("A Mod"));
  EXPECT_EQ(GlobalDataSfutt::weekKey, "A Mod/wk");
  h.RunFor(1.25);
  EXPECT_EQ(playLoads, 1);

  // Back from the song the story menu opens on that week; the stock week before it plays on its
  // stage with the stock keys again.
  LoadMenu();
  ASSERT_TRUE(Shown(menu().storymodeMenu));
  EXPECT_EQ(story().selectedWeek, 11);
  story().clickUp();
  Press(KeyCode::Return);
  EXPECT_EQ(GlobalDataSfutt::weekKey, "");
  EXPECT_EQ(GlobalDataSfutt::selectedStage, 10);
}

}  // namespace
}  // namespace menu_test
