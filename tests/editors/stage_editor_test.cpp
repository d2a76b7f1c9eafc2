// The stage editor on its own scene: sheets grouped into animations, what static markers refuse,
// selecting and dragging with the mouse, fields that refuse what is no number, the zoom, the
// camera test and glide, and the export (folder from the browser, pictures and sheets copied
// and renamed beside "stage.json", the replace question, a failed write shown).
#include <gtest/gtest.h>

#include <cmath>

#include "editors/debug_camera_controller.h"
#include "editors/dialogue_editor.h"
#include "editors/editor_numbers.h"
#include "editors/level_creator_manager.h"
#include "editors/level_editor_manager.h"
#include "editors/level_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/dropdown.h"
#include "menus/main_menu.h"
#include "menus/menu_menager.h"
#include "scenes/menu_scene.h"
#include "tests/editors/editor_test_support.h"

namespace {

using namespace Gloamreel;
using editor_test::ReadFile;
namespace fs = std::filesystem;
using engine::GameObject;
using mod_test::Row;

// Drives the stage editor through the handlers its panel uses and through made-up mouse input,
// then checks objects, camera, status and exported files. The constructor loads the scene, so each
// test starts from a fresh editor reached through its static instance. A test usually makes and
// selects an object, fills text fields and calls the handler that reads them. Where a dialog is
// expected its answer is given before the call that opens it, and the test then settles before
// checking. The last test uses a fixture of its own to leave three editors with Escape.
class StageEditor : public editor_test::EditorTest {
 protected:
  StageEditor() {
    h.LoadScene(kStageEditorScene);
    h.Step();
  }

  // Dereferences the static instance unchecked, so it depends on the constructor having loaded the
  // scene first.
  LevelCreatorManager& m() { return *LevelCreatorManager::Instance; }
  engine::Camera& cam() { return *m().mainCamera; }

