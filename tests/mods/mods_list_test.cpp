// The mod list in the menu scene: one row per loaded mod with its icon, title, description and
// read-only toggles, the rows' container sized to fit (929 units for three mods, none for
// none), opened from the main menu with M, and the rescan button.
#include <filesystem>

#include "engine/io/files.h"
#include "menus/mods_panel.h"
#include "mod_fixture.h"
#include "mods/mods_list.h"
#include "tests/menus/menu_test_support.h"

namespace menu_test {
namespace {

using namespace Gloamreel;
using engine::KeyCode;

// The tests write mods under Player(), open the list from the main menu and read the ModsList
// component on its panel. Helpers look the panel up afresh at each call instead of keeping a
// pointer.
class ModList : public MenuTest {
 protected:
  std::string Player() const { return engine::Files::PersistentDataPath() + "/Mods"; }
  engine::GameObject* Panel() { return mainMenu().modsList.Get(); }
  // Dereferences without a check, so the panel must exist and carry a ModsList.
  ModsList& List() { return *Panel()->GetComponent<ModsList>(); }
  void OpenList() {
    ToMainMenu();
    Press(KeyCode::M);
  }
};

// The three folders differ in content on purpose: A has none, B has all four kinds and C has a
// song alone, so a toggle wired to the wrong kind would show up in at least one row.
TEST_F(ModList, ThreeModsGiveRowsOfTheirOwnAndAList929UnitsHigh) {
  mod_test::WriteMeta(Player() + "/A", "Only Meta", "Nothing but its description.");
  mod_test::WriteMeta(Player() + "/B", "Everything", "All four.");
  mod_test::WritePng(Player() + "/B/icon.png", 32, 32);
  mod_test::WriteSimpleCharacter(Player() + "/B/Characters/c", "c");
  mod_test::WriteSong(Player() + "/B", "Song", mod_test::Chart("c"), {"normal"});
  mod_test::WriteWeek(Player() + "/B", "w", "Week\nSong");
  // An empty level is enough: the toggle tells that a stage is there, not what it holds.
  mod_test::WriteStage(Player() + "/B", "S", Level{});
  mod_test::WriteMeta(Player() + "/C", "Songs Only");
  mod_test::WriteSong(Player() + "/C", "Tune", mod_test::Chart("dad"), {"normal"});
  OpenList();
  ASSERT_TRUE(Shown(Panel()));
  EXPECT_TRUE(MenuMenager::KeysTaken()) << "the open list takes the keys";
  ModsList& list = List();
  ASSERT_EQ(list.things.size(), 3u);
  EXPECT_EQ(list.viewport->sizeDelta.y, 929.f);
  // The order is characters, songs, weeks, stages, so C with its one song reads false, true,
  // false, false.
  auto toggles = [](const ModListItem& row) {
    return std::vector<bool>{row.hasCustomCharacter->isOn(), row.hasCustomSongs->isOn(), row.hasCustomWeeks->isOn(),
                             row.hasCustomStages->isOn()};
  };
  const ModListItem& a = *list.things[0];
  EXPECT_EQ(a.title->text, "Only Meta");
  EXPECT_EQ(a.description->text, "Nothing but its description.");
  EXPECT_EQ(toggles(a), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(a.icon->gameObject().activeSelf()) << "no icon.png, no icon";
  const ModListItem& b = *list.things[1];
  EXPECT_EQ(toggles(b), (std::vector<bool>{true, true, true, true}));
  // Row 1 and mods[1] are both B, as the rows follow the loaded mods. The sprite is compared by
  // pointer, so the row must share the mod's icon, not a copy.
  EXPECT_EQ(b.icon->sprite, GlobalDataSfutt::mods[1].modIcon);
  EXPECT_EQ(toggles(*list.things[2]), (std::vector<bool>{false, true, false, false}));
  // The toggles only show: a click changes nothing.
  EXPECT_FALSE(b.hasCustomSongs->interactable());
  EXPECT_EQ(list.statusText(), "3 mods");

  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown(Panel()));
  EXPECT_TRUE(Shown(menu().mainMenu)) << "closing the list leaves the main menu as it was";
}

TEST_F(ModList, WithoutModsTheListIsNoUnitsHigh) {
  OpenList();
  EXPECT_TRUE(List().things.empty());
  // Exactly zero: no spacing or margin may remain when there are no rows.
  EXPECT_EQ(List().viewport->sizeDelta.y, 0.f);
  EXPECT_EQ(List().statusText(), "No mods loaded");
}

TEST_F(ModList, RescanFindsNewModsAndSaysWhatCouldNotBeRead) {
  // Freeplay was seen before the rescan, with no songs.
  ToMainMenu();
  // Opening Freeplay while it is empty matters: if it kept the rows from this first visit, the new
  // song would be missing at the end of the test.
  OpenEntry(1);
  ASSERT_TRUE(freeplay().items.empty());
  Press(KeyCode::Escape);
  h.RunFor(1.3);
  Press(KeyCode::M);
  ASSERT_TRUE(Shown(Panel()));
  ASSERT_TRUE(List().things.empty());
  mod_test::WriteMeta(Player() + "/Fresh", "Fresh");
  mod_test::WriteSong(Player() + "/Fresh", "Fresh Song", mod_test::Chart("dad"), {"normal"});
  // An object that is never closed does not parse. The folder gets no row but is counted in the
  // status text.
  mod_test::WriteText(Player() + "/Spoilt/meta.json", "{");
  Press(KeyCode::R);
  ASSERT_EQ(List().things.size(), 1u);
  EXPECT_EQ(List().things[0]->title->text, "Fresh");
  // Both counts are one here, so this also checks the singular "mod" and "folder".
  EXPECT_EQ(List().statusText(), "1 mod, 1 folder could not be read (see the log)");
  EXPECT_EQ(List().status->text, List().statusText());
  // Freeplay, opened again, lists the new mod's song.
  Press(KeyCode::Escape);
  OpenEntry(1);
  ASSERT_EQ(freeplay().items.size(), 1u);
  EXPECT_EQ(freeplay().items[0]->songName, "Fresh Song");
  EXPECT_EQ(freeplay().length(), 1);
}

}  // namespace
}  // namespace menu_test
