// The in-game file browser, driven as a player drives it (keys, typing, clicks, the wheel) on a
// small folder tree: filters, picking a file, a folder and a place to save, new folders,
// cancelling, the folder it opens in, and a folder that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/file_browser_panel.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace {
using namespace engine;
using ui_test::K;
namespace fs = std::filesystem;

// Awaits the browser from a routine of its own, as an editor does.
class Asker : public Component {
 public:
  std::shared_ptr<FileBrowserResult> result = std::make_shared<FileBrowserResult>();
  bool finished = false;
  void Ask(FileBrowserRequest r) { StartRoutine(Run(std::move(r))); }

 private:
  Routine Run(FileBrowserRequest r) {
    co_await FileBrowser::Show(std::move(r), result);
    finished = true;
  }
};

FileBrowserRequest Titled(FileBrowserMode mode, const std::string& title, const std::string& initialFolder = "") {
  FileBrowserRequest r;
  r.mode = mode;
  r.title = title;
  r.initialFolder = initialFolder;
  return r;
}

class FileBrowserTest : public ui_test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    FileBrowser::ResetAll();
    top = h.dataDir() + "/tree";
    for (const char* d : {"songs/porch-light", "songs/fence-talk", "mods"}) fs::create_directories(top + "/" + d);
    for (const char* f : {"a.json", "B.JSON", "notes.txt", "songs/porch-light/dialogue.json", ".hidden.json"})
      std::ofstream(top + "/" + f) << "{}";
    asker = GameObject::Create("Editor")->AddComponent<Asker>();
  }
  void TearDown() override { FileBrowser::ResetAll(); }

  FileBrowserPanel* Open(FileBrowserMode mode, const std::string& title = "Select Dialogue File",
                         std::vector<FileFilter> filters = {{"DialogueFile", {".json"}}}) {
    FileBrowserRequest r;
    r.mode = mode;
    r.title = title;
    r.buttonText = "Select";
    r.filters = std::move(filters);
    r.defaultFilter = ".json";
    r.initialFolder = top;
    asker->Ask(r);
    Frame();
    return FileBrowser::current();
  }
  void Press(KeyCode k, bool ctrl = false) {
    const auto f = Time::frameCount() + 1;
    if (ctrl) h.input().KeyDownOnFrame(f, KeyCode::LeftControl);
    h.input().KeyDownOnFrame(f, k);
    h.input().KeyUpOnFrame(f + 1, k);
    if (ctrl) h.input().KeyUpOnFrame(f + 1, KeyCode::LeftControl);
    h.Step(2);
  }
  void TypeNow(const std::string& text) {
    Type(text);
    Frame();
  }
  static std::vector<std::string> Labels(const FileBrowserPanel& p) {
    std::vector<std::string> out;
    for (const auto& r : p.rows()) out.push_back(r.label);
    return out;
  }
  // Centre of the row object showing list row `index` (window pixels = canvas units here).
  Vector2 RowCentre(FileBrowserPanel& p, int index) {
    for (const auto& r : p.ui.rowPool) {
      GameObject* go = r.Get();
      if (!go || !go->activeSelf()) continue;
      auto* t = go->transform().Find("Name")->gameObject().GetComponent<Text>();
      const std::string want = p.rows()[std::size_t(index)].isParent ? ".. (parent folder)" : p.rows()[std::size_t(index)].label;
      if (t->text == want) {
        const Rect c = RectTransform::Of(*go)->canvasRect();
        return {c.x + c.width / 2, c.y + c.height / 2};
      }
    }
    ADD_FAILURE() << "row " << index << " is not on screen";
    return {};
  }
  void DoubleClick(Vector2 at) {
    Click(at);
    Do(K::MouseDown, at);
    Do(K::MouseUp, at);
  }

  std::string top;
  Asker* asker = nullptr;
};

