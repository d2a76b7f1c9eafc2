// The character editor on its own scene: the five export dropdowns in sheet order, registering,
// the frame counter, recording and saving pivots per animation and per character, the preview
// keys, and what it refuses (a sheet image outside the character folder, an animation without
// frames, a stale choice of character).
#include <gtest/gtest.h>

#include "core/global_data_sfutt.h"
#include "core/vantry_character.h"
#include "editors/animation_player.h"
#include "editors/level_editor_manager.h"
#include "editors/piviot_editor.h"
#include "editors/selectable_object.h"
#include "engine/render/sprite_renderer.h"
#include "tests/editors/editor_test_support.h"

namespace {

using namespace Gloamreel;
using mod_test::Row;
namespace fs = std::filesystem;

class CharacterEditor : public editor_test::EditorTest {
 protected:
  CharacterEditor() {
    h.LoadScene(kCharacterEditorScene);
    h.Step();
  }
  LevelEditorManager& m() { return *LevelEditorManager::Instance; }
  PiviotEditor& pivots() { return *PiviotEditor::instance; }
  SelectableObject* selection() { return m().selectedSelectableObject.Get(); }

  // The sheet `name`.xml in the character folder `folder`, frames of 4 x 4 named as given.
  std::string Sheet(const std::string& folder, const std::vector<std::string>& frames, const std::string& name = "sheet") {
    const std::string dir = Dir(folder);
    mod_test::WriteText(dir + "/" + name + ".xml", mod_test::SheetXml(name + ".png", Row(frames)));
    mod_test::WritePng(dir + "/" + name + ".png", 4 * int(frames.size()), 4);
    return dir;
  }
  void Load(const std::string& dir, const std::string& name = "sheet") {
    m().LoadCustomSprite(dir);
    m().LoadXmlFile(name);
  }
  // Registers the loaded sheet as `name`, export dropdowns as given (or as guessed).
  std::shared_ptr<VantryCharacter> Register(const std::string& name, std::vector<int> rows = {}) {
    m().SetThingName(name);
    for (std::size_t i = 0; i < rows.size(); ++i) m().exportDropdowns[i]->SetValue(rows[i]);
    const std::size_t before = GlobalDataSfutt::customCharacters.size();
    m().ExportVantryCharacter();
    h.Step();
    EXPECT_EQ(GlobalDataSfutt::customCharacters.size(), before + 1) << m().status();
    return GlobalDataSfutt::customCharacters.empty() ? nullptr : GlobalDataSfutt::customCharacters.back();
  }
  std::vector<std::string> Names(const std::vector<std::shared_ptr<engine::Sprite>>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames) out.push_back(f ? f->name() : "");
    return out;
  }
  static std::vector<std::string> Five(const std::string& prefix, int idleFrames) {
    std::vector<std::string> frames;
    for (int i = 0; i < idleFrames; ++i) frames.push_back(prefix + " idle000" + std::to_string(i));
    for (const char* d : {"left", "down", "up", "right"})
      for (int i = 0; i < 2; ++i) frames.push_back(prefix + " " + d + "000" + std::to_string(i));
    return frames;
  }
  // The selection's local position becomes (x, y), and that is recorded for the frame shown.
  void Record(float x, float y) {
    selection()->transform().SetLocalPosition({x, y, 0});
    pivots().AddPiviot();
  }
  const std::vector<SerializableVector2>* Stored(const VantryCharacter& c, const std::string& anim) {
    for (const auto& [name, points] : c.piviots)
      if (name == anim) return &points;
    return nullptr;
  }
};

