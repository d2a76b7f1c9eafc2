// The menu scene as a player goes through it: the title, the main menu and the transitions to
// and from the sub-menus, re-entering the scene after a song, and the tools list.
#include "menu_test_support.h"
#include "tests/mods/mod_fixture.h"

#include "engine/engine.h"
#include "menus/quit_prompt.h"
#include "menus/tools_list.h"

namespace menu_test {
namespace {

using engine::KeyCode;
using namespace Gloamreel;

using MenuFlow = MenuTest;

TEST_F(MenuFlow, FirstStartShowsTheTitleWithTheClockAndSettingsReady) {
  // Two of the keys are stored and the others left out, so the checks below cover both stored
  // values and defaults.
  engine::Settings::SetInt("left", int(KeyCode::J));
  engine::Settings::SetInt("secRight", int(KeyCode::L));
  // A stored 3 has to read as on, so the setting is not compared with 1.
  engine::Settings::SetInt("ghostTapping", 3);
  engine::Settings::SetFloat("volume", 0.25f);
  LoadMenu();
  EXPECT_TRUE(Shown(menu().startMenu));
  EXPECT_FALSE(Shown(menu().mainMenu));
  EXPECT_FALSE(Shown(menu().storymodeMenu));
  EXPECT_FALSE(Shown(menu().freeplayMenu));
  EXPECT_FALSE(Shown(menu().optionsMenu));
  // The states seen in these tests are 0 for the title, 1 for the main menu and also freeplay, 2
  // for the options and 3 for story. State 1 alone does not tell which menu is shown.
  EXPECT_EQ(menu().currentMenu, 0);
  EXPECT_FLOAT_EQ(Songdata::bpm, 102.f);
  EXPECT_EQ(Player::leftArrowKey, KeyCode::J);
  EXPECT_EQ(Player::downArrowKey, KeyCode::DownArrow);  // absent keys take their defaults
  EXPECT_EQ(Player::secLeftArrowKey, KeyCode::A);
  EXPECT_EQ(Player::secRightArrowKey, KeyCode::L);
  EXPECT_TRUE(GlobalDataSfutt::ghostTapping);
  EXPECT_FALSE(GlobalDataSfutt::overrideStage);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
}

TEST_F(MenuFlow, ReturnSkipsTheTitleToTheMainMenuInOneStep) {
  LoadMenu();
  Press(KeyCode::Return);
  // The two waits fall on either side of the 2.2 s transition: 2.0 s is just before its end and
  // 2.3 s just after.
  h.RunFor(2.0);
  EXPECT_TRUE(Shown(menu().startMenu)) << "the title stays during the 2.2 s transition";
  EXPECT_TRUE(menu().IsClicked);
  h.RunFor(0.3);
  EXPECT_FALSE(Shown(menu().startMenu));
  EXPECT_TRUE(Shown(menu().mainMenu));
  EXPECT_EQ(menu().currentMenu, 1);
  EXPECT_FALSE(menu().IsClicked);
  // Despite its name, this flag is true once the title has been passed; a later load of the scene
  // then skips the title.
  EXPECT_TRUE(MenuMenager::isStartMenuActive);
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 1) << "the main menu asks for an advert when shown";
}

TEST_F(MenuFlow, EscapeOnTheTitleAsksOnceWhetherToQuitAndQuitsOnYes) {
  LoadMenu();
  ASSERT_TRUE(menu().quitPrompt);
  EXPECT_FALSE(menu().quitPrompt->asking());
  Press(KeyCode::Escape);
  EXPECT_TRUE(menu().quitPrompt->asking());
  // N answers no: the prompt closes and no quit is requested, and the next Escape can ask again.
  Press(KeyCode::N);
  EXPECT_FALSE(menu().quitPrompt->asking());
  EXPECT_FALSE(engine::Engine::quitRequested());
  Press(KeyCode::Escape);
  ASSERT_TRUE(menu().quitPrompt->asking());
  Press(KeyCode::Escape);
  EXPECT_FALSE(menu().quitPrompt->asking()) << "Escape again is no";
  // The Escape that answers the prompt must not also reach the menu and start a transition.
  EXPECT_FALSE(menu().IsClicked);
  // While it asks, the title's keys wait: Return answers it instead of leaving the title.
  Press(KeyCode::Escape);
  Press(KeyCode::Return);
  EXPECT_TRUE(engine::Engine::quitRequested()) << "yes";
  EXPECT_FALSE(menu().IsClicked) << "the title's Return did not start the main menu";
}

TEST_F(MenuFlow, TheMainMenuHintsOnlyKeysThatWorkThere) {
  ToMainMenu();
  engine::GameObject* hint = nullptr;
  for (const auto& child : menu().mainMenu->children())
    if (child->name() == "Hint") hint = child.get();
  ASSERT_NE(hint, nullptr);
  const std::string text = hint->GetComponent<engine::Text>()->text;
  EXPECT_NE(text.find("Enter open"), std::string::npos) << text;
  EXPECT_NE(text.find("T tools"), std::string::npos) << text;
  // Escape on the main menu merely replays the way back to the same menu, so the hint must not
  // offer it.
  EXPECT_EQ(text.find("Esc"), std::string::npos) << text;
}

TEST_F(MenuFlow, TheOkButtonNeedsTwoPressesOnTheTitle) {
  LoadMenu();
  engine::GameObject* intro = nullptr;
  for (const auto& child : menu().startMenu->children())
    if (child->name() == "Intro text") intro = child.get();
  ASSERT_NE(intro, nullptr);

  menu().clickOk();
  EXPECT_TRUE(h.LogContains("clicked ok 0"));
  // The first press acts after half a second: nothing has changed at 0.45 s, and the state has
  // moved on by 0.55 s.
  h.RunFor(0.45);
  EXPECT_EQ(menu().currentMenu, 0);
  EXPECT_TRUE(intro->activeSelf());
  h.RunFor(0.1);
  // State 1 is reached here with the title still on screen; the second press then starts the 2.2 s
  // transition to the main menu.
  EXPECT_EQ(menu().currentMenu, 1);
  EXPECT_FALSE(intro->activeSelf());
  EXPECT_TRUE(Shown(menu().startMenu)) << "the first press only hides the intro";
  EXPECT_FALSE(Shown(menu().mainMenu));

  menu().clickOk();
  EXPECT_TRUE(h.LogContains("clicked ok 1"));
  h.RunFor(2.3);
  EXPECT_FALSE(Shown(menu().startMenu));
  EXPECT_TRUE(Shown(menu().mainMenu));
}

TEST_F(MenuFlow, OnTheDesktopTheMainMenuShowsNoAdvertUntilTheyAreTurnedOn) {
  // Cards can be shown in this mode, so what holds the advert back is the absent interstitialsOn
  // setting. The request is still counted.
  engine::Adverts::SetShowMode(engine::Adverts::ShowMode::Cards);
  ToMainMenu();
  EXPECT_FALSE(engine::Adverts::showing());
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 1);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(mainMenu().selectedMenu, 1) << "the keys work at once";
  EXPECT_FALSE(engine::Settings::HasKey("interstitialsOn")) << "nothing is written";
  // The show mode is static and outlasts the test, so it is put back for the tests that follow.
  engine::Adverts::SetShowMode(engine::Adverts::ShowMode::Automatic);
}