TEST_F(FileBrowserTest, TheNamedFilterShowsItsFilesBesideAllFilesAndAFileIsPickedWithReturn) {
  FileBrowserPanel* p = Open(FileBrowserMode::OpenFile);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(FileBrowser::IsBlockingInput());
  EXPECT_EQ(p->folder(), top);
  // Folders first, then the files the filter passes (any case), never hidden ones.
  EXPECT_EQ(Labels(*p), (std::vector<std::string>{"..", "mods", "songs", "a.json", "B.JSON"}));
  ASSERT_EQ(p->filters().size(), 2u);
  EXPECT_EQ(p->filters()[0].Label(), "DialogueFile (*.json)");
  EXPECT_EQ(p->filters()[1].Label(), "All files (*)");
  EXPECT_EQ(p->ui.filter->value(), 0);
  // The all-files entry shows the rest.
  p->ui.filter->SetValue(1);
  EXPECT_EQ(Labels(*p), (std::vector<std::string>{"..", "mods", "songs", "a.json", "B.JSON", "notes.txt"}));
  p->SetFilter(0);

  // Down twice from "mods" reaches "a.json"; Return picks it.
  EXPECT_EQ(p->rows()[std::size_t(p->selected())].label, "mods");
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  EXPECT_EQ(p->rows()[std::size_t(p->selected())].label, "a.json");
  Press(KeyCode::Return);
  Frame();
  EXPECT_TRUE(asker->finished);
  EXPECT_TRUE(asker->result->success);
  EXPECT_EQ(asker->result->path(), top + "/a.json");
  EXPECT_FALSE(FileBrowser::isOpen());
  Frame();
  EXPECT_EQ(GameObject::Find("File Browser"), nullptr);

  // The next browser with this title opens where the file was; another title in the data folder.
  EXPECT_EQ(FileBrowser::StartFolder(Titled(FileBrowserMode::OpenFile, "Select Dialogue File")), top);
  const FileBrowserRequest other = Titled(FileBrowserMode::OpenFile, "Select Chart");
  EXPECT_EQ(FileBrowser::StartFolder(other), BrowserPaths::Normalise(Files::PersistentDataPath()));
}

TEST_F(FileBrowserTest, AFolderIsEnteredWithReturnOrADoubleClickAndPickedWithTheButton) {
  FileBrowserPanel* p = Open(FileBrowserMode::PickFolder);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ui.filter.Get(), nullptr) << "a folder picker has no filter";
  // Files show, dimmed, so the player sees what a folder holds; they cannot be picked.
  ASSERT_TRUE(p->SelectName("notes.txt"));
  EXPECT_FALSE(p->rows()[std::size_t(p->selected())].pickable);
  Press(KeyCode::Return);
  EXPECT_TRUE(FileBrowser::isOpen());
  EXPECT_EQ(p->folder(), top);

  ASSERT_TRUE(p->SelectName("songs"));
  Press(KeyCode::Return);
  EXPECT_EQ(p->folder(), top + "/songs");
  // A double-click enters a folder too.
  const int porch = [&] {
    for (std::size_t i = 0; i < p->rows().size(); ++i)
      if (p->rows()[i].label == "porch-light") return int(i);
    return -1;
  }();
  ASSERT_GE(porch, 0);
  DoubleClick(RowCentre(*p, porch));
  EXPECT_EQ(p->folder(), top + "/songs/porch-light");
  EXPECT_EQ(Labels(*p), (std::vector<std::string>{"..", "dialogue.json"}));
  // Backspace goes back up, with the folder we left selected.
  Press(KeyCode::Backspace);
  EXPECT_EQ(p->folder(), top + "/songs");
  EXPECT_EQ(p->rows()[std::size_t(p->selected())].label, "porch-light");
  // Ctrl+Return picks the folder shown, not the selected one.
  Press(KeyCode::Return, true);
  Frame();
  ASSERT_TRUE(asker->finished);
  EXPECT_TRUE(asker->result->success);
  EXPECT_EQ(asker->result->path(), top + "/songs");
  EXPECT_EQ(FileBrowser::StartFolder(Titled(FileBrowserMode::PickFolder, "Select Dialogue File")), top + "/songs");

  // The button picks the folder shown too.
  asker->finished = false;
  p = Open(FileBrowserMode::PickFolder);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->folder(), top + "/songs");
  const Rect button = RectTransform::Of(p->ui.confirm->gameObject())->canvasRect();
  Click({button.x + button.width / 2, button.y + button.height / 2});
  Frame();
  EXPECT_TRUE(asker->finished);
  EXPECT_EQ(asker->result->path(), top + "/songs");
}