TEST_F(CharacterEditor, TheDropdownsOfferTheSheetsAnimationsInSheetOrder) {
  Load(Sheet("Moth", {"B0000", "B0001", "A0000"}));
  ASSERT_FALSE(m().statusIsError()) << m().status();
  EXPECT_EQ(selection()->animationNames, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(selection()->nFramesPerAnim, (std::vector<int>{2, 1}));
  for (auto* d : {m().animDropdown.Get(), m().exportDropdowns[0].Get(), m().exportDropdowns[4].Get()}) {
    ASSERT_EQ(d->options.size(), 2u);
    EXPECT_EQ(d->options[0].text, "B");
    EXPECT_EQ(d->options[1].text, "A");
  }
  EXPECT_EQ(m().exportPath, m().defPath + "/sheet.xml");
  auto c = Register("Moth", {1, 0, 0, 1, 0});
  EXPECT_EQ(Names(c->animations.at("idle")), (std::vector<std::string>{"A0000"})) << "option 1 is A";
  EXPECT_EQ(Names(c->animations.at("Sing Left")), (std::vector<std::string>{"B0000", "B0001"}));
  EXPECT_EQ(c->xmlPath, m().exportPath);
  EXPECT_TRUE(m().registered());
  EXPECT_FALSE(m().warningSign->activeSelf()) << "the warning goes once a character is registered";
}

TEST_F(CharacterEditor, RegisteringTwiceGivesTwoEntriesAndNeedsASheetAndAName) {
  m().SetThingName("Moth");
  m().ExportVantryCharacter();
  EXPECT_TRUE(GlobalDataSfutt::customCharacters.empty()) << "no sheet loaded";
  EXPECT_TRUE(m().warningSign->activeSelf());
  Load(Sheet("Moth", Five("moth", 2)));
  m().SetThingName("  ");
  m().ExportVantryCharacter();
  EXPECT_TRUE(GlobalDataSfutt::customCharacters.empty()) << "no name";
  auto first = Register("Moth");
  auto second = Register("Moth");
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 2u);
  EXPECT_NE(first, second);
  ASSERT_EQ(m().charList->options.size(), 2u);
  EXPECT_EQ(m().charList->options[1].text, "Moth");
  EXPECT_EQ(m().animationPlayer->ChosenIndex(), 1) << "the character just registered is chosen";
  // The guessed dropdowns took each animation by its name; the icons were made from the idle
  // animation's first frame (no icon picked, none in the folder).
  EXPECT_EQ(Names(first->animations.at("Sing Up")), (std::vector<std::string>{"moth up0000", "moth up0001"}));
  ASSERT_TRUE(first->icons[0] && first->icons[1]);
  EXPECT_EQ(first->icons[0]->texture()->width(), 2) << "the top of a 4 x 4 frame";
}

TEST_F(CharacterEditor, TheFrameCounterRunsFromOneToTheLastFrameNumber) {
  Load(Sheet("Moth", Five("moth", 4)));
  Register("Moth");
  pivots().ChangeAnimation(0);
  h.Step();
  EXPECT_EQ(pivots().maxFrames, 3);
  EXPECT_EQ(pivots().reusableList.size(), 4u);
  EXPECT_EQ(pivots().text->text, "Frames:1/3");
  pivots().ChangeFrame(true);  // already at the first: nothing
  h.Step();
  EXPECT_EQ(pivots().text->text, "Frames:1/3");
  for (int i = 0; i < 3; ++i) pivots().ChangeFrame(false);
  h.Step();
  EXPECT_EQ(pivots().text->text, "Frames:4/3");
  EXPECT_EQ(selection()->spriteRenderer->sprite->name(), "moth idle0003") << "the frame is shown on the selection";
  pivots().ChangeFrame(false);
  h.Step();
  EXPECT_EQ(pivots().text->text, "Frames:4/3");
  EXPECT_EQ(pivots().selectedFrame, 3);
}

