// Options: the caption list, the two layout panels with the opponent toggle, the settings the
// menu applies at start, and the controls-and-sound panel.
#include "menu_test_support.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "menus/control_option.h"
#include "menus/controls_sound_panel.h"
#include "core/settings_keys.h"

namespace menu_test {
namespace {

using engine::GameObject;
using engine::KeyCode;
using namespace Gloamreel;

using Options = MenuTest;

// Builds the menu by hand on a bare object, so it depends on the two lists alone and not on the
// real menu scene.
TEST_F(Options, CaptionsWrapAndEachOpensItsPanel) {
  // Three captions with panels (the game's: touch layout, note layout, controls and sound) and
  // a fourth without one.
  GameObject* root = GameObject::Create("Options");
  auto* options = root->AddComponent<OptionsMenu>();
  std::vector<GameObject*> captions, panels;
  // A caption opens the panel at its own index. The fourth caption (index 3) gets no panel, so
  // PanelObject ends one shorter than TextObject and OkButton has to cope with an index past its
  // end.
  for (int i = 0; i < 4; ++i) {
    captions.push_back(GameObject::Create("Caption " + std::to_string(i), &root->transform()));
    options->TextObject.push_back(captions.back());
    if (i == 3) continue;
    panels.push_back(GameObject::Create("Panel " + std::to_string(i), &root->transform()));
    panels.back()->SetActive(false);
    options->PanelObject.push_back(panels.back());
  }
  // The lists must be filled before this frame, because it runs the component's start, which marks
  // the highlighted caption.
  h.Step();
  // The highlight is visible only as size: 1.4 for the chosen caption, 1 for the others.
  auto scale = [&](int i) { return captions[i]->transform().localScale().x; };
  EXPECT_FLOAT_EQ(scale(0), 1.4f);
  EXPECT_FLOAT_EQ(scale(1), 1.f);

  options->UpButton();
  EXPECT_EQ(OptionsMenu::intControl, 3) << "Up on the first highlights the last";
  EXPECT_FLOAT_EQ(scale(3), 1.4f);
  EXPECT_FLOAT_EQ(scale(0), 1.f);
  options->OkButton();
  for (GameObject* p : panels) EXPECT_FALSE(p->activeSelf()) << "a caption without a panel opens nothing";
  // From 3 back to 2, the last index that has a panel.
  options->UpButton();
  options->OkButton();
  EXPECT_TRUE(panels[2]->activeSelf()) << "the third caption opens its panel";
  // Two steps from 2: first 3, then past the end to 0.
  options->DownButton();
  options->DownButton();
  EXPECT_EQ(OptionsMenu::intControl, 0) << "Down on the last highlights the first";
  options->OkButton();
  EXPECT_TRUE(panels[0]->activeSelf());
  // Panel 0 is still open here, so this OkButton has to close it as well as open panel 1.
  options->DownButton();
  options->OkButton();
  EXPECT_TRUE(panels[1]->activeSelf());
  EXPECT_FALSE(panels[0]->activeSelf()) << "one panel at a time";
}

// Goes through the real scene and real key presses, to show which part of the menu receives the
// arrows while the panel is open.
TEST_F(Options, ControlsAndSoundIsReachedWithUpAndDownLikeTheOtherOptions) {
  ToMainMenu();
  OpenEntry(2);
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(OptionsMenu::intControl, 2);
  Press(KeyCode::Return);
  ASSERT_TRUE(options().controlsPanel);
  EXPECT_TRUE(options().controlsPanel->activeSelf());
  // The panel has the keys now: Down moves its own rows, not the captions.
  Press(KeyCode::DownArrow);
  EXPECT_EQ(OptionsMenu::intControl, 2);
  auto* panel = options().controlsPanel->GetComponent<ControlsSoundPanel>();
  // One Down takes the row from 0 to 2, so the row number is not a count of Down presses.
  EXPECT_EQ(panel->selectedRow(), 2);
  // Escape closes the panel and hands the keys back to the captions, so the next Up moves the
  // highlight from 2 to 1.
  Press(KeyCode::Escape);
  EXPECT_FALSE(options().controlsPanel->activeSelf());
  Press(KeyCode::UpArrow);
  EXPECT_EQ(OptionsMenu::intControl, 1) << "back on the captions";
}

// The highlight lives in the static intControl, so it outlasts a visit to the main menu, while the
// open panel does not.
TEST_F(Options, TheHighlightIsKeptAcrossVisits) {
  ToMainMenu();
  OpenEntry(2);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(OptionsMenu::intControl, 1);
  Press(KeyCode::Return);
  EXPECT_TRUE(options().PanelObject[1]->activeSelf());
  // With a layout panel open, Escape leaves the options altogether, unlike in the controls panel,
  // where it closes just the panel. The 1.3 seconds let the main menu come back before OpenEntry
  // presses keys.
  Press(KeyCode::Escape);
  h.RunFor(1.3);
  OpenEntry(2);
  EXPECT_EQ(OptionsMenu::intControl, 1);
  EXPECT_FLOAT_EQ(options().TextObject[1]->transform().localScale().x, 1.4f);
  EXPECT_FALSE(options().PanelObject[1]->activeSelf()) << "the options open on their list";
}

// A panel of four layouts with previews, as the scene makes them.
template <class Panel>
Panel* MakeLayoutPanel(std::vector<GameObject*>& previews) {
  // Sets up what both panel types share. The caption lists have different names in the two types,
  // so the caller fills its own and then steps a frame to run the start.
  GameObject* root = GameObject::Create("Panel");
  auto* panel = root->AddComponent<Panel>();
  panel->showText = GameObject::Create("Name", &root->transform())->AddComponent<engine::Text>();
  // Previews are appended, so the caller passes an empty vector; otherwise index i would no longer
  // be layout i.
  for (int i = 0; i < 4; ++i) {
    previews.push_back(GameObject::Create("Preview " + std::to_string(i), &root->transform()));
    panel->controlObject.push_back(previews.back());
  }
  return panel;
}

TEST_F(Options, LayoutPanelsStepRoundAndStoreTheirChoice) {
  // Stored before the panel's first frame, since that is when the panel reads its choice.
  engine::Settings::SetInt("controlType", 3);
  std::vector<GameObject*> previews;
  auto* control = MakeLayoutPanel<ControlOption>(previews);
  control->controlTExt = {"zero", "one", "two", "three"};
  h.Step();
  EXPECT_EQ(control->chosen(), 3);
  EXPECT_EQ(control->showText->text, "three");
  // Right from the last layout, 3, wraps to 0 and is stored at once, with no confirming step.
  control->rightBtn();
  EXPECT_EQ(engine::Settings::GetInt("controlType", -1), 0);
  EXPECT_EQ(control->showText->text, "zero");
  // Exactly one preview is active: the chosen layout's.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(previews[i]->activeSelf(), i == 0) << i;
  control->leftBtn();
  EXPECT_EQ(engine::Settings::GetInt("controlType", -1), 3);

  // A stored 9 is outside the four layouts, so the panel falls back to 0. Left from there wraps to
  // 3, which shows that stepping starts from the corrected value and not from 9.
  engine::Settings::SetInt("NoteControlType", 9);  // no such layout
  std::vector<GameObject*> notePreviews;
  auto* note = MakeLayoutPanel<NoteControlOption>(notePreviews);
  note->NoteTExt = {"a", "b", "c", "d"};
  h.Step();
  EXPECT_EQ(note->chosen(), 0);
  note->leftBtn();
  EXPECT_EQ(engine::Settings::GetInt("NoteControlType", -1), 3);
  EXPECT_TRUE(notePreviews[3]->activeSelf());
}

TEST_F(Options, UntilChosenTheTouchPanelShowsTheLayoutInUseWithoutStoringIt) {
  // No touch screen: keyboard only; a touch screen: the first layout; a stored choice: itself.
  struct Case {
    bool touch;
    int stored;  // -1: never stored
    // A stored choice wins over the device: with a touch screen and 2 stored, 2 is shown and not
    // 0.
    int shown;
  } cases[] = {{false, -1, 3}, {true, -1, 0}, {false, 1, 1}, {true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.touch ? "touch screen" : "no touch screen") + ", stored " + std::to_string(c.stored));
    // Settings outlive a loop pass, so the key is removed first; a choice stored by one case must
    // not pass for the next one's.
    engine::Settings::DeleteKey("controlType");
    if (c.stored >= 0) engine::Settings::SetInt("controlType", c.stored);
    engine::Input::state().touchScreen = c.touch;
    std::vector<GameObject*> previews;
    auto* control = MakeLayoutPanel<ControlOption>(previews);
    control->controlTExt = {"Lane pads", "Lane strips", "Split pads", "Keyboard only"};
    h.Step();
    EXPECT_EQ(control->chosen(), c.shown);
    EXPECT_EQ(control->showText->text, control->controlTExt[std::size_t(c.shown)]);
    EXPECT_TRUE(previews[std::size_t(c.shown)]->activeSelf());
    // While the key is absent the layout follows the device. Storing the shown value would fix it,
    // even if a touch screen were found later.
    EXPECT_EQ(engine::Settings::HasKey("controlType"), c.stored >= 0) << "showing it stores nothing";
    // Removes this case's panel, and gives the removal a frame, before the next case builds its
    // own.
    engine::Destroy(&control->gameObject());
    h.Step();
  }
  // The touch flag is shared input state, so it is put back for whatever runs next.
  engine::Input::state().touchScreen = false;
}

TEST_F(Options, TheOpponentToggleLastsForThisRunOnly) {
  ToMainMenu();
  OpenEntry(2);
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  auto* note = options().PanelObject[1]->GetComponent<NoteControlOption>();
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(note->myToggle);
  EXPECT_FALSE(note->myToggle->isOn());
  // The toggle's handler runs inside SetIsOn, so the results are checked without stepping a frame.
  note->myToggle->SetIsOn(true);
  EXPECT_TRUE(Player::playAsEnemy);
  EXPECT_TRUE(h.LogContains("Toggle is ON"));
  EXPECT_TRUE(h.LogContains("play enemy True"));
  bool stored = false;
  // Searching for "nemy" finds a key spelled with either "enemy" or "Enemy".
  for (const auto& [key, value] : engine::Settings::All()) stored |= key.find("nemy") != std::string::npos;
  EXPECT_FALSE(stored);
  // Arrow keys step the open panel's layout.
  Press(KeyCode::RightArrow);
  // Nothing was stored before, so the note layout started at 0 and one Right makes it 1.
  EXPECT_EQ(engine::Settings::GetInt("NoteControlType", -1), 1);
}

// Nothing is stored here, so loading the menu has to fill the player's keys and the volume from
// the defaults. The keys are written as numbers because that is how bindings are saved;
// renumbering KeyCode would change what saved bindings mean.
TEST_F(Options, SettingsTableDefaultsAreWhatTheMenuApplies) {
  LoadMenu();
  EXPECT_EQ(Player::leftArrowKey, KeyCode(276));
  EXPECT_EQ(Player::downArrowKey, KeyCode(274));
  EXPECT_EQ(Player::upArrowKey, KeyCode(273));
  EXPECT_EQ(Player::rightArrowKey, KeyCode(275));
  EXPECT_EQ(Player::secLeftArrowKey, KeyCode(97));
  EXPECT_EQ(Player::secDownArrowKey, KeyCode(115));
  EXPECT_EQ(Player::secUpArrowKey, KeyCode(119));
  EXPECT_EQ(Player::secRightArrowKey, KeyCode(100));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
  // StoredKey and the kLaneKeys table share one order, in which 0 is Left's main key and 5 is
  // Down's second key. Reordering one without the other breaks this.
  for (int b = 0; b < 8; ++b)
    EXPECT_EQ(ControlsSoundPanel::StoredKey(b), KeyCode(settings_keys::kLaneKeys[std::size_t(b)].intDefault));
}

class ControlsPanel : public MenuTest {
 protected:
  // C opens the panel straight from the caption list. The check is an EXPECT because GoogleTest's
  // ASSERT macros cannot be used in a function that returns a value.
  ControlsSoundPanel& OpenPanel() {
    ToMainMenu();
    OpenEntry(2);
    Press(KeyCode::C);
    EXPECT_TRUE(Shown(options().controlsPanel));
    return *options().controlsPanel->GetComponent<ControlsSoundPanel>();
  }
};

TEST_F(ControlsPanel, RebindingALaneStoresAndAppliesTheKey) {
  ControlsSoundPanel& panel = OpenPanel();
  EXPECT_EQ(panel.keyLabels[0]->text, "\xE2\x86\x90");
  Press(KeyCode::Return);  // the first row: the main key of Left
  // Return on a key row does not change the binding yet; the panel takes the next key pressed as
  // the new one.
  EXPECT_TRUE(panel.waitingForKey());
  Press(KeyCode::J);
  EXPECT_FALSE(panel.waitingForKey());
  EXPECT_EQ(engine::Settings::GetInt("left", 0), int(KeyCode::J));
  EXPECT_EQ(Player::leftArrowKey, KeyCode::J) << "applied at once, for the next song";
  EXPECT_EQ(panel.keyLabels[0]->text, "J");
}

TEST_F(ControlsPanel, AKeyTakenByAnotherLaneSwapsPlaces) {
  OpenPanel();
  // S already belongs to lane key 5, so the two exchange: key 0 gets S and key 5 gets the
  // LeftArrow that key 0 held. No key ends up on two lanes and no lane loses its key.
  ASSERT_TRUE(ControlsSoundPanel::Rebind(0, KeyCode::S));  // Left takes the second key of Down
  EXPECT_EQ(engine::Settings::GetInt("left", 0), int(KeyCode::S));
  EXPECT_EQ(engine::Settings::GetInt("secDown", 0), int(KeyCode::LeftArrow));
  EXPECT_EQ(Player::secDownArrowKey, KeyCode::LeftArrow);
}

TEST_F(ControlsPanel, EscapeGivesUpWaitingThenClosesThePanelOnly) {
  ControlsSoundPanel& panel = OpenPanel();
  panel.BeginRebind(5);
  // A refused key leaves the panel waiting and puts the reason in the hint, so the player can
  // simply try another.
  Press(KeyCode::Return);  // the pause key cannot play a lane
  EXPECT_TRUE(panel.waitingForKey());
  EXPECT_NE(panel.hintText->text.find("cannot play a lane"), std::string::npos);
  // Escape works one level at a time: the first press ends the wait with the old key kept, the
  // second closes the panel.
  Press(KeyCode::Escape);
  EXPECT_FALSE(panel.waitingForKey());
  EXPECT_EQ(ControlsSoundPanel::StoredKey(5), KeyCode::S) << "the second key of Down is kept";
  EXPECT_TRUE(Shown(options().controlsPanel));
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown(options().controlsPanel));
  EXPECT_FALSE(menu().IsClicked) << "closing the panel does not leave the options";
  // Long enough for the menu to have changed if the second Escape had also started leaving the
  // options.
  h.RunFor(1.3);
  EXPECT_TRUE(Shown(menu().optionsMenu));
}