TEST_F(FileBrowserTest, EscapeCancelsAndTheOwnersEndClosesTheBrowser) {
  FileBrowserPanel* p = Open(FileBrowserMode::OpenFile);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->SelectName("a.json"));
  Press(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(asker->finished);
  EXPECT_FALSE(asker->result->success);
  EXPECT_TRUE(asker->result->paths.empty());
  EXPECT_FALSE(FileBrowser::isOpen());
  // Nothing was picked, so nothing is remembered.
  EXPECT_EQ(FileBrowser::StartFolder(Titled(FileBrowserMode::OpenFile, "Select Dialogue File", top + "/mods")),
            top + "/mods");

  // The editor goes away while its browser is open: the browser goes with it.
  ASSERT_NE(Open(FileBrowserMode::OpenFile), nullptr);
  Destroy(&asker->gameObject());
  Frame();
  Frame();
  EXPECT_FALSE(FileBrowser::isOpen());
  EXPECT_EQ(GameObject::Find("File Browser"), nullptr);
}

TEST_F(FileBrowserTest, SavingAddsTheFiltersExtensionAndAsksBeforeReplacing) {
  FileBrowserPanel* p = Open(FileBrowserMode::SaveFile, "Export Chart", {{"Chart", {".json"}}});
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->ui.nameField.Get(), nullptr);
  EXPECT_TRUE(p->ui.nameField->isFocused()) << "the name is ready to type";
  TypeNow("a");
  Press(KeyCode::Return);
  // "a" becomes "a.json", which exists: the browser asks.
  ASSERT_TRUE(p->askingReplace());
  EXPECT_FALSE(asker->finished);
  Press(KeyCode::Escape);  // no: back to the name
  EXPECT_FALSE(p->asking());
  EXPECT_TRUE(FileBrowser::isOpen());
  p->SetFileName("a");
  p->Confirm();
  ASSERT_TRUE(p->askingReplace());
  Press(KeyCode::Return);  // yes
  Frame();
  ASSERT_TRUE(asker->finished);
  EXPECT_EQ(asker->result->path(), top + "/a.json");

  // A new name needs no question; a name that is a path is refused.
  asker->finished = false;
  p = Open(FileBrowserMode::SaveFile, "Export Chart", {{"Chart", {".json"}}});
  ASSERT_NE(p, nullptr);
  p->SetFileName("../escape");
  p->Confirm();
  EXPECT_TRUE(FileBrowser::isOpen());
  EXPECT_NE(p->status().find("cannot be a file name"), std::string::npos) << p->status();
  p->SetFileName("fresh chart");
  p->Confirm();
  Frame();
  ASSERT_TRUE(asker->finished);
  EXPECT_EQ(asker->result->path(), top + "/fresh chart.json");
}

