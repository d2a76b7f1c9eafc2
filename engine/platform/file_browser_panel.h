#pragma once
// FileBrowserPanel: the browser on screen (see file_browser.h for how to open one). It keeps
// the folder shown and its rows, the selection, the filter and the typed file name, answers the
// keys every frame, and ends with a result. Its public operations are what the keys, the
// mouse and the buttons do, so tests can script it row by row.
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/platform/file_browser.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollView;
class Text;

// The objects the panel drives; made by BuildFileBrowserPanel.
struct FileBrowserWidgets {
  Ref<Text> title;
  Ref<InputField> pathField;
  Ref<ScrollView> list;
  Ref<Text> listMessage;  // "This folder is empty", "This folder cannot be read: ..."
  Ref<Text> status;
  Ref<InputField> nameField;  // SaveFile only
  Ref<Dropdown> filter;       // file modes only
  Ref<Button> confirm;
  Ref<GameObject> prompt;     // the question panel (new folder, replace)
  Ref<Text> promptText;
  Ref<InputField> promptField;
  Ref<Button> promptYes;
  std::vector<Ref<GameObject>> rowPool;  // row objects, reused as the list scrolls
};

class FileBrowserPanel : public Component {
 public:
  static constexpr float kRowHeight = 34;
  // The name a new folder gets when none is typed.
  static constexpr const char* kNewFolderName = "New Folder";

  struct Row {
    std::string label;
    std::string path;
    std::string detail;  // size of a file, "folder"
    bool isFolder = false;
    bool isParent = false;  // the ".." row
    bool pickable = true;   // false for files in PickFolder mode
  };

  FileBrowserRequest request;
  FileBrowserWidgets ui;

  // ---- What it shows ----
  const std::string& folder() const { return listing_.folder; }
  const FolderListing& listing() const { return listing_; }
  const std::vector<Row>& rows() const { return rows_; }
  int selected() const { return selected_; }  // -1 when no row is selected
  const std::string& status() const { return status_; }
  // The named filters of the request, then "All files" (file modes).
  const std::vector<FileFilter>& filters() const { return filters_; }
  int filterIndex() const { return filterIndex_; }
  std::string fileName() const;
  // A question is on screen: the name of a new folder, or whether to replace a file.
  bool asking() const { return asking_ != Ask::None; }
  bool askingReplace() const { return asking_ == Ask::Replace; }
  bool done() const { return done_; }
  const FileBrowserResult& result() const { return result_; }

  // ---- What the keys, the mouse and the buttons do ----
  // Shows `folder` (a folder that cannot be read is shown as such); a path that is no folder
  // leaves the browser where it was, saying so. In OpenFile mode the path of a file the filter
  // shows picks it.
  void Navigate(const std::string& path);
  void GoUp();
  void GoHome();
  void GoToDataFolder();
  // Selects row `index` (clamped; -1 clears) and scrolls it into sight.
  void Select(int index);
  // Selects the row with this label; false when there is none.
  bool SelectName(const std::string& name);
  void MoveSelection(int by);
  // Return on the selected row: enters a folder, goes up on "..", picks a file.
  void Activate();
  // The button: picks the selected file (OpenFile), the folder shown (PickFolder), or the
  // typed name in the folder shown (SaveFile).
  void Confirm();
  void Cancel();
  void SetFilter(int index);
  void SetFileName(const std::string& name);
  // Asks for a new folder's name; CreateFolder makes it in the folder shown and enters it
  // (false, with the reason in status(), when the name is not allowed or making it failed).
  // Nothing typed in the question takes kNewFolderName.
  void BeginNewFolder();
  bool CreateFolder(const std::string& name);
  // The answer to "replace?" (SaveFile).
  void AnswerReplace(bool replace);
  void CloseQuestion();

  // A row of the pool was clicked (the row objects call this).
  void ClickRow(int poolSlot, int clickCount);

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Ask { None, NewFolder, Replace };
  void Relist(const std::string& folder);
  void ShowRows();
  void ShowStatus(const std::string& text, bool error);
  void Finish(const std::string& path);
  void AskQuestion(Ask what, const std::string& text);
  bool HandleKeys();
  bool Repeating(KeyCode key);
  int PageRows() const;

  FolderListing listing_;
  std::vector<Row> rows_;
  std::vector<FileFilter> filters_;
  int filterIndex_ = 0;
  int selected_ = -1;
  std::string status_;
  Ask asking_ = Ask::None;
  std::string replacePath_;
  bool done_ = false;
  FileBrowserResult result_;
  KeyCode repeatKey_ = KeyCode::None;
  double nextRepeat_ = 0;
};

// Makes the browser's objects (a canvas over everything) for `request` and returns its panel.
FileBrowserPanel* BuildFileBrowserPanel(const FileBrowserRequest& request);

}  // namespace engine
