/*
 * Runs the file browser's state: which folder is listed, which row is selected, which question is
 * open and how it all ends. Folder changes go through Relist, which rereads the folder, rebuilds
 * rows_, resets selection and scroll, and has ShowRows paint the visible part onto a fixed pool of
 * row objects. Keys, clicks and buttons lead to Select, Activate or Confirm, and these end in
 * another Relist, a question, or Finish. The widgets and the request must be in place before Start
 * runs, because it wires the events and lists the first folder. Finish and Cancel set done_, after
 * which Update does nothing more.
 */
#include "engine/platform/file_browser_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
constexpr Color kStatusColor{0.8f, 0.85f, 0.9f, 1};
constexpr Color kErrorColor{1.f, 0.62f, 0.35f, 1};

// Strips spaces, tabs and line ends from both sides; text made only of those gives an empty
// string, so callers test empty() for "nothing typed".
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}
}  // namespace

// The live text of the field wins. request.fileName is used only without a name field, which is
// why SetFileName writes both.
std::string FileBrowserPanel::fileName() const {
  const InputField* f = ui.nameField.Get();
  return f ? f->text() : request.fileName;
}

void FileBrowserPanel::Start() {
  // The filters: the request's named ones, then every file.
  filters_.clear();
  // In PickFolder mode filters_ stays empty, and Relist, SetFilter and the list message all test
  // for that.
  if (request.mode != FileBrowserMode::PickFolder) {
    // A named filter without extensions is dropped; an empty extension list is kept for the "All
    // files" entry.
    for (const FileFilter& f : request.filters)
      if (!f.extensions.empty()) filters_.push_back(f);
    filters_.push_back({"All files", {}});
    filterIndex_ = 0;
    // The first filter whose name or extension equals defaultFilter wins. With no match, or no
    // default given, index 0 stays: the first named filter, or "All files" if there is none.
    for (std::size_t i = 0; i < filters_.size() && !request.defaultFilter.empty(); ++i) {
      const FileFilter& f = filters_[i];
      const bool named = f.name == request.defaultFilter;
      const bool byExtension =
          std::find(f.extensions.begin(), f.extensions.end(), request.defaultFilter) != f.extensions.end();
      if (named || byExtension) {
        filterIndex_ = int(i);
        break;
      }
    }
    if (Dropdown* d = ui.filter.Get()) {
      d->ClearOptions();
      std::vector<std::string> labels;
      for (const FileFilter& f : filters_) labels.push_back(f.Label());
      d->AddOptions(labels);
      // The value is set silently, because a change event leads to SetFilter and a Relist, and the
      // first listing is done further down.
      d->SetValueWithoutNotify(filterIndex_);
      const Ref<FileBrowserPanel> self(this);
      d->onValueChanged.Subscribe(*this, [self](int i) {
        if (FileBrowserPanel* p = self.Get()) p->SetFilter(i);
      });
    }
  }
  if (InputField* name = ui.nameField.Get()) {
    name->SetTextWithoutNotify(request.fileName);
    // An edit can also end without Return, for instance when the focus moves elsewhere; only
    // Return counts as confirming the name.
    name->onEndEdit.Subscribe(*this, [this](const std::string&) {
      if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Confirm();
    });
  }
  if (InputField* path = ui.pathField.Get())
    path->onEndEdit.Subscribe(*this, [this](const std::string& text) {
      // Leaving the field any other way drops the typed path and puts the shown folder back, so
      // the field does not keep a place the list isn't showing.
      if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Navigate(Trim(text));
      else if (InputField* f = ui.pathField.Get()) f->SetTextWithoutNotify(folder());
    });
  if (InputField* answer = ui.promptField.Get())
    answer->onEndEdit.Subscribe(*this, [this](const std::string& text) {
      // The test of asking_ matters because CloseQuestion deactivates this field: an edit that
      // ends after the question is closed must not make a folder.
      if (asking_ == Ask::NewFolder && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)))
        CreateFolder(Trim(text));
    });
  if (ScrollView* list = ui.list.Get()) list->onValueChanged.Subscribe(*this, [this](float) { ShowRows(); });
  if (Text* t = ui.title.Get()) t->text = request.title;
  // The question panel is built visible, so this also hides it for the first time.
  CloseQuestion();
  Relist(FileBrowser::StartFolder(request));
  // Saving starts with the name ready to type.
  if (InputField* name = ui.nameField.Get()) name->ActivateInputField();
}