TEST_F(FileBrowserTest, ANewFolderIsMadeInTheFolderShownAndEntered) {
  for (FileBrowserMode mode : {FileBrowserMode::PickFolder, FileBrowserMode::OpenFile, FileBrowserMode::SaveFile}) {
    SCOPED_TRACE(int(mode));
    asker->finished = false;
    FileBrowserPanel* p = Open(mode, "New Folder " + std::to_string(int(mode)));
    ASSERT_NE(p, nullptr);
    p->BeginNewFolder();
    ASSERT_TRUE(p->asking());
    ASSERT_TRUE(p->ui.promptField->isFocused());
    // The question starts empty: what the player types is the name.
    EXPECT_EQ(p->ui.promptField->text(), "");
    TypeNow("export " + std::to_string(int(mode)));
    Press(KeyCode::Return);
    const std::string made = top + "/export " + std::to_string(int(mode));
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_FALSE(p->asking());
    EXPECT_EQ(p->folder(), made);
    EXPECT_EQ(p->ui.listMessage->text, "This folder is empty");
    // A name that is a path, or one already there, is refused and nothing is made.
    EXPECT_FALSE(p->CreateFolder("a/b"));
    EXPECT_FALSE(fs::exists(made + "/a"));
    EXPECT_FALSE(p->CreateFolder(".."));
    // Return on nothing takes the offered name.
    p->BeginNewFolder();
    Press(KeyCode::Return);
    EXPECT_EQ(p->folder(), made + "/New Folder");
    p->GoUp();
    p->GoUp();
    EXPECT_FALSE(p->CreateFolder("songs"));
    EXPECT_NE(p->status().find("already exists"), std::string::npos);
    p->Cancel();
    Frame();
    Frame();
  }
}

TEST_F(FileBrowserTest, TheWheelScrollsALongFolderAndTheSelectionStaysInSight) {
  fs::create_directories(top + "/many");
  for (int i = 0; i < 60; ++i) std::ofstream(top + "/many/take" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".json");
  FileBrowserPanel* p = Open(FileBrowserMode::OpenFile);
  ASSERT_NE(p, nullptr);
  p->Navigate("many");  // relative to the folder shown
  ASSERT_EQ(p->folder(), top + "/many");
  ASSERT_EQ(p->rows().size(), 61u);
  ScrollView* list = p->ui.list.Get();
  const Rect view = RectTransform::Of(list->gameObject())->canvasRect();
  Do(K::MouseMove, {view.x + 200, view.y + view.height / 2});
  ScriptedEvent wheel;
  wheel.kind = K::Scroll;
  wheel.atFrame = Time::frameCount() + 1;
  wheel.position = {0, -3};
  h.input().Add(wheel);
  Frame();
  EXPECT_FLOAT_EQ(list->offset(), 9 * FileBrowserPanel::kRowHeight);
  // Rows are reused as the list scrolls: a click on the top row shown selects row 9.
  Click(RowCentre(*p, 9));
  EXPECT_EQ(p->selected(), 9);
  EXPECT_EQ(p->rows()[9].label, "take08.json");
  // End jumps to the last file and scrolls to it.
  Press(KeyCode::End);
  EXPECT_EQ(p->selected(), 60);
  EXPECT_FLOAT_EQ(list->offset(), list->maxOffset());
  DoubleClick(RowCentre(*p, 60));
  Frame();
  ASSERT_TRUE(asker->finished);
  EXPECT_EQ(asker->result->path(), top + "/many/take59.json");
}