TEST_F(MenuFlow, KeysWaitWhileTheMainMenusAdvertCardShows) {
  engine::Adverts::SetShowMode(engine::Adverts::ShowMode::Cards);
  engine::Settings::SetInt("interstitialsOn", 1);
  ToMainMenu();
  ASSERT_TRUE(engine::Adverts::showing());
  Press(KeyCode::DownArrow);
  EXPECT_EQ(mainMenu().selectedMenu, 0);
  // This runs for the card's whole time, after which the menu must hear keys again.
  h.RunFor(engine::Adverts::kInterstitialSeconds);
  ASSERT_FALSE(engine::Adverts::showing());
  Press(KeyCode::DownArrow);
  // One step from 0 to 1 shows that the press made under the card was dropped, not kept and played
  // back afterwards.
  EXPECT_EQ(mainMenu().selectedMenu, 1);
  engine::Adverts::SetShowMode(engine::Adverts::ShowMode::Automatic);
}

TEST_F(MenuFlow, MainMenuHighlightWrapsRoundTheThreeEntries) {
  ToMainMenu();
  struct Step {
    KeyCode key;
    int expected;
  };
  // The highlight starts at 0, so Up wraps to 2, four Downs give 0, 1, 2 and 0, and the last Up
  // wraps to 2 again.
  const Step steps[] = {{KeyCode::UpArrow, 2}, {KeyCode::DownArrow, 0}, {KeyCode::DownArrow, 1},
                        {KeyCode::DownArrow, 2}, {KeyCode::DownArrow, 0}, {KeyCode::UpArrow, 2}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(mainMenu().selectedMenu, s.expected);
    // The background animator is given the same number as the selection; without an animator this
    // check has nothing to compare.
    EXPECT_EQ(mainMenu().bgAnimator ? mainMenu().bgAnimator->GetInteger("SelectedMenu") : mainMenu().selectedMenu,
              s.expected);
  }
  // The buttons wrap on the frame after the press.
  mainMenu().clickUp();
  mainMenu().clickUp();
  mainMenu().clickUp();
  // From 2 the three clicks give 1, 0 and -1. The buttons leave the value out of range, and the
  // next frame brings it round to 2.
  EXPECT_EQ(mainMenu().selectedMenu, -1);
  h.Step();
  EXPECT_EQ(mainMenu().selectedMenu, 2);
}