  // A new object, selected, placed at `at`.
  LevelObject* NewObject(engine::Vector2 at = {-1, -1}) {
    // Adding also selects, which is how the new object is found again: it is read back from the
    // selection one step later. Callers that need nothing selected must clear the selection
    // themselves.
    m().AddNewObject();
    h.Step();
    LevelObject* o = m().selectedSelectableObject.Get();
    o->transform().SetPosition({at.x, at.y, 0});
    h.Step();
    return o;
  }
  // A sheet `name`.xml in `folder` whose image `image` holds 4 x 4 frames named as given.
  std::string Sheet(const std::string& folder, const std::string& name, const std::string& image,
                    const std::vector<std::string>& frames) {
    // The picture is as wide as the row of frames: five names give 20 x 4 pixels, so no 4 x 4
    // frame reaches past its edge.
    const std::string dir = Dir(folder);
    mod_test::WriteText(dir + "/" + name + ".xml", mod_test::SheetXml(image, Row(frames)));
    mod_test::WritePng(dir + "/" + image, 4 * int(frames.size()), 4);
    return dir;
  }
  // Loads the sheet onto the selection through the panel: the name typed, the folder picked.
  void LoadSheet(const std::string& dir, const std::string& name) {
    // Works on whatever is selected, so the target object must be selected first. The answer has
    // to be in place before LoadXmlFile asks for a folder.
    m().imageName->SetText(name);
    Answer(dir);
    m().LoadXmlFile();
    Settle();
  }
  // Fills the field and no more; the object changes when SetPosition, SetScale or SetLayer is
  // called afterwards.
  void Field(const engine::Ref<engine::InputField>& f, const std::string& text) { f->SetText(text); }
  std::vector<std::string> Options() {
    std::vector<std::string> out;
    for (const auto& o : m().animDropdown->options) out.push_back(o.text);
    return out;
  }
};

TEST_F(StageEditor, SheetsGroupIntoAnimationsByBaseName) {
  struct Case {
    std::vector<std::string> frames;
    std::vector<std::string> names;
    std::vector<int> counts;
  };
  // Grouping goes by unbroken runs, not by distinct names. In the second case a0, b0, a1 change
  // base name at every frame, so they make three animations of one frame each, and "a" is listed
  // twice.
  const Case cases[] = {
      {{"idle0000", "idle0001", "hey0000", "hey0001", "hey0002"}, {"idle", "hey"}, {2, 3}},
      {{"a0", "b0", "a1"}, {"a", "b", "a"}, {1, 1, 1}},
      {{"0001", "0002"}, {""}, {2}},  // a name of digits only has an empty base name
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new object per case keeps one sheet's animations out of the next case's counts.
    LevelObject* o = NewObject();
    const std::string dir = Sheet("sheets/" + std::to_string(++n), "sheet", "sheet.png", c.frames);
    LoadSheet(dir, "sheet");
    EXPECT_TRUE(o->hasAnimation);
    EXPECT_EQ(o->animationNames(), c.names);
    EXPECT_EQ(o->nFramesPerAnim, c.counts);
    EXPECT_EQ(o->nAnims, int(c.names.size()));
    EXPECT_EQ(Options(), c.names) << "the dropdown lists the animations in order";
    EXPECT_TRUE(o->frames.empty()) << "the frames are let go once grouped";
  }
  // The entry for idle holds exactly its two frames; a name used twice keeps its first run.
  LevelObject* o = NewObject();
  // The loop used folders 1 to 3, so 4 is a new one. This sheet's two names differ, which lets the
  // map entries be checked by size.
  LoadSheet(Sheet("sheets/4", "sheet", "sheet.png", {"idle0000", "idle0001", "hey0000", "hey0001", "hey0002"}), "sheet");
  ASSERT_EQ(o->sprites.at("idle").size(), 2u);
  EXPECT_EQ(o->sprites.at("idle")[1]->name(), "idle0001");
  EXPECT_EQ(o->sprites.at("hey").size(), 3u);
  EXPECT_EQ(asked.back().title, "Select Sprites Folder");
  EXPECT_EQ(asked.back().mode, engine::FileBrowserMode::PickFolder);

  // Playing the dropdown's animation shows its frames once, 40 a second, ending on the last.
  m().animDropdown->SetValue(1);
  // Value 1 is "hey". Its three frames at 40 a second last 0.075 s, and twelve steps of a sixtieth
  // of a second make 0.2 s, so playback is over when the sprite is checked.
  m().PlayAnimatioThing();
  h.Step(12);
  EXPECT_EQ(o->spriteRenderer->sprite->name(), "hey0002");
  // Its default animation is shown at once.
  m().SetDefaultAnimation();
  // The dropdown still stands at 1, so "hey" becomes the default, and its first frame replaces the
  // last one that playing left on show.
  EXPECT_EQ(o->defAnim, 1);
  EXPECT_EQ(o->spriteRenderer->sprite->name(), "hey0000");
}

TEST_F(StageEditor, ASheetOrImageThatCannotBeUsedChangesNothing) {
  LevelObject* o = NewObject();
  // A good sheet goes on first, so a refused one has animations to damage and the checks below can
  // notice it.
  LoadSheet(Sheet("good", "sheet", "sheet.png", {"a0000", "a0001"}), "sheet");
  ASSERT_EQ(o->animationNames(), std::vector<std::string>{"a"});
  const std::string dir = Dir("bad");
  // A real picture one level above the sheet's folder. Since it exists and is big enough for the
  // frame, the two sheets naming it can be refused for where it lies, not for being absent.
  mod_test::WritePng(h.dataDir() + "/outside.png", 8, 4);
  mod_test::WriteText(dir + "/up.xml", mod_test::SheetXml("../outside.png", Row({"b0000"})));
  mod_test::WriteText(dir + "/abs.xml", mod_test::SheetXml(h.dataDir() + "/outside.png", Row({"b0000"})));
  // Cut off inside a tag, so parsing fails; "missing" in the list below has no file at all.
  mod_test::WriteText(dir + "/broken.xml", "<TextureAtlas imagePath=\"x.png\"><SubTexture");
  for (const char* name : {"up", "abs", "broken", "missing"}) {
    LoadSheet(dir, name);
    EXPECT_TRUE(m().statusIsError()) << name;
    if (std::string(name) == "up" || std::string(name) == "abs")
      EXPECT_NE(m().status().find("outside"), std::string::npos) << m().status();
    EXPECT_EQ(o->animationNames(), std::vector<std::string>{"a"}) << name << ": the object keeps its animations";
  }
  // A cancelled dialog changes nothing either; a picture that is no picture is refused.
  const auto before = o->spriteRenderer->sprite;
  Answer(std::nullopt);
  m().LoadCustomSprite();
  Settle();
  EXPECT_EQ(o->spriteRenderer->sprite, before);
  // The name ends in .png, so it suits the dialog's filter and the contents alone are the reason
  // to refuse it.
  mod_test::WriteText(dir + "/fake.png", "not a picture");
  Answer(dir + "/fake.png");
  m().LoadCustomSprite();
  Settle();
  EXPECT_EQ(o->spriteRenderer->sprite, before);
  EXPECT_TRUE(m().statusIsError());
  EXPECT_EQ(asked.back().title, "Select Image");
  EXPECT_EQ(asked.back().buttonText, "Load");
  ASSERT_EQ(asked.back().filters.size(), 1u);
  EXPECT_EQ(asked.back().filters[0].name, "Images");
  EXPECT_EQ(asked.back().defaultFilter, ".png");
}

TEST_F(StageEditor, AStaticMarkerMovesButKeepsItsNameScaleLayerAndCannotBeDeleted) {
  GameObject* marker = m().bfPos.Get();
  Click({marker->transform().position().x, marker->transform().position().y});
  ASSERT_EQ(m().selectedObject.Get(), marker) << "a click on the marker selects it";
  auto* o = marker->GetComponent<LevelObject>();
  // Name and layer are noted before the edits, because the marker's own values are what must
  // survive them.
  const std::string name = o->objName;
  const int order = o->spriteRenderer->sortingOrder;
  m().SetName("Renamed");
  Field(m().xScale, "3");
  Field(m().yScale, "3");
  m().SetScale();
  Field(m().layer, "-50");
  m().SetLayer();
  // Position is the one edit a marker accepts. It comes after the refused ones, which shows that
  // they do not block it.
  Field(m().xCoord, "1.5");
  Field(m().yCoord, "-2");
  m().SetPosition();
  EXPECT_EQ(o->objName, name);
  EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.05f);
  EXPECT_EQ(o->spriteRenderer->sortingOrder, order);
  EXPECT_FLOAT_EQ(marker->transform().position().x, 1.5f);
  EXPECT_FLOAT_EQ(marker->transform().position().y, -2);
  // No single image (no dialog opens), no deleting.
  m().LoadCustomSprite();
  Settle();
  // Empty means no dialog was opened in this whole test, not just by the last call.
  EXPECT_TRUE(asked.empty());
  m().DeleteObject();
  // The step gives a removal put off to the end of the frame time to happen before the marker is
  // looked for.
  h.Step();
  EXPECT_TRUE(m().bfPos) << "the marker is still there";
  // With markers not selectable a click on one selects nothing.
  m().SelectObject(nullptr, nullptr);
  // The object covers x -6 to -4 and y 3 to 5, well away from the marker at (1.5, -2). The ignored
  // click must therefore leave this selection standing rather than clear it.
  LevelObject* other = NewObject({-6, 3});
  m().SetCanSelectThing(false);
  Click({1.5f, -2});
  EXPECT_EQ(m().selectedSelectableObject.Get(), other);
}