TEST_F(FileBrowserTest, AFolderThatCannotBeReadIsShownAsSuch) {
  const std::string locked = top + "/locked";
  fs::create_directories(locked);
  std::ofstream(locked + "/secret.json") << "{}";
  ::chmod(locked.c_str(), 0);
  // The superuser reads every folder: the test looks as another user does (the file-system
  // identity of this thread only), with the folders above open to that user.
  const bool super = ::geteuid() == 0;
  if (super) {
    ::chmod(h.dataDir().c_str(), 0755);
    ::chmod(top.c_str(), 0755);
    ::setfsgid(65534);
    ::setfsuid(65534);
  }
  FileBrowserPanel* p = Open(FileBrowserMode::OpenFile);
  ASSERT_NE(p, nullptr);
  p->Navigate(locked);
  const bool readable = p->listing().readable;
  const std::vector<std::string> labels = Labels(*p);
  const std::string message = p->ui.listMessage->text;
  const bool messageShown = p->ui.listMessage->gameObject().activeSelf();
  const std::string status = p->status();
  p->GoUp();
  const bool backUp = p->folder() == top && p->listing().readable;
  if (super) {
    ::setfsuid(0);
    ::setfsgid(0);
  }
  ::chmod(locked.c_str(), 0755);
  EXPECT_FALSE(readable);
  EXPECT_EQ(labels, (std::vector<std::string>{".."})) << "only the way back";
  EXPECT_EQ(message, "This folder cannot be read: Permission denied");
  EXPECT_TRUE(messageShown);
  EXPECT_EQ(status, message);
  EXPECT_TRUE(backUp);

  // A path that is no folder leaves the browser where it was, saying so.
  p->Navigate(top + "/nowhere");
  EXPECT_EQ(p->folder(), top);
  EXPECT_EQ(p->status(), "There is no folder \"" + top + "/nowhere\"");
}

TEST_F(FileBrowserTest, AResponderAnswersWithoutShowingTheBrowser) {
  std::vector<std::string> asked;
  FileBrowser::SetResponder([&](const FileBrowserRequest& r) {
    asked.push_back(r.title + "|" + r.buttonText);
    FileBrowserResult res;
    res.success = true;
    res.paths = {top + "/songs"};
    return res;
  });
  Open(FileBrowserMode::PickFolder);
  EXPECT_EQ(GameObject::Find("File Browser"), nullptr);
  Frame();
  ASSERT_TRUE(asker->finished);
  EXPECT_EQ(asked, (std::vector<std::string>{"Select Dialogue File|Select"}));
  EXPECT_EQ(asker->result->path(), top + "/songs");
}

}  // namespace

namespace {
// What a player sees: the browser drawn over the game, with its list, the selected row and the
// buttons (written to the build folder as file_browser.png).
TEST_F(FileBrowserTest, ItIsDrawnOverTheGameWithTheSelectedRowLit) {
  engine::RendererOptions ro;
  ro.headless = true;
  ASSERT_TRUE(engine::Renderer::Init(ro));
  for (int i = 0; i < 14; ++i) fs::create_directories(top + "/songs/week " + std::to_string(i));
  FileBrowserPanel* p = Open(FileBrowserMode::OpenFile);
  ASSERT_NE(p, nullptr);
  p->Navigate("songs");
  ASSERT_TRUE(p->SelectName("porch-light"));
  EXPECT_EQ(p->rows()[3].label, "week 0");
  EXPECT_EQ(p->rows()[5].label, "week 2") << "numbers in names count as numbers";
  EXPECT_EQ(p->rows().back().label, "week 13");
  Frame();
  const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/file_browser.png";
  engine::Renderer::RequestScreenshot(out);
  Frame();
  ASSERT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  auto shot = engine::Texture::LoadFromFile(out);
  engine::Renderer::Shutdown();
  ASSERT_NE(shot, nullptr);
  auto pixel = [&](Vector2 canvas) {
    const std::uint8_t* px = &shot->pixels()[(std::size_t(720 - 1 - int(canvas.y)) * shot->width() + int(canvas.x)) * 4];
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  // The selected row is lit in the accent blue, beside its folder icon.
  const Vector2 row = RowCentre(*p, p->selected());
  const auto lit = pixel({row.x + 200, row.y});
  EXPECT_GT(lit[2], 150);
  EXPECT_LT(lit[0], 100);
  // The confirm button's blue, and the panel's dark face between the rows and the edge.
  const Rect button = RectTransform::Of(p->ui.confirm->gameObject())->canvasRect();
  const auto b = pixel({button.x + 8, button.y + 8});
  EXPECT_GT(b[2], 200);
  const auto face = pixel({button.x - 400, button.y + button.height + 8});
  EXPECT_LT(face[0] + face[1] + face[2], 120);
}
}  // namespace