TEST_F(MenuFlow, TwoQuickReturnsOnTheMainMenuStartOneTransition) {
  ToMainMenu();
  engine::GameObject* fade = &menu().blackFade->gameObject();
  Press(KeyCode::Return);
  Press(KeyCode::Return);
  // The transition switches the fade on after 1 s; switched off again, a second transition
  // would switch it back on 0.03 s later.
  h.RunFor(1.05);
  ASSERT_TRUE(fade->activeSelf());
  // The fade is switched off by hand so that a second transition would give itself away by
  // switching it on again.
  fade->SetActive(false);
  // Together the two waits make 2.25 s, just past the end of the transition.
  h.RunFor(1.2);
  EXPECT_FALSE(fade->activeSelf());
  EXPECT_TRUE(Shown(menu().storymodeMenu));
  EXPECT_EQ(menu().currentMenu, 3);
}

TEST_F(MenuFlow, EscapeGoesBackFromEachSubMenu) {
  struct Case {
    int entry;
    int state;
  };
  // Each case pairs a main menu entry with the state its sub-menu sets: story is entry 0 with
  // state 3, freeplay 1 with 1, and options 2 with 2.
  for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.entry);
    // MenuMenager keeps statics such as isStartMenuActive that outlive a scene, so they are reset
    // to keep one pass from starting where the last one ended.
    MenuMenager::ResetAll();
    ToMainMenu();
    OpenEntry(c.entry);
    EXPECT_EQ(menu().currentMenu, c.state);
    EXPECT_FALSE(Shown(menu().mainMenu));
    Press(KeyCode::Escape);
    h.RunFor(1.1);
    EXPECT_FALSE(Shown(menu().mainMenu)) << "the way back takes 1.2 s";
    h.RunFor(0.2);
    EXPECT_TRUE(Shown(menu().mainMenu));
    EXPECT_FALSE(Shown(menu().storymodeMenu));
    EXPECT_FALSE(Shown(menu().freeplayMenu));
    EXPECT_FALSE(Shown(menu().optionsMenu));
    EXPECT_EQ(menu().currentMenu, 1);
  }
}

TEST_F(MenuFlow, EscapeOnTheMainMenuReplaysTheWayBack) {
  ToMainMenu();
  // Bot mode is switched on first so that the check after Escape can see it cleared.
  Player::demoMode = true;
  Press(KeyCode::Escape);
  EXPECT_TRUE(menu().IsClicked);
  EXPECT_FALSE(Player::demoMode) << "going back clears bot mode";
  h.RunFor(1.3);
  EXPECT_FALSE(menu().IsClicked);
  EXPECT_TRUE(Shown(menu().mainMenu));
  // The way back ends at the main menu and does not return to the title.
  EXPECT_FALSE(Shown(menu().startMenu));
}

TEST_F(MenuFlow, DuringATransitionOnlyTheBackButtonIsHeard) {
  for (bool button : {true, false}) {
    SCOPED_TRACE(button ? "back button" : "Escape");
    MenuMenager::ResetAll();
    ToMainMenu();
    Press(KeyCode::Return);  // story: currentMenu 3 after 1 s, shown after 2.2 s
    h.RunFor(0.5);
    if (button) menu().clickBack();
    else Press(KeyCode::Escape);
    h.RunFor(1.25);
    // The way back (1.2 s) ended before the story transition: state 1 again.
    EXPECT_EQ(menu().currentMenu, button ? 1 : 3);
  }
}

TEST_F(MenuFlow, ReenteringAfterASongOpensStoryOrFreeplayAtOnce) {
  for (bool storyMode : {true, false}) {
    SCOPED_TRACE(storyMode ? "story" : "freeplay");
    MenuMenager::isStartMenuActive = true;  // the title was passed earlier in this run
    // The mode left by the song decides which menu opens: story mode leads to the story menu,
    // otherwise freeplay.
    GlobalDataSfutt::isStoryMode = storyMode;
    LoadMenu();
    EXPECT_FALSE(Shown(menu().startMenu));
    EXPECT_FALSE(Shown(menu().mainMenu));
    EXPECT_EQ(Shown(menu().storymodeMenu), storyMode);
    EXPECT_EQ(Shown(menu().freeplayMenu), !storyMode);
    // Escape leads back to the main menu from the menu shown.
    Press(KeyCode::Escape);
    // The way back needs its 1.2 s here too, although the main menu was never shown in this scene.
    h.RunFor(1.3);
    EXPECT_TRUE(Shown(menu().mainMenu));
    EXPECT_FALSE(Shown(menu().storymodeMenu));
    EXPECT_FALSE(Shown(menu().freeplayMenu));
  }
}

