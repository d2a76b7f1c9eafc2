// The dialogue editor in its scene: a new line, stepping, saving (isLeft sets isRight), the
// exact one-line export through the folder picker, importing three lines through the file
// picker, testing in the box, and the mends: an import without lines keeps the dialogue, an
// existing file is replaced only when the player says so, a failed write is shown, nothing
// typed is lost by stepping, and keys typed into a field stay in the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/scene_indexes.h"
#include "editors/dialogue_editor.h"
#include "engine/input/input.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/file_browser_panel.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "menus/tools_list.h"
#include "play/dialogue_box.h"
#include "scenes/game_statics.h"
#include "scenes/scene_table.h"

namespace {
using namespace Gloamreel;
namespace fs = std::filesystem;
using engine::KeyCode;

class DialogueEditorTest : public ::testing::Test {
 protected:
  DialogueEditorTest() {
    GameStatics::ResetAll();
    savedRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(h.dataDir() + "/no-assets");
    engine::Input::state().screenWidth = 1280;
    engine::Input::state().screenHeight = 720;
    RegisterScenes();
    engine::SceneManager::Register(kMenuScene, "Stand-in Menu", [](engine::Scene&) { engine::GameObject::Create("Menu Marker"); });
    folder = h.dataDir() + "/work";
    fs::create_directories(folder);
    h.LoadScene(kDialogueEditorScene);
    h.Step(2);
  }
  ~DialogueEditorTest() override {
    GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(savedRoot_);
  }

  DialogueEditor& ed() { return *DialogueEditor::instance; }
  std::string Counter() { return ed().selectedLineText->text; }
  void Press(KeyCode k) {
    const auto f = engine::Time::frameCount() + 1;
    h.input().KeyDownOnFrame(f, k);
    h.input().KeyUpOnFrame(f + 1, k);
    h.Step(2);
  }
  // Every browser answers with this path (or cancels when it is empty).
  void Answer(const std::string& path) {
    engine::FileBrowser::SetResponder([this, path](const engine::FileBrowserRequest& r) {
      asked.push_back(r);
      engine::FileBrowserResult res;
      res.success = !path.empty();
      if (res.success) res.paths = {path};
      return res;
    });
  }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  bool MenuLoaded() { return engine::GameObject::Find("Menu Marker") != nullptr; }

  engine::testing::Harness h;
  std::string folder;
  std::vector<engine::FileBrowserRequest> asked;

 private:
  std::string savedRoot_;
};

TEST_F(DialogueEditorTest, ANewEditorHoldsOneLineAndNewLinesAreSelectedAsTheyAreMade) {
  ASSERT_NE(DialogueEditor::instance.Get(), nullptr);
  EXPECT_EQ(ed().characterName->text(), "bf");
  EXPECT_EQ(ed().phrase->text(), "beep bop");
  EXPECT_FALSE(ed().isLeft->isOn());
  EXPECT_FALSE(ed().altAnim->isOn());
  EXPECT_EQ(Counter(), "Line 1/1");
  EXPECT_FALSE(ed().HasUnexportedChanges());
  ed().CreateNewLine();
  ed().CreateNewLine();
  EXPECT_EQ(Counter(), "Line 3/3");
  EXPECT_EQ(ed().selectedLine, 2);
  EXPECT_EQ(ed().dialogue.dialogues[2], (Dialogue{"bf", false, false, "beep bop"}));
  // The editor is one of the main menu's tools.
  bool listed = false;
  for (const ToolsList::Tool& t : ToolsList::FindTools())
    listed |= t.buildIndex == kDialogueEditorScene && t.label == "Dialogue Editor";
  EXPECT_TRUE(listed);
}

TEST_F(DialogueEditorTest, SteppingStaysInBoundsAndKeepsWhatWasTypedInTheLine) {
  ed().CreateNewLine();
  ed().phrase->SetText("second line");
  ed().ChangeSelectedLine(false);  // already the last: stays, and the edit is kept
  EXPECT_EQ(Counter(), "Line 2/2");
  EXPECT_EQ(ed().dialogue.dialogues[1].sentece, "second line");
  ed().ChangeSelectedLine(true);
  EXPECT_EQ(Counter(), "Line 1/2");
  EXPECT_EQ(ed().phrase->text(), "beep bop");
  ed().characterName->SetText("dad");
  ed().ChangeSelectedLine(true);  // the first: stays, fields refreshed from the (saved) line
  EXPECT_EQ(Counter(), "Line 1/2");
  EXPECT_EQ(ed().characterName->text(), "dad");
  EXPECT_EQ(ed().dialogue.dialogues[0].character, "dad");
  ed().ChangeSelectedLine(false);
  EXPECT_EQ(ed().phrase->text(), "second line");
  EXPECT_FALSE(ed().FieldsChanged());
}

TEST_F(DialogueEditorTest, ExportWritesTheExactOneLineFormIntoThePickedFolder) {
  ed().characterName->SetText("neighbor-cross");
  ed().phrase->SetText("Keep it \"down\"!");
  ed().isLeft->SetIsOn(true);
  ed().altAnim->SetIsOn(true);
  ed().SaveLine();
  ed().CreateNewLine();
  Answer(folder);
  ed().ExportDialogue();
  h.Step(3);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mode, engine::FileBrowserMode::PickFolder);
  EXPECT_EQ(asked[0].title, "Select Dialogue File");
  EXPECT_EQ(asked[0].buttonText, "Select");
  EXPECT_EQ(engine::Files::ReadAllText(folder + "/dialogue.json"),
            "{\"dialogues\":[{\"character\":\"neighbor-cross\",\"isRight\":true,\"altAnim\":true,"
            "\"sentece\":\"Keep it \\\"down\\\"!\"},"
            "{\"character\":\"bf\",\"isRight\":false,\"altAnim\":false,\"sentece\":\"beep bop\"}]}");
  EXPECT_NE(ed().statusText().find("Exported 2 lines"), std::string::npos) << ed().statusText();
  EXPECT_FALSE(ed().HasUnexportedChanges());
  EXPECT_TRUE(h.LogContains("Export: success True"));