TEST_F(ControlsPanel, VolumeAndGhostTappingAreStoredAndApplied) {
  ControlsSoundPanel& panel = OpenPanel();
  // Setting the slider stores the value, changes the listener's volume and rewrites the label in
  // the same call; no frame is needed.
  panel.volumeSlider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(engine::Settings::GetFloat("volume", 0), 0.4f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
  EXPECT_EQ(panel.volumeText->text, "40%");
  for (int i = 0; i < 4; ++i) Press(KeyCode::DownArrow);  // to the volume row
  ASSERT_EQ(panel.selectedRow(), ControlsSoundPanel::kVolumeRow);
  // One Left takes off 0.05, from 0.4 to 0.35. The comparison allows a small error because the
  // step is float arithmetic.
  Press(KeyCode::LeftArrow);
  EXPECT_NEAR(engine::Settings::GetFloat("volume", 0), 0.35f, 1e-5);
  // The ghost tapping switch is the row below the volume, and Return flips it.
  Press(KeyCode::DownArrow);
  Press(KeyCode::Return);
  EXPECT_EQ(engine::Settings::GetInt("ghostTapping", 0), 1);
  EXPECT_TRUE(GlobalDataSfutt::ghostTapping);
  panel.ResetDefaults();
  // The fallback of -1 tells a stored 0 from an absent key: the reset writes the default.
  EXPECT_EQ(engine::Settings::GetInt("ghostTapping", -1), 0);
  EXPECT_FALSE(GlobalDataSfutt::ghostTapping);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
}

TEST_F(ControlsPanel, TheMarkedVolumeRowLeavesItsLabelReadableAndTheCheckboxShowsItsState) {
  ControlsSoundPanel& panel = OpenPanel();
  for (int i = 0; i < 4; ++i) Press(KeyCode::DownArrow);
  ASSERT_EQ(panel.selectedRow(), ControlsSoundPanel::kVolumeRow);
  engine::Graphic* mark = panel.rowMarks[ControlsSoundPanel::kVolumeRow].Get();
  ASSERT_NE(mark, nullptr);
  // Two bounds on the mark's alpha: above 0 so that it can be seen, below one half so that the
  // label under it can still be read.
  EXPECT_GT(mark->color.a, 0.f) << "the row shows it is chosen";
  EXPECT_LT(mark->color.a, 0.5f) << "see-through where it lies over the label";
  // The label is drawn after the mark (a later child of the panel), over it.
  GameObject* box = mark->gameObject().parentObject();
  int markAt = -1, labelAt = -1;
  // Finds both positions among the siblings: the mark by identity, the label by name.
  for (std::size_t i = 0; i < box->children().size(); ++i) {
    if (box->children()[i].get() == &mark->gameObject()) markAt = int(i);
    if (box->children()[i]->name() == "VolumeLabel") labelAt = int(i);
  }
  ASSERT_GE(labelAt, 0);
  EXPECT_GT(labelAt, markAt);
  // The checkbox: its tick shows exactly while the switch is on.
  engine::Toggle* ghost = panel.ghostToggle.Get();
  ASSERT_NE(ghost, nullptr);
  // Goes on, off and on again, so the tick has to follow the switch both ways.
  for (bool on : {true, false, true}) {
    ghost->SetIsOn(on);
    EXPECT_EQ(ghost->graphic->enabled(), on);
  }
}

// Needs no fixture, as both functions are static. Escape and the pause key are refused because the
// panel and the game use them themselves.
TEST(ControlsKeys, WhichKeysALaneCanTake) {
  EXPECT_TRUE(ControlsSoundPanel::CanBind(KeyCode::J));
  EXPECT_TRUE(ControlsSoundPanel::CanBind(KeyCode::Space));
  EXPECT_TRUE(ControlsSoundPanel::CanBind(KeyCode::Keypad4));
  EXPECT_FALSE(ControlsSoundPanel::CanBind(KeyCode::Escape));
  EXPECT_FALSE(ControlsSoundPanel::CanBind(Player::pauseKey));
  EXPECT_FALSE(ControlsSoundPanel::CanBind(KeyCode::F11));
  EXPECT_FALSE(ControlsSoundPanel::CanBind(KeyCode::Mouse0));
  EXPECT_FALSE(ControlsSoundPanel::CanBind(KeyCode::GamepadA));
  // Labels are separate from what can be bound; these lines check only the text for a letter, a
  // keypad key, a function key and a sign.
  EXPECT_EQ(ControlsSoundPanel::KeyLabel(KeyCode::A), "A");
  EXPECT_EQ(ControlsSoundPanel::KeyLabel(KeyCode::Keypad7), "Num 7");
  EXPECT_EQ(ControlsSoundPanel::KeyLabel(KeyCode::F5), "F5");
  EXPECT_EQ(ControlsSoundPanel::KeyLabel(KeyCode::Semicolon), ";");
}

}  // namespace
}  // namespace menu_test
