/*
 * Edits a dialogue held in memory one line at a time, with the fields acting as a buffer for the
 * selected line. SaveLine copies the fields into the line and UpdateThing copies the line into the
 * fields, so the selection may change only between the two. Unexported work is found by comparing
 * the dialogue's text with exported_, the text at the last export, import or new start. Import and
 * export run as routines around the file browser, and browsing_ and testing_ keep these actions
 * from overlapping. Questions store their follow-up in onYes_, which Answer runs later.
 */
#include "editors/dialogue_editor.h"

#include "core/global_data_sfutt.h"
#include "core/song_folder.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"
#include "play/dialogue_box.h"

namespace Gloamreel {
namespace {
constexpr const char* kBrowserTitle = "Select Dialogue File";
constexpr engine::Color kStatusColor{0.82f, 0.86f, 0.92f, 1};
constexpr engine::Color kErrorColor{1.f, 0.6f, 0.35f, 1};

// "/a/b.json" gives "/a", "/b.json" gives "/", and a bare "b.json" gives an empty string, which
// later code takes as no folder known.
std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : cut == 0 ? std::string("/") : path.substr(0, cut);
}

engine::FileBrowserRequest Request(engine::FileBrowserMode mode) {
  engine::FileBrowserRequest r;
  r.mode = mode;
  r.title = kBrowserTitle;
  r.buttonText = "Select";
  // The file filter applies to opening; a folder pick goes without one.
  if (mode == engine::FileBrowserMode::OpenFile) {
    r.filters = {{"DialogueFile", {".json"}}};
    r.defaultFilter = ".json";
  }
  return r;
}
}  // namespace

void DialogueEditor::Awake() {
  instance = this;
  CreateNewDialogue();
}

void DialogueEditor::OnDestroy() {
  if (instance == this) instance.Reset();
}

// ---- The editor's operations ----

void DialogueEditor::CreateNewDialogue() {
  // Emptied before CreateNewLine, which would otherwise save the fields into the old dialogue.
  // MarkExported comes last, so that the starting line itself does not count as a change.
  dialogue = DialogueThing{};
  CreateNewLine();
  MarkExported();
}

void DialogueEditor::AskNewDialogue() {
  if (browsing_ || testing_) return;
  if (HasUnexportedChanges()) {
    Ask("A new dialogue replaces this one, whose changes have not been exported.", "New dialogue", "Keep editing",
        [this] { CreateNewDialogue(); });
    return;
  }
  CreateNewDialogue();
}

void DialogueEditor::CreateNewLine() {
  if (!dialogue.dialogues.empty()) SaveLine();  // the line shown keeps what was typed
  dialogue.dialogues.push_back(Dialogue{"bf", false, false, "beep bop"});
  selectedLine = int(dialogue.dialogues.size()) - 1;
  UpdateThing();
  LinesChanged();
}

void DialogueEditor::ChangeSelectedLine(bool subtract) {
  // Saved before the index moves, because the fields still belong to the old line. At either end
  // the index stays put and the fields are simply refreshed.
  SaveLine();
  if (subtract && selectedLine > 0) --selectedLine;
  else if (!subtract && selectedLine < int(dialogue.dialogues.size()) - 1) ++selectedLine;
  UpdateThing();
  LinesChanged();
}

void DialogueEditor::SelectLine(int index) {
  // A bad index is turned away before anything is saved or changed.
  if (index < 0 || index >= int(dialogue.dialogues.size())) return;
  SaveLine();
  selectedLine = index;
  UpdateThing();
  LinesChanged();
}

void DialogueEditor::UpdateThing() {
  if (selectedLine < 0 || selectedLine >= int(dialogue.dialogues.size())) return;
  const Dialogue& d = dialogue.dialogues[std::size_t(selectedLine)];
  // The fields are filled without notifying, so showing a line does not look like the user editing
  // it.
  if (auto* f = characterName.Get()) f->SetTextWithoutNotify(d.character);
  if (auto* f = phrase.Get()) f->SetTextWithoutNotify(d.sentece);
  if (auto* t = isLeft.Get()) t->SetIsOnWithoutNotify(d.isRight);
  if (auto* t = altAnim.Get()) t->SetIsOnWithoutNotify(d.altAnim);
  if (auto* t = selectedLineText.Get())
    t->text = "Line " + std::to_string(selectedLine + 1) + "/" + std::to_string(dialogue.dialogues.size());
}

void DialogueEditor::SaveLine() {
  if (selectedLine < 0 || selectedLine >= int(dialogue.dialogues.size())) return;
  Dialogue& d = dialogue.dialogues[std::size_t(selectedLine)];
  // The copy lets listeners be told only when the line really changed. A field that is not wired
  // leaves its part of the line untouched.
  const Dialogue before = d;
  if (auto* f = phrase.Get()) d.sentece = f->text();
  if (auto* f = characterName.Get()) d.character = f->text();
  if (auto* t = isLeft.Get()) d.isRight = t->isOn();
  if (auto* t = altAnim.Get()) d.altAnim = t->isOn();
  if (!(d == before)) LinesChanged();
}