  // A cancelled browser changes nothing and says so in the log.
  Answer("");
  ed().ExportDialogue();
  h.Step(3);
  EXPECT_TRUE(h.LogContains("Export: success False"));
}

TEST_F(DialogueEditorTest, ExportAsksBeforeReplacingAndShowsAWriteThatFailed) {
  Write(folder + "/dialogue.json", "theirs");
  Answer(folder);
  ed().ExportDialogue();
  h.Step(3);
  ASSERT_TRUE(ed().asking());
  Press(KeyCode::Escape);  // keep it
  EXPECT_FALSE(ed().asking());
  EXPECT_EQ(engine::Files::ReadAllText(folder + "/dialogue.json"), "theirs");
  EXPECT_FALSE(MenuLoaded()) << "the Escape answered the question";
  ed().ExportDialogue();
  h.Step(3);
  ASSERT_TRUE(ed().asking());
  Press(KeyCode::Return);  // replace
  EXPECT_EQ(engine::Files::ReadAllText(folder + "/dialogue.json"), ed().dialogue.ToJson());

  // A folder where "dialogue.json" is itself a folder cannot take the file: the editor says
  // so and does not count the dialogue as exported.
  const std::string blocked = h.dataDir() + "/blocked";
  fs::create_directories(blocked + "/dialogue.json/inside");
  ed().phrase->SetText("new words");
  Answer(blocked);
  ed().ExportDialogue();
  h.Step(3);
  ASSERT_TRUE(ed().asking());
  ed().Answer(true);
  EXPECT_NE(ed().statusText().find("Not exported"), std::string::npos) << ed().statusText();
  EXPECT_TRUE(ed().HasUnexportedChanges());
  EXPECT_TRUE(fs::is_directory(blocked + "/dialogue.json"));
}

TEST_F(DialogueEditorTest, ImportingThreeLinesSelectsTheFirstAndAFileWithoutLinesKeepsTheDialogue) {
  const std::string file = folder + "/three.json";
  Write(file, R"({"dialogues":[{"character":"dad","isRight":false,"altAnim":false,"sentece":"One."},)"
              R"({"character":"bf","isRight":true,"altAnim":false,"sentece":"Two."},)"
              R"({"Character":"gf","ISRIGHT":true,"sentece":"Three."}]})");
  Answer(file);
  ed().LoadDialogue();
  h.Step(3);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mode, engine::FileBrowserMode::OpenFile);
  ASSERT_EQ(asked[0].filters.size(), 1u);
  EXPECT_EQ(asked[0].filters[0].name, "DialogueFile");
  EXPECT_EQ(asked[0].filters[0].extensions, (std::vector<std::string>{".json"}));
  EXPECT_EQ(asked[0].defaultFilter, ".json");
  EXPECT_EQ(Counter(), "Line 1/3");
  EXPECT_EQ(ed().characterName->text(), "dad");
  EXPECT_EQ(ed().dialogue.dialogues[2], (Dialogue{"gf", true, false, "Three."}));
  EXPECT_EQ(ed().lastFolder(), folder);
  EXPECT_TRUE(h.LogContains("Import: success True"));

  // Files without lines, or not dialogues at all, leave the three lines where they are.
  const char* bad[] = {"{}", R"({"dialogues": null})", R"({"dialogues": []})", "not json", "{\"dialogues\":[1]}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Write(folder + "/bad.json", text);
    Answer(folder + "/bad.json");
    ed().LoadDialogue();
    h.Step(3);
    EXPECT_EQ(ed().dialogue.dialogues.size(), 3u);
    EXPECT_EQ(Counter(), "Line 1/3");
    EXPECT_FALSE(ed().statusText().empty());
  }
  EXPECT_NE(ed().statusText().find("Not imported"), std::string::npos);
  Write(folder + "/bad.json", "{}");
  ed().LoadDialogue();
  h.Step(3);
  EXPECT_NE(ed().statusText().find("holds no lines: the dialogue is kept"), std::string::npos) << ed().statusText();
}