TEST_F(StageEditor, DraggingMovesThePivotToTheCursorUnlessSwitchedOff) {
  LevelObject* o = NewObject({-4, -2});  // a 2 x 2 placeholder from its bottom-left corner
  m().SelectObject(nullptr, nullptr);
  // The press lands in the middle of the object, one unit from its pivot each way. A drag that
  // kept this offset would end at (-3.2, -0.6); the pivot jumps to the cursor instead and ends at
  // (-2.2, 0.4).
  Drag({-3, -1}, {-2.2f, 0.4f});
  EXPECT_EQ(m().selectedSelectableObject.Get(), o) << "the press selected it";
  EXPECT_NEAR(o->transform().position().x, -2.2f, 0.02f);
  EXPECT_NEAR(o->transform().position().y, 0.4f, 0.02f);
  EXPECT_FALSE(o->dragging) << "releasing ends the drag";
  // The coordinate field follows the drag, rounded the same way as elsewhere in the editor.
  EXPECT_EQ(m().xCoord->text(), Rounded3(o->transform().position().x));

  m().SetMoveObject(false);
  const engine::Vector3 before = o->transform().position();
  m().SelectObject(nullptr, nullptr);
  // Half a unit in from the corner is still inside the 2 x 2 placeholder, so the press hits it
  // wherever the first drag left it.
  Drag({before.x + 0.5f, before.y + 0.5f}, {before.x + 3, before.y - 2});
  EXPECT_EQ(m().selectedSelectableObject.Get(), o) << "dragging with moving off still selects";
  EXPECT_EQ(o->transform().position(), before);

  // An object under a panel is not picked through it.
  const engine::Vector3 under = cam().ScreenToWorldPoint({1100, 360, 0});
  // Puts the object's middle exactly under the screen point that is clicked, so the panel is the
  // one thing that can stop the pick.
  o->transform().SetPosition({under.x - 1, under.y - 1, 0});
  m().SelectObject(nullptr, nullptr);
  h.Step();
  Mouse(editor_test::K::MouseMove, {1100, 360});
  Mouse(editor_test::K::MouseDown, {1100, 360});
  Mouse(editor_test::K::MouseUp, {1100, 360});
  EXPECT_EQ(m().selectedSelectableObject.Get(), nullptr) << "the properties panel lies over it";
}