bool DialogueEditor::FieldsChanged() const {
  if (selectedLine < 0 || selectedLine >= int(dialogue.dialogues.size())) return false;
  const Dialogue& d = dialogue.dialogues[std::size_t(selectedLine)];
  return (characterName && characterName->text() != d.character) || (phrase && phrase->text() != d.sentece) ||
         (isLeft && isLeft->isOn() != d.isRight) || (altAnim && altAnim->isOn() != d.altAnim);
}

// Typed text counts even before SaveLine has stored it. Since the test compares content, an edit
// that is undone by hand stops counting as a change.
bool DialogueEditor::HasUnexportedChanges() const { return FieldsChanged() || dialogue.ToJson() != exported_; }

void DialogueEditor::MarkExported() { exported_ = dialogue.ToJson(); }

void DialogueEditor::LinesChanged() {
  if (onLinesChanged) onLinesChanged();
}

void DialogueEditor::LoadDialogue() {
  if (browsing_ || testing_) return;
  if (HasUnexportedChanges()) {
    Ask("Importing replaces this dialogue, whose changes have not been exported.", "Import", "Keep editing",
        [this] { StartRoutine(Import()); });
    return;
  }
  StartRoutine(Import());
}

engine::Routine DialogueEditor::Import() {
  // Set across the wait, so that a new dialogue, another import, an export or a test cannot start
  // while the browser is open.
  browsing_ = true;
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await engine::FileBrowser::Show(Request(engine::FileBrowserMode::OpenFile), result);
  browsing_ = false;
  engine::Log::Info(std::string("Import: success ") + (result->success ? "True" : "False"));
  if (!result->success || result->paths.empty()) co_return;
  const std::string path = result->path();
  // Parsed into a local value, so a file that throws or holds no lines leaves the current dialogue
  // in place.
  DialogueThing read;
  try {
    read = DialogueThing::FromJson(engine::Files::ReadAllText(path));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The dialogue could not be imported: ") + e.what());
    Say(std::string("Not imported: ") + e.what(), true);
    co_return;
  }
  if (read.dialogues.empty()) {
    Say("\"" + path + "\" holds no lines: the dialogue is kept as it was", true);
    co_return;
  }
  dialogue = std::move(read);
  // The old index may lie beyond the end of the new dialogue, so the selection goes back to the
  // first line before the fields are filled.
  selectedLine = 0;
  UpdateThing();
  MarkExported();
  lastFolder_ = FolderOf(path);
  LinesChanged();
  Say("Imported " + std::to_string(dialogue.dialogues.size()) + " lines from " + path);
}

void DialogueEditor::ExportDialogue() {
  if (browsing_ || testing_) return;
  // The export writes the dialogue, not the fields, so what was typed has to be stored first.
  SaveLine();
  StartRoutine(Export());
}

engine::Routine DialogueEditor::Export() {
  browsing_ = true;
  auto result = std::make_shared<engine::FileBrowserResult>();
  engine::FileBrowserRequest ask = Request(engine::FileBrowserMode::PickFolder);
  if (!lastFolder_.empty()) ask.initialFolder = lastFolder_;
  co_await engine::FileBrowser::Show(ask, result);
  browsing_ = false;
  engine::Log::Info(std::string("Export: success ") + (result->success ? "True" : "False"));
  if (!result->success || result->paths.empty()) co_return;
  const std::string path = engine::Files::Join(result->path(), "dialogue.json");
  if (engine::Files::Exists(path)) {
    // Ask returns at once and the routine ends here; the write happens later, from Answer. The
    // lambda holds its own copy of the path because the local one is gone by then.
    Ask("\"" + path + "\" already exists. Replace it?", "Replace", "Keep it", [this, path] { WriteExport(path); });
    co_return;
  }
  WriteExport(path);
}