TEST_F(MenuFlow, TheFirstVisitScansTheModsAndGathersTheirCharactersOnce) {
  const std::string mod = engine::Files::PersistentDataPath() + "/Mods/Two";
  mod_test::WriteMeta(mod, "Two characters");
  // "b" is written before "a", yet "a" is expected first, so the order does not depend on which
  // was written first.
  mod_test::WriteSimpleCharacter(mod + "/Characters/b", "b");
  mod_test::WriteSimpleCharacter(mod + "/Characters/a", "a");
  auto added = std::make_shared<VantryCharacter>();
  added->characterName = "from the editor";
  // This character is registered before the first scan; gathering the mods' characters must put
  // them in front of it and not replace the list.
  GlobalDataSfutt::customCharacters = {added};
  LoadMenu();
  EXPECT_TRUE(GlobalDataSfutt::hasLoadedMods);
  ASSERT_EQ(GlobalDataSfutt::mods.size(), 1u);
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 3u);
  EXPECT_EQ(GlobalDataSfutt::customCharacters[0]->characterName, "a");
  EXPECT_EQ(GlobalDataSfutt::customCharacters[1]->characterName, "b");
  // The pointers are compared, so it must be the same object and not a copy with the same name.
  EXPECT_EQ(GlobalDataSfutt::customCharacters[2], added) << "a character the editor registered stays";

  // Later visits of the menu leave the list alone: the scan ran once in this process.
  std::filesystem::remove_all(mod);
  // With the folder gone and one character taken off, a second scan would find no mod. Sizes of 1
  // and 2 after the load show that neither list was built again.
  GlobalDataSfutt::customCharacters.pop_back();
  LoadMenu();
  EXPECT_EQ(GlobalDataSfutt::mods.size(), 1u);
  EXPECT_EQ(GlobalDataSfutt::customCharacters.size(), 2u);
}

TEST_F(MenuFlow, ToolsListTakesTheKeysAndOpensATool) {
  // The scene with index 14 is registered before the one with index 5, but the list expects 5
  // first. That is the order of the build indexes, not of registration or of the labels.
  engine::SceneManager::Register(14, "ChartEditor", [](engine::Scene&) {});
  engine::SceneManager::Register(5, "lane_array_player", [](engine::Scene&) {});
  const auto tools = ToolsList::FindTools();
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].label, "Lane Array Player");
  EXPECT_EQ(tools[0].buildIndex, 5);
  EXPECT_EQ(tools[1].label, "Chart Editor");

  ToMainMenu();
  Press(KeyCode::T);
  ASSERT_TRUE(Shown(mainMenu().toolsList));
  auto* list = mainMenu().toolsList->GetComponent<ToolsList>();
  ASSERT_EQ(list->tools().size(), 2u);
  Press(KeyCode::DownArrow);
  // The list opens on its first tool, so one Down selects the second.
  EXPECT_EQ(list->selected(), 1);
  EXPECT_EQ(mainMenu().selectedMenu, 0) << "the main menu does not move under the list";
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown(mainMenu().toolsList));
  EXPECT_FALSE(menu().IsClicked) << "Escape closed the list only";
  h.RunFor(1.3);
  EXPECT_TRUE(Shown(menu().mainMenu));

  Press(KeyCode::T);
  // The list was closed on the second tool, yet Return opens build index 5, the first one: opening
  // it again starts the selection at the top.
  Press(KeyCode::Return);
  // The chosen scene becomes the active one on the next frame, so a step is needed before looking.
  h.Step();
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 5);
}

TEST(ToolsListNames, LabelsFromSceneNames) {
  // Underscores and hyphens become spaces, a capital inside a name starts a new word, and each
  // word gets a capital: "lane_array_player" turns into "lane array player" and then "Lane Array
  // Player".
  const std::pair<const char*, const char*> cases[] = {{"ChartEditor", "Chart Editor"},
                                                       {"lane_array_player", "Lane Array Player"},
                                                       {"Stage-Editor", "Stage Editor"},
                                                       {"dialogue editor", "Dialogue Editor"}};
  for (const auto& [name, label] : cases) EXPECT_EQ(Gloamreel::ToolsList::LabelOf(name), label) << name;
}

}  // namespace
}  // namespace menu_test