TEST_F(StageEditor, FieldsRefuseWhatIsNoFiniteNumber) {
  LevelObject* o = NewObject({1, 2});
  // Number parsers commonly accept the spellings of NaN and infinity, 1e39 is past the largest
  // float (about 3.4e38), and "1.5x" starts as a number but does not end as one.
  for (const char* bad : {"NaN", "nan", "inf", "-inf", "1e39", "abc", "", "1.5x"}) {
    Field(m().xCoord, bad);
    // The other field holds a good value on purpose: a pair is applied whole or not at all, so y
    // must stay 2 and not become 0.
    Field(m().yCoord, "0");
    m().SetPosition();
    Field(m().xScale, bad);
    Field(m().yScale, "1");
    m().SetScale();
    EXPECT_EQ(o->transform().position(), (engine::Vector3{1, 2, 0})) << bad;
    EXPECT_EQ(o->transform().localScale(), (engine::Vector3{1, 1, 1})) << bad;
    EXPECT_TRUE(m().statusIsError());
  }
  // Lifts the field's own filter so that "2.5" reaches SetLayer, which must refuse it rather than
  // cut it to 2.
  m().layer->contentType = engine::InputField::ContentType::Standard;  // as if pasted past the filter
  Field(m().layer, "2.5");
  m().SetLayer();
  EXPECT_EQ(o->spriteRenderer->sortingOrder, 0);
  // Spaces around a number and exponents are accepted: " -0.25 " gives -0.25 and "1e1" gives 10.
  Field(m().xCoord, " -0.25 ");
  Field(m().yCoord, "1e1");
  m().SetPosition();
  Field(m().layer, "7");
  m().SetLayer();
  EXPECT_EQ(o->transform().position(), (engine::Vector3{-0.25f, 10, 0}));
  EXPECT_EQ(o->spriteRenderer->sortingOrder, 7);
}

TEST_F(StageEditor, TheWheelZoomsInForwardWithinBoundsAndTheMiddleButtonPans) {
  const float size = cam().orthographicSize;
  // A point in screen pixels over the open stage, clear of the properties panel.
  const engine::Vector2 world{300, 360};
  Wheel(world, 1);
  EXPECT_NEAR(cam().orthographicSize, size - 0.1f * m().scrollMult, 1e-4);
  // Counts from the size the first turn left: one notch in and two out add up to one notch out
  // from the start.
  Wheel(world, -2);
  EXPECT_NEAR(cam().orthographicSize, size + 0.1f * m().scrollMult, 1e-4);
  Wheel(world, 500);
  EXPECT_FLOAT_EQ(cam().orthographicSize, engine::kMinOrthographicSize) << "the size stays positive";
  // Over the properties panel the wheel does not zoom.
  Wheel({1100, 300}, -3);
  EXPECT_FLOAT_EQ(cam().orthographicSize, engine::kMinOrthographicSize);

  const engine::Vector3 grabbed = cam().ScreenToWorldPoint({300, 360, 0});
  Mouse(editor_test::K::MouseMove, {300, 360}, 2);
  Mouse(editor_test::K::MouseDown, {300, 360}, 2);
  Mouse(editor_test::K::MouseMove, {420, 300}, 2);
  // Converted through the camera after it moved: the world point grabbed at the press must now lie
  // under the new cursor position.
  const engine::Vector3 now = cam().ScreenToWorldPoint({420, 300, 0});
  EXPECT_NEAR(now.x, grabbed.x, 1e-3);
  EXPECT_NEAR(now.y, grabbed.y, 1e-3);
  EXPECT_NEAR(m().oldMousePos.x, grabbed.x, 1e-3);
  Mouse(editor_test::K::MouseUp, {420, 300}, 2);
}