TEST_F(CharacterEditor, PivotsAreKeptPerAnimationAndTheFirstSavedListStays) {
  Load(Sheet("Moth", Five("moth", 2)));
  auto c = Register("Moth");
  Key(engine::KeyCode::LeftArrow);  // a preview leaves "Sing Left" shown
  h.Step(10);
  Key(engine::KeyCode::P);
  ASSERT_TRUE(PiviotEditor::editingPiviot);
  EXPECT_EQ(selection()->spriteRenderer->sprite->name(), "moth idle0000") << "pivot mode shows the frame it counts";
  EXPECT_EQ(selection()->transform().parent(), &pivots().transform()) << "the selection hangs under the marker";
  EXPECT_TRUE(pivots().piviotMenu->activeSelf());
  pivots().ChangeAnimation(0);
  Record(0.5f, 0.25f);
  pivots().ChangeFrame(false);
  Record(-1, 2);
  pivots().SavePiviot();
  // After saving, the stored list is still the working one.
  Record(-1.5f, 2);
  pivots().ChangeAnimation(1);
  Record(3, 3);
  pivots().SavePiviot();
  ASSERT_NE(Stored(*c, "idle"), nullptr);
  EXPECT_EQ(*Stored(*c, "idle"), (std::vector<SerializableVector2>{{0.5f, 0.25f}, {-1.5f, 2}}));
  EXPECT_EQ(*Stored(*c, "Sing Left"), (std::vector<SerializableVector2>{{3, 3}, {0, 0}}));
  // Saving idle again after selecting it anew keeps the first list.
  pivots().ChangeAnimation(0);
  Record(9, 9);
  pivots().SavePiviot();
  EXPECT_EQ(*Stored(*c, "idle"), (std::vector<SerializableVector2>{{0.5f, 0.25f}, {-1.5f, 2}}));
  // In pivot mode a drag moves the frame by what the cursor moved, wherever it was grabbed: a
  // nudge is a nudge.
  selection()->transform().SetLocalScale({50, 50, 1});  // the fixture's frames are 4 pixels wide
  selection()->transform().SetLocalPosition({0, 0, 0});
  h.Step();
  const engine::Vector3 from = selection()->transform().position();
  Drag({from.x + 0.4f, from.y + 1.5f}, {from.x + 0.7f, from.y + 1.4f});
  EXPECT_NEAR(selection()->transform().position().x, from.x + 0.3f, 0.03f);
  EXPECT_NEAR(selection()->transform().position().y, from.y - 0.1f, 0.03f);
  // Dragging moves the object only in pivot mode.
  Key(engine::KeyCode::P);
  EXPECT_FALSE(PiviotEditor::editingPiviot);
  EXPECT_EQ(selection()->transform().parent(), nullptr);
  const engine::Vector3 before = selection()->transform().position();
  Drag({before.x, before.y + 0.02f}, {before.x + 2, before.y + 1});
  EXPECT_EQ(selection()->transform().position(), before);
}

TEST_F(CharacterEditor, PivotsPreviewsAndTheCounterBelongToTheChosenCharacter) {
  Load(Sheet("Moth", Five("moth", 3)));
  auto moth = Register("Moth");
  Load(Sheet("Wasp", Five("wasp", 2), "wasp"), "wasp");
  auto wasp = Register("Wasp");
  // Wasp is chosen: its two idle frames, its pivots.
  pivots().ChangeAnimation(0);
  EXPECT_EQ(pivots().maxFrames, 1);
  Record(1, 1);
  pivots().SavePiviot();
  EXPECT_NE(Stored(*wasp, "idle"), nullptr);
  EXPECT_EQ(Stored(*moth, "idle"), nullptr) << "the other character's map is its own";
  Key(engine::KeyCode::LeftArrow);
  EXPECT_EQ(selection()->spriteRenderer->sprite->name(), "wasp left0000");
  // Choosing Moth in the list moves the counter, the previews and the pivots to Moth.
  m().charList->SetValue(0);
  h.Step();
  EXPECT_EQ(pivots().maxFrames, 2);
  EXPECT_EQ(pivots().reusableList.size(), 3u);
  Key(engine::KeyCode::K);
  h.Step(10);
  EXPECT_EQ(selection()->spriteRenderer->sprite->name(), "moth idle0002") << "Moth's idle played through";
  Record(2, 2);
  pivots().SavePiviot();
  EXPECT_EQ(*Stored(*moth, "idle"), (std::vector<SerializableVector2>{{2, 2}, {0, 0}, {0, 0}}));
  EXPECT_EQ(*Stored(*wasp, "idle"), (std::vector<SerializableVector2>{{1, 1}, {0, 0}}));
  // Preview keys are the field's while typing.
  m().sheetName->ActivateInputField();
  h.Step();
  Key(engine::KeyCode::RightArrow);
  h.Step(10);
  EXPECT_EQ(selection()->spriteRenderer->sprite->name(), "moth idle0002");
}