// Rereads `target` and resets everything that depends on the folder. It clears the status line as
// well, so a caller with a message to show must call ShowStatus after it.
void FileBrowserPanel::Relist(const std::string& target) {
  // Folder pickers show the files too (dimmed), so the player sees what a folder holds.
  const FileFilter all{"All files", {}};
  const FileFilter& filter =
      request.mode == FileBrowserMode::PickFolder || filters_.empty() ? all : filters_[std::size_t(filterIndex_)];
  // `target` may refer to listing_.folder itself (SetFilter passes folder()), so it must not be
  // read once listing_ has been assigned.
  listing_ = FolderListing::Read(target, true, filter);
  rows_.clear();
  // The root has no parent row. Any other folder gets one even when it cannot be read, so the
  // player can still leave it.
  if (listing_.folder != "/") rows_.push_back({"..", BrowserPaths::Parent(listing_.folder), "parent folder", true, true, true});
  for (const FolderEntryInfo& e : listing_.entries) {
    Row r;
    r.label = e.name;
    r.path = e.path;
    r.isFolder = e.isFolder;
    r.detail = e.isFolder ? "folder" : BrowserPaths::SizeText(e.size);
    // Here pickable only dims the label in ShowRows; Activate decides by mode what a row does.
    r.pickable = e.isFolder || request.mode != FileBrowserMode::PickFolder;
    rows_.push_back(std::move(r));
  }
  if (InputField* f = ui.pathField.Get()) f->SetTextWithoutNotify(listing_.folder);
  std::string message;
  // "Empty" is said only when the filter hid nothing. A folder holding just files of another type
  // names the filter instead, so the player knows to change it.
  if (!listing_.readable) message = "This folder cannot be read: " + listing_.error;
  else if (listing_.entries.empty())
    message = listing_.filteredOut == 0 || filters_.empty()
                  ? "This folder is empty"
                  : "Nothing here matches " + filters_[std::size_t(filterIndex_)].Label();
  if (Text* t = ui.listMessage.Get()) {
    t->text = message;
    t->gameObject().SetActive(!message.empty());
  }
  if (!listing_.readable) ShowStatus("This folder cannot be read: " + listing_.error, true);
  else ShowStatus("", false);
  // The old index means nothing in the new rows_, and the list's change event calls ShowRows, so
  // both are renewed before the scroll position moves.
  selected_ = -1;
  if (ScrollView* list = ui.list.Get()) {
    list->SetContentHeight(float(rows_.size()) * kRowHeight);
    list->SetOffset(0);
  }
  // The first entry (not "..") is ready for the arrow keys.
  const int first = rows_.empty() || !rows_[0].isParent ? 0 : 1;
  // Set directly and not through Select, which in SaveFile mode would overwrite the typed name
  // with the first file's. When ".." is the only row, selected_ stays -1, and Return in PickFolder
  // mode then picks the folder shown.
  if (first < int(rows_.size())) selected_ = first;
  ShowRows();
}

// Paints the rows in sight onto the pool. At offset 85, first is floor(85 / 34) = 2, so slot 0
// shows row 2, slot 1 row 3 and so on; slots past the last row are hidden. ClickRow repeats this
// sum and must stay in step with it.
void FileBrowserPanel::ShowRows() {
  ScrollView* list = ui.list.Get();
  const int first = list ? int(std::floor(list->offset() / kRowHeight)) : 0;
  for (std::size_t slot = 0; slot < ui.rowPool.size(); ++slot) {
    GameObject* go = ui.rowPool[slot].Get();
    if (!go) continue;
    const int index = first + int(slot);
    const bool shown = index >= 0 && index < int(rows_.size());
    if (go->activeSelf() != shown) go->SetActive(shown);
    if (!shown) continue;
    const Row& row = rows_[std::size_t(index)];
    // Rows are placed by their index in the whole list, not by slot: row 2 sits at -68 inside the
    // scrolled content.
    if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, -float(index) * kRowHeight});
    // Children: "Name", "Detail", "Folder Icon", "File Icon"; the row's own image shows the
    // selection.
    for (const auto& child : go->children()) {
      GameObject& c = *child;
      if (c.name() == "Name") {
        if (auto* t = c.GetComponent<Text>()) {
          t->text = row.isParent ? ".. (parent folder)" : row.label;
          t->color = row.pickable ? Color::White() : Color{0.6f, 0.6f, 0.66f, 1};
        }
      } else if (c.name() == "Detail") {
        if (auto* t = c.GetComponent<Text>()) t->text = row.isParent ? "" : row.detail;
      } else if (c.name() == "Folder Icon") {
        if (c.activeSelf() != row.isFolder) c.SetActive(row.isFolder);
      } else if (c.name() == "File Icon") {
        // Equal values mean the icon is wrong: it must be on exactly when the row is not a folder.
        if (c.activeSelf() == row.isFolder) c.SetActive(!row.isFolder);
      }
    }
    if (auto* img = go->GetComponent<Image>())
      img->color = index == selected_ ? Color{0.25f, 0.42f, 0.78f, 1}
                                      : (index % 2 ? Color{1, 1, 1, 0.04f} : Color{1, 1, 1, 0.0f});
  }
}