TEST_F(DialogueEditorTest, KeysTypedIntoAFieldStayThereAndEscapeAsksBeforeLosingChanges) {
  // Typing into the text field, then Escape and Return: the field takes them.
  ed().phrase->ActivateInputField();
  engine::ScriptedEvent e;
  e.kind = engine::ScriptedEvent::Kind::Text;
  e.atFrame = engine::Time::frameCount() + 1;
  e.text = "!";
  h.input().Add(e);
  h.Step();
  Press(KeyCode::Escape);
  EXPECT_FALSE(MenuLoaded());
  EXPECT_FALSE(ed().asking());
  ed().phrase->ActivateInputField();
  Press(KeyCode::Return);
  EXPECT_FALSE(MenuLoaded());
  EXPECT_FALSE(ed().phrase->isFocused());

  // Unexported changes: Escape asks; Escape again stays; Return leaves.
  ed().phrase->SetText("words nobody exported");
  h.Step();
  EXPECT_TRUE(ed().FieldsChanged());
  EXPECT_TRUE(ed().unsavedMark->activeSelf());
  Press(KeyCode::Escape);
  ASSERT_TRUE(ed().asking());
  Press(KeyCode::Escape);
  EXPECT_FALSE(ed().asking());
  EXPECT_FALSE(MenuLoaded());
  Press(KeyCode::Escape);
  ASSERT_TRUE(ed().asking());
  Press(KeyCode::Return);
  h.Step(2);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(DialogueEditorTest, TheTestPlaysTheLinesInTheBoxAndStartsNoSong) {
  ed().characterName->SetText("dad");
  ed().phrase->SetText("Sing, then.");
  ed().CreateNewLine();  // saves the first line first
  ed().TestDialogue();
  DialogueBox* box = DialogueBox::Instance.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->testMode);
  EXPECT_TRUE(box->inDialogue);
  EXPECT_TRUE(ed().testing());
  EXPECT_FALSE(ed().editorPanel->activeSelf()) << "the editor makes room for the box";
  ASSERT_EQ(box->senteces.size(), 2u);
  EXPECT_EQ(box->senteces[0], (Dialogue{"dad", false, false, "Sing, then."}));
  // Escape ends the test, not the editor.
  h.RunFor(0.2);
  Press(KeyCode::Escape);
  EXPECT_FALSE(box->inDialogue);
  EXPECT_FALSE(MenuLoaded());
  h.RunFor(2);
  EXPECT_TRUE(box->songHandedOver());
  EXPECT_FALSE(ed().testing());
  EXPECT_TRUE(ed().editorPanel->activeSelf());
  EXPECT_FALSE(MenuLoaded());
}

// Through the real browser: the folder picker is the engine's, opened on the editor's title.
TEST_F(DialogueEditorTest, TheExportBrowserIsTheEnginesFolderPicker) {
  ed().ExportDialogue();
  h.Step(2);
  engine::FileBrowserPanel* panel = engine::FileBrowser::current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->request.title, "Select Dialogue File");
  EXPECT_EQ(panel->request.mode, engine::FileBrowserMode::PickFolder);
  panel->Navigate(folder);
  ASSERT_TRUE(panel->CreateFolder("Porch Light"));  // a song folder that is not there yet
  panel->Confirm();
  h.Step(3);
  EXPECT_TRUE(fs::is_regular_file(folder + "/Porch Light/dialogue.json"));
  // The next export opens where this one went; Escape closes the browser, not the editor.
  ed().ExportDialogue();
  h.Step(2);
  panel = engine::FileBrowser::current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->folder(), folder + "/Porch Light");
  Press(KeyCode::Escape);
  h.Step(2);
  EXPECT_FALSE(engine::FileBrowser::isOpen());
  EXPECT_FALSE(ed().asking());
  EXPECT_FALSE(MenuLoaded());
}

}  // namespace