TEST_F(CharacterEditor, AnAnimationWithoutFramesShowsNoCounterAndRecordsNothing) {
  // A character whose record lists no frames for "Sing Up" (a mod may have one).
  auto empty = std::make_shared<VantryCharacter>();
  empty->characterName = "Hollow";
  for (const char* a : VantryCharacter::kAnimationNames) empty->animations[a] = {};
  GlobalDataSfutt::customCharacters.push_back(empty);
  m().animationPlayer->Choose(0);
  pivots().ChangeAnimation(3);
  h.Step();
  EXPECT_EQ(pivots().maxFrames, -1);
  EXPECT_TRUE(pivots().reusableList.empty());
  EXPECT_EQ(pivots().text->text, "") << "no counter";
  pivots().AddPiviot();
  pivots().ChangeFrame(false);
  pivots().SavePiviot();
  EXPECT_TRUE(empty->piviots.empty());
  Key(engine::KeyCode::P);
  EXPECT_FALSE(PiviotEditor::editingPiviot) << "pivot mode needs an animation with frames";
}

TEST_F(CharacterEditor, ASheetImageOutsideTheFolderIsRefused) {
  Load(Sheet("Moth", {"a0000", "a0001"}));
  const std::string dir = Dir("Evil");
  mod_test::WritePng(h.dataDir() + "/secret.png", 8, 4);
  mod_test::WriteText(dir + "/up.xml", mod_test::SheetXml("../secret.png", Row({"b0000"})));
  mod_test::WriteText(dir + "/abs.xml", mod_test::SheetXml(h.dataDir() + "/secret.png", Row({"b0000"})));
  for (const char* name : {"up", "abs"}) {
    m().LoadCustomSprite(dir);
    m().LoadXmlFile(name);
    EXPECT_TRUE(m().statusIsError()) << name;
    EXPECT_TRUE(m().status().find("outside") != std::string::npos || m().status().find("relative") != std::string::npos)
        << m().status();
    EXPECT_EQ(selection()->animationNames, std::vector<std::string>{"a"}) << "the object keeps its animations";
  }
}

TEST_F(CharacterEditor, FieldsRefuseWhatIsNoFiniteNumber) {
  SelectableObject* o = selection();
  ASSERT_NE(o, nullptr);
  o->transform().SetPosition({1, 2, 0});
  const int order = o->spriteRenderer->sortingOrder;
  for (const char* bad : {"NaN", "inf", "-inf", "1e39", "abc", ""}) {
    m().xCoord->SetText(bad);
    m().yCoord->SetText("0");
    m().SetPosition();
    m().xScale->SetText("1");
    m().yScale->SetText(bad);
    m().SetScale();
    EXPECT_EQ(o->transform().position(), (engine::Vector3{1, 2, 0})) << bad;
    EXPECT_EQ(o->transform().localScale(), (engine::Vector3{1, 1, 1})) << bad;
    EXPECT_TRUE(m().statusIsError()) << bad;
  }
  m().layer->contentType = engine::InputField::ContentType::Standard;  // as if pasted past the filter
  m().layer->SetText("nan");
  m().SetLayer();
  EXPECT_EQ(o->spriteRenderer->sortingOrder, order);
  m().xCoord->SetText("-0.5");
  m().yCoord->SetText("3");
  m().SetPosition();
  m().xScale->SetText("2");
  m().yScale->SetText("0.5");
  m().SetScale();
  m().layer->SetText("4");
  m().SetLayer();
  EXPECT_FALSE(m().statusIsError()) << m().status();
  EXPECT_EQ(o->transform().position(), (engine::Vector3{-0.5f, 3, 0}));
  EXPECT_EQ(o->transform().localScale(), (engine::Vector3{2, 0.5f, 1}));
  EXPECT_EQ(o->spriteRenderer->sortingOrder, 4);
}

}  // namespace