void FileBrowserPanel::ShowStatus(const std::string& text, bool error) {
  status_ = text;
  if (Text* t = ui.status.Get()) {
    t->text = text;
    t->color = error ? kErrorColor : kStatusColor;
  }
}

// Takes absolute paths, "~" for the home folder, and paths relative to the folder shown: "maps"
// seen from "/data" becomes "/data/maps". An empty path is ignored.
void FileBrowserPanel::Navigate(const std::string& path) {
  if (path.empty()) return;
  std::string target = path;
  if (target.front() == '~') target = BrowserPaths::Home() + target.substr(1);
  else if (target.front() != '/') target = Files::Join(folder(), target);
  target = BrowserPaths::Normalise(target);
  if (Files::IsDirectory(target)) {
    Relist(target);
    return;
  }
  if (Files::IsFile(target)) {
    const std::string name = target.substr(target.find_last_of('/') + 1);
    if (request.mode == FileBrowserMode::OpenFile) {
      Finish(target);
      return;
    }
    // A full path to an existing file is split: "/saves/a.json" lists "/saves", puts "a.json" in
    // the name field, then goes through Confirm so that the replace question is still asked.
    if (request.mode == FileBrowserMode::SaveFile) {
      Relist(BrowserPaths::Parent(target));
      SetFileName(name);
      Confirm();
      return;
    }
  }
  // Also reached by a file's path in PickFolder mode. The listing is untouched, so the field goes
  // back to the folder still shown.
  if (InputField* f = ui.pathField.Get()) f->SetTextWithoutNotify(folder());
  ShowStatus("There is no folder \"" + target + "\"", true);
}

void FileBrowserPanel::GoUp() {
  if (folder() == "/") return;
  // A copy, because folder() refers into listing_, which Relist replaces. From "/a/b" this lists
  // "/a" and selects "b".
  const std::string from = folder();
  Relist(BrowserPaths::Parent(from));
  // The folder we came from stays selected, so Return goes back in.
  SelectName(from.substr(from.find_last_of('/') + 1));
}

void FileBrowserPanel::GoHome() { Relist(BrowserPaths::Home()); }
void FileBrowserPanel::GoToDataFolder() { Relist(BrowserPaths::NearestExisting(Files::PersistentDataPath())); }

void FileBrowserPanel::Select(int index) {
  // Out-of-range indexes are pulled in: in a list of 12 rows, 40 selects row 11, while -1 or less
  // clears the selection.
  selected_ = rows_.empty() ? -1 : std::clamp(index, -1, int(rows_.size()) - 1);
  if (selected_ >= 0) {
    if (ScrollView* list = ui.list.Get()) list->ScrollToShow(float(selected_) * kRowHeight, kRowHeight);
    const Row& r = rows_[std::size_t(selected_)];
    // Choosing a file to save over puts its name in the field.
    if (request.mode == FileBrowserMode::SaveFile && !r.isFolder) SetFileName(r.label);
  }
  ShowRows();
}

bool FileBrowserPanel::SelectName(const std::string& name) {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].isParent && rows_[i].label == name) {
      Select(int(i));
      return true;
    }
  return false;
}

void FileBrowserPanel::MoveSelection(int by) {
  if (rows_.empty()) return;
  // With nothing selected, moving down starts at the first row and moving up at the last.
  // Otherwise the move stops at the ends without wrapping: row 5 plus a page of 10 in 12 rows
  // gives row 11.
  Select(selected_ < 0 ? (by > 0 ? 0 : int(rows_.size()) - 1) : std::clamp(selected_ + by, 0, int(rows_.size()) - 1));
}

void FileBrowserPanel::Activate() {
  if (selected_ < 0 || selected_ >= int(rows_.size())) return;
  // A copy, because entering a folder rebuilds rows_ while the path is still in use.
  const Row r = rows_[std::size_t(selected_)];
  if (r.isParent) GoUp();
  else if (r.isFolder) Navigate(r.path);
  else if (request.mode == FileBrowserMode::OpenFile) Finish(r.path);
  else if (request.mode == FileBrowserMode::SaveFile) {
    SetFileName(r.label);
    Confirm();
  }
}