void DialogueEditor::WriteExport(const std::string& path) {
  // The text is made once, so exported_ matches exactly what was written. It is set after the
  // write, so a failure leaves the changes counted as unexported.
  const std::string text = dialogue.ToJson();
  try {
    engine::Files::WriteAtomic(path, text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The dialogue could not be exported: ") + e.what());
    Say(std::string("Not exported: ") + e.what(), true);
    return;
  }
  exported_ = text;
  lastFolder_ = FolderOf(path);
  Say("Exported " + std::to_string(dialogue.dialogues.size()) + " lines to " + path);
}

void DialogueEditor::TestDialogue() {
  if (browsing_ || testing_) return;
  SaveLine();
  DialogueBox* box = DialogueBox::Instance.Get();
  if (!box) {
    Say("This scene has no dialogue box to test in", true);
    return;
  }
  // Portraits and the theme tune of the folder worked in; when it is named after a song (as a
  // song's own folder is), that song's too; else the current song's.
  std::vector<std::string> folders;
  if (!lastFolder_.empty()) {
    folders.push_back(lastFolder_);
    // The folder's own name is looked up as a song: "/mods/Paper Moons" gives "Paper Moons". With
    // no slash in the path, npos + 1 wraps to 0 and the whole string is used.
    for (const std::string& f : SongFolder::Candidates(lastFolder_.substr(lastFolder_.find_last_of('/') + 1)))
      if (f != lastFolder_) folders.push_back(f);
  }
  // The current song's folders come last in the list, behind the folder worked in.
  for (const std::string& f : SongFolder::OfCurrentSong()) folders.push_back(f);
  // Test mode is set before the box is prepared and started, so that it is already in force when
  // the dialogue begins.
  box->testMode = true;
  box->PrepareFrom(folders);
  box->StartDialogue(dialogue.dialogues);
  testing_ = true;
  if (auto* p = editorPanel.Get()) p->SetActive(false);
  if (auto* h = testHint.Get()) h->SetActive(true);
}

// ---- Questions, the status line, leaving ----

void DialogueEditor::Ask(const std::string& text, const std::string& yes, const std::string& no,
                         std::function<void()> onYes) {
  // A stored action is what makes asking() true. A new question replaces the action of one still
  // open.
  onYes_ = std::move(onYes);
  askedOnFrame_ = engine::Time::frameCount();
  if (auto* q = question.Get()) q->SetActive(true);
  if (auto* t = questionText.Get()) t->text = text;
  // Buttons without a child named "Text", or without a text component on it, keep their label.
  auto label = [](engine::Button* b, const std::string& s) {
    if (!b) return;
    if (engine::Transform* t = b->transform().Find("Text"))
      if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->text = s;
  };
  label(questionYes.Get(), yes);
  label(questionNo.Get(), no);
}

void DialogueEditor::Answer(bool yes) {
  // Taken out and cleared before it runs, because the action may ask a question of its own, which
  // clearing afterwards would wipe out. Answering no drops the action.
  std::function<void()> then = std::move(onYes_);
  onYes_ = nullptr;
  if (auto* q = question.Get()) q->SetActive(false);
  if (yes && then) then();
}

void DialogueEditor::Say(const std::string& text, bool error) {
  // Kept even when no status text is wired, so statusText() still reports it.
  status_ = text;
  if (auto* t = status.Get()) {
    t->text = text;
    t->color = error ? kErrorColor : kStatusColor;
  }
}

void DialogueEditor::Leave() {
  // Back to the menu with the tools list open, as every tool leaves.
  auto back = [] {
    MenuMenager::backFromTool = true;
    GlobalDataSfutt::GoToMainMenu();
  };
  if (HasUnexportedChanges()) {
    Ask("This dialogue has changes that were not exported. Leave the editor and lose them?", "Leave", "Stay", back);
    return;
  }
  back();
}

void DialogueEditor::Update() {
  // A test ends when the box has gone: the editor comes back.
  if (testing_) {
    const DialogueBox* box = DialogueBox::Instance.Get();
    // Not being busy is not enough while the box exists: it must also have handed over, or the
    // test could be ended too early.
    if (!box || (!box->IsBusy() && box->songHandedOver())) {
      testing_ = false;
      if (auto* p = editorPanel.Get()) p->SetActive(true);
      if (auto* h = testHint.Get()) h->SetActive(false);
    }
    // Returns on the frame the test ends as well, so a key that closed the box does not also leave
    // the editor.
    return;
  }
  if (auto* mark = unsavedMark.Get(); mark && mark->activeSelf() != FieldsChanged()) mark->SetActive(FieldsChanged());
  // Keys typed into a field edit the field; the browser and the dialogue box take their own.
  if (browsing_ || engine::FileBrowser::IsBlockingInput() || engine::InputField::IsTyping()) return;
  if (const DialogueBox* box = DialogueBox::Instance.Get(); box && box->IsBusy()) return;
  const bool ret = engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter);
  const bool esc = engine::Input::GetKeyDown(engine::KeyCode::Escape);
  // An open question takes the keys first, so Escape answers no here instead of reaching Leave
  // below.
  if (asking()) {
    if (engine::Time::frameCount() == askedOnFrame_) return;  // the key that asked is spent
    if (ret) Answer(true);
    else if (esc) Answer(false);
    return;
  }
  if (esc) Leave();
}

}  // namespace Gloamreel
