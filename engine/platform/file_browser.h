#pragma once
// FileBrowser: the game's own file dialog, drawn in the game's window over everything else.
// It picks one file (with named filters and an all-files entry), a folder, or a place and name
// to save to, and runs as a routine that a component's routine awaits:
//
//   engine::Routine MyEditor::Import() {
//     engine::FileBrowserRequest ask;
//     ask.mode = engine::FileBrowserMode::OpenFile;
//     ask.title = "Select Dialogue File";          // also what the last folder is kept under
//     ask.buttonText = "Select";
//     ask.filters = {{"DialogueFile", {".json"}}};  // "All files" is added after them
//     ask.defaultFilter = ".json";                  // a filter's name or one of its extensions
//     auto result = std::make_shared<engine::FileBrowserResult>();
//     co_await engine::FileBrowser::Show(ask, result);
//     if (result->success) Load(result->path());   // paths[0]
//   }
//
// Modes: OpenFile picks an existing file the filter shows; PickFolder picks the folder shown
// (the button, or Ctrl+Return); SaveFile picks a folder and a file name typed in its field (the
// chosen filter's first extension is added to a name without one; an existing file is only
// replaced after the browser asks). "New folder" works in every mode and enters the new folder.
//
// It opens in the folder last picked under the same title (the picked file's folder, or the
// picked folder; for this run of the game), else `initialFolder`, else the data folder; a
// remembered folder that is gone opens at its nearest existing parent.
//
// Keys: Up/Down (PageUp/PageDown, Home/End) move the selection; Return enters the selected
// folder, or picks the selected file (OpenFile, SaveFile); Ctrl+Return picks the folder shown
// (PickFolder) or confirms the name (SaveFile); Backspace goes to the parent folder; Escape
// cancels. Typing in the path field and Return goes there. Mouse: click selects, double-click
// enters or picks, the wheel scrolls. A folder that cannot be read says so in the list.
//
// While it is open (and for the rest of the frame in which it closed) IsBlockingInput() is
// true: scenes skip their own key shortcuts then, as they do while InputField::IsTyping().
//
// Tests drive the open browser through current() (the panel's operations below mirror the
// keys and buttons), or answer every request without showing it through SetResponder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/folder_listing.h"
#include "engine/time/routine.h"

namespace engine {

enum class FileBrowserMode { OpenFile, PickFolder, SaveFile };

struct FileBrowserRequest {
  FileBrowserMode mode = FileBrowserMode::OpenFile;
  std::string title = "Select File";
  std::string buttonText = "Select";
  std::vector<FileFilter> filters;
  std::string defaultFilter;  // "" = the first filter
  std::string initialFolder;  // where to open when nothing was picked under this title yet
  std::string fileName;       // SaveFile: the name offered in the field
};

struct FileBrowserResult {
  bool success = false;
  std::vector<std::string> paths;  // one path on success
  const std::string& path() const;
};

class FileBrowserPanel;

class FileBrowser {
 public:
  // Shows the browser until the player picks or cancels, and fills `result`. Only one browser
  // is open at a time: a second request while one is open fails at once (logged). When the
  // awaiting routine ends early (its owner went away) the browser closes, picking nothing.
  static Routine Show(FileBrowserRequest request, std::shared_ptr<FileBrowserResult> result);

  static bool isOpen();
  static bool IsBlockingInput();
  // The browser on screen, or nullptr.
  static FileBrowserPanel* current();

  // The folder the next browser titled `title` opens in.
  static std::string StartFolder(const FileBrowserRequest& request);
  static void Remember(const std::string& title, const FileBrowserMode mode, const std::string& pickedPath);

  // Tests: answers each request with `responder` (one frame later) instead of showing the
  // browser. An empty function shows the browser again.
  using Responder = std::function<FileBrowserResult(const FileBrowserRequest&)>;
  static void SetResponder(Responder responder);

  // Forgets the remembered folders and the responder (tests).
  static void ResetAll();
};

}  // namespace engine