// Does nothing while a question is open, so the button or Return cannot finish behind it.
void FileBrowserPanel::Confirm() {
  if (done_ || asking()) return;
  switch (request.mode) {
    case FileBrowserMode::OpenFile: {
      if (selected_ >= 0 && selected_ < int(rows_.size())) {
        // Goes through Activate, so with a folder selected the button enters it instead of
        // returning it as the file.
        Activate();
        return;
      }
      ShowStatus("Choose a file first", true);
      return;
    }
    case FileBrowserMode::PickFolder:
      Finish(folder());
      return;
    case FileBrowserMode::SaveFile: {
      std::string name = Trim(fileName());
      if (!BrowserPaths::IsPlainName(name)) {
        ShowStatus(name.empty() ? "Type a file name first" : "\"" + name + "\" cannot be a file name", true);
        return;
      }
      // Start adds "All files" in this mode, so there is always a filter to index; its empty
      // extension list leaves the name as typed.
      const FileFilter& f = filters_[std::size_t(filterIndex_)];
      if (!f.extensions.empty() && !f.Accepts(name)) {
        // With ".json" first in the filter, "level" becomes "level.json". An extension written as
        // "json" gets its dot here.
        std::string ext = f.extensions.front();
        if (!ext.empty() && ext.front() != '.') ext = "." + ext;
        name += ext;
      }
      const std::string path = Files::Join(folder(), name);
      // A name that belongs to a folder enters that folder, since it cannot be written as a file.
      if (Files::IsDirectory(path)) {
        Relist(path);
        return;
      }
      if (Files::Exists(path)) {
        // Kept until AnswerReplace, so the answer applies to the path that was asked about even
        // though the question itself holds only text.
        replacePath_ = path;
        AskQuestion(Ask::Replace, "\"" + name + "\" already exists. Replace it?");
        return;
      }
      Finish(path);
      return;
    }
  }
}

void FileBrowserPanel::Cancel() {
  if (done_) return;
  result_ = {};
  done_ = true;
}

// The first ending counts: once done_ is set, later calls change nothing. Only a successful pick
// is remembered for the title; Cancel leaves the remembered folder alone.
void FileBrowserPanel::Finish(const std::string& path) {
  if (done_) return;
  result_.success = true;
  result_.paths = {path};
  FileBrowser::Remember(request.title, request.mode, path);
  done_ = true;
}

void FileBrowserPanel::SetFilter(int index) {
  if (filters_.empty()) return;
  filterIndex_ = std::clamp(index, 0, int(filters_.size()) - 1);
  // Silent, because the dropdown's change event calls this method.
  if (Dropdown* d = ui.filter.Get()) d->SetValueWithoutNotify(filterIndex_);
  Relist(folder());
}

void FileBrowserPanel::SetFileName(const std::string& name) {
  request.fileName = name;
  if (InputField* f = ui.nameField.Get()) f->SetTextWithoutNotify(name);
}

// One panel serves both questions; the label of the yes button and the visibility of the text
// field follow `what`. The panel is switched on before its field takes the focus.
void FileBrowserPanel::AskQuestion(Ask what, const std::string& text) {
  asking_ = what;
  if (GameObject* p = ui.prompt.Get()) p->SetActive(true);
  if (Text* t = ui.promptText.Get()) t->text = text;
  if (Button* yes = ui.promptYes.Get())
    if (Transform* label = yes->transform().Find("Text"))
      if (auto* t = label->gameObject().GetComponent<Text>()) t->text = what == Ask::Replace ? "Replace" : "Make folder";
  if (InputField* f = ui.promptField.Get()) {
    f->gameObject().SetActive(what == Ask::NewFolder);
    if (what == Ask::NewFolder) {
      // Empty, so what is typed is the name; Return on nothing takes the offered one.
      f->SetTextWithoutNotify("");
      f->ActivateInputField();
    }
  }
}

void FileBrowserPanel::CloseQuestion() {
  // Cleared before the field is deactivated, so an end-of-edit event raised by that finds no open
  // question and makes no folder.
  asking_ = Ask::None;
  replacePath_.clear();
  if (InputField* f = ui.promptField.Get()) f->DeactivateInputField();
  if (GameObject* p = ui.prompt.Get()) p->SetActive(false);
}

void FileBrowserPanel::BeginNewFolder() {
  if (done_) return;
  AskQuestion(Ask::NewFolder, "Name of the new folder in " + folder() + ":");
}