TEST_F(StageEditor, TheCameraTestAndTheGlideEndExactlyOnTheMarkerWithZNeverAboveMinus10) {
  m().TestCameraThing();
  EXPECT_EQ(cam().transform().position(), (engine::Vector3{0, 0, -10}));
  EXPECT_FLOAT_EQ(cam().orthographicSize, 5);
  auto* glide = cam().GetComponent<DebugCameraController>();
  ASSERT_NE(glide, nullptr);
  // Both markers lie at z 0, so a glide that copied the whole position would bring the camera
  // forward to 0 instead of holding it at -10.
  m().bfCamPos->transform().SetPosition({2.345f, -1.23f, 0});
  m().enemyCamPos->transform().SetPosition({-3.3f, 0.7f, 0});
  // The second glide starts where the first ended, so both directions are covered.
  for (bool enemy : {false, true}) {
    glide->Transition(enemy);
    const engine::Vector3 target = (enemy ? m().enemyCamPos : m().bfCamPos)->transform().position();
    int frames = 0;
    // The cap of 400 turns a glide that never finishes into a failed check instead of a hang.
    while (glide->fraction < 1 && frames < 400) {
      h.Step();
      ++frames;
      EXPECT_LE(cam().transform().position().z, -10);
    }
    EXPECT_NEAR(frames, 120, 2) << "two seconds at the default speed";
    // One more step after the fraction reaches 1 lets the final position be set; the comparisons
    // below are exact, with no tolerance.
    h.Step();
    EXPECT_EQ(cam().transform().position().x, target.x);
    EXPECT_EQ(cam().transform().position().y, target.y);
    EXPECT_EQ(cam().transform().position().z, -10);
  }
}

TEST_F(StageEditor, ExportNeedsTextInThePathButTakesTheFolderFromTheDialog) {
  NewObject();
  m().ButtonExport();
  Settle();
  EXPECT_TRUE(asked.empty()) << "a blank path opens no dialog";
  Field(m().exportPath, "   ");
  m().ButtonExport();
  Settle();
  EXPECT_TRUE(asked.empty());

  // This folder is never created. The typed text merely opens the way to the dialog, and the
  // picked folder receives the file.
  const std::string typed = h.dataDir() + "/typed";
  const std::string picked = Dir("picked");
  Field(m().exportPath, typed);
  Answer(picked);
  m().ButtonExport();
  Settle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select Export Path");
  EXPECT_EQ(asked[0].buttonText, "Select");
  EXPECT_TRUE(fs::exists(picked + "/stage.json"));
  EXPECT_FALSE(fs::exists(typed));
  EXPECT_FALSE(m().selectingSprite);
  // Cancelled: nothing written, nothing asked.
  fs::remove(picked + "/stage.json");
  Answer(std::nullopt);
  m().ButtonExport();
  Settle();
  EXPECT_FALSE(fs::exists(picked + "/stage.json"));
}

// The editors leave with Escape for the real menu, which opens on the tools list they were
// picked from; an Escape typed into a field stays in the editor.
class EditorEscape : public editor_test::EditorTest {};

TEST_F(EditorEscape, EscapeGoesBackToTheToolsList) {
  // Has to come before the first Escape, so that leaving an editor loads the real menu, whose
  // instance is checked below.
  RegisterMenuScene();
  MenuMenager::isStartMenuActive = true;  // past the title, as after any visit
  for (int scene : {kStageEditorScene, kCharacterEditorScene, kDialogueEditorScene}) {
    SCOPED_TRACE(scene);
    h.LoadScene(scene);
    h.Step();
    // Looked up after the load, as each editor's instance belongs to the scene just opened.
    engine::InputField* field = scene == kStageEditorScene       ? LevelCreatorManager::Instance->xCoord.Get()
                                : scene == kCharacterEditorScene ? LevelEditorManager::Instance->xCoord.Get()
                                                                 : DialogueEditor::instance->characterName.Get();
    field->Select();
    field->ActivateInputField();
    h.Step();
    Key(engine::KeyCode::Escape);
    // No menu instance means the menu scene was not loaded. In later rounds this also shows that
    // the previous round's menu is gone.
    EXPECT_EQ(MenuMenager::instance.Get(), nullptr) << "an Escape typed into a field stays in the editor";
    field->DeactivateInputField();
    // The field must have let go of the keyboard before the next Escape, or that one would count
    // as typed too.
    h.Step();
    Key(engine::KeyCode::Escape);
    h.Step(2);
    MenuMenager* menu = MenuMenager::instance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentMenu, 1);
    EXPECT_TRUE(menu->mainMenu->activeInHierarchy());
    ASSERT_NE(menu->mainMenuScript.Get(), nullptr);
    EXPECT_TRUE(menu->mainMenuScript->toolsList->activeInHierarchy());
    // The flag is static and outlives the scenes, so one left set would carry over into the next
    // round.
    EXPECT_FALSE(MenuMenager::backFromTool);
  }
}

}  // namespace