bool FileBrowserPanel::CreateFolder(const std::string& typed) {
  std::string name = Trim(typed);
  // The default name applies only while the question is open; a direct call with an empty name is
  // refused.
  if (name.empty() && asking_ == Ask::NewFolder) name = kNewFolderName;
  if (!BrowserPaths::IsPlainName(name)) {
    ShowStatus(name.empty() ? "A folder needs a name" : "\"" + name + "\" cannot be a folder name", true);
    return false;
  }
  const std::string path = Files::Join(folder(), name);
  // Any existing entry blocks the name, file or folder. On this and the other failures the
  // question stays open, so another name can be tried.
  if (Files::Exists(path)) {
    ShowStatus("\"" + name + "\" already exists here", true);
    return false;
  }
  try {
    Files::CreateDirectories(path);
  } catch (const std::exception& e) {
    ShowStatus(std::string("The folder could not be made: ") + e.what(), true);
    return false;
  }
  CloseQuestion();
  Relist(path);
  // Comes after Relist, which would wipe the message.
  ShowStatus("Made the folder " + path, false);
  return true;
}

void FileBrowserPanel::AnswerReplace(bool replace) {
  if (asking_ != Ask::Replace) return;
  // Copied first, because CloseQuestion clears replacePath_.
  const std::string path = replacePath_;
  CloseQuestion();
  if (replace) Finish(path);
}

void FileBrowserPanel::ClickRow(int poolSlot, int clickCount) {
  if (asking() || done_) return;
  ScrollView* list = ui.list.Get();
  const int first = list ? int(std::floor(list->offset() / kRowHeight)) : 0;
  // The slot is turned into a row before Select, which may scroll the list and so change what each
  // slot shows.
  const int index = first + poolSlot;
  if (index < 0 || index >= int(rows_.size())) return;
  Select(index);
  if (clickCount >= 2) Activate();
}

int FileBrowserPanel::PageRows() const {
  const ScrollView* list = ui.list.Get();
  // One row less than fits, so a page step keeps a row of the old view: a viewport of 392 holds 11
  // whole rows and moves by 10. The result is at least 1, so the page keys move even in a tiny
  // list.
  return std::max(1, list ? int(list->viewportHeight() / kRowHeight) - 1 : 10);
}

// True on the press itself, then after 0.4 seconds of holding, then about every 0.05 seconds, at
// most once per call. Only one key repeats at a time: pressing another takes over repeatKey_.
bool FileBrowserPanel::Repeating(KeyCode key) {
  const double now = Time::realtimeSinceStartup();
  if (Input::GetKeyDown(key)) {
    repeatKey_ = key;
    nextRepeat_ = now + 0.4;
    return true;
  }
  if (repeatKey_ == key && Input::GetKey(key) && now >= nextRepeat_) {
    nextRepeat_ = now + 0.05;
    return true;
  }
  return false;
}

bool FileBrowserPanel::HandleKeys() {
  // Tested before the typing check, so Escape works with a field focused. It closes an open
  // question first; a second press cancels the browser.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (asking()) CloseQuestion();
    else Cancel();
    return true;
  }
  if (asking_ == Ask::Replace) {
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) AnswerReplace(true);
    return true;
  }
  if (asking()) return true;  // the new folder's name field takes the keys
  const InputField* typingIn = InputField::focused();
  const bool typing = InputField::IsTyping();
  // The name field (a single line) leaves the up and down keys to the list.
  const bool listKeys = !typing || (typingIn && typingIn == ui.nameField.Get());
  if (listKeys) {
    if (Repeating(KeyCode::DownArrow)) MoveSelection(1);
    if (Repeating(KeyCode::UpArrow)) MoveSelection(-1);
    if (Repeating(KeyCode::PageDown)) MoveSelection(PageRows());
    if (Repeating(KeyCode::PageUp)) MoveSelection(-PageRows());
  }
  if (!Input::GetKey(repeatKey_)) repeatKey_ = KeyCode::None;
  // While a field is focused, Home, End, Return and Backspace belong to the text; Return then acts
  // through the onEndEdit handlers set up in Start.
  if (typing) return false;
  if (Input::GetKeyDown(KeyCode::Home)) Select(0);
  if (Input::GetKeyDown(KeyCode::End)) Select(int(rows_.size()) - 1);
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    // With nothing selected (an empty folder) Return picks the folder shown.
    if (ctrl || (request.mode == FileBrowserMode::PickFolder && selected_ < 0))
      Confirm();
    else
      Activate();
  }
  if (Repeating(KeyCode::Backspace)) GoUp();
  return false;
}

void FileBrowserPanel::Update() {
  if (done_) return;
  HandleKeys();
}

}  // namespace engine
