/*
 * Shows a file browser panel from a coroutine that waits until the panel is done and then fills a
 * shared result. One panel can be open at a time; a guard in the coroutine takes it down, and a
 * responder, when set, answers in its place. Folders last used are remembered by title, in memory
 * only, and StartFolder reads them.
 */
#include "engine/platform/file_browser.h"

#include <map>

#include "engine/io/files.h"
#include "engine/platform/file_browser_panel.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/time/time.h"

namespace engine {
namespace {

struct BrowserState {
  std::map<std::string, std::string> lastFolder;  // by title
  FileBrowser::Responder responder;
  Ref<FileBrowserPanel> open;
  std::int64_t closedOnFrame = -1;
};
BrowserState& State() {
  static BrowserState s;
  return s;
}

// Closes the panel when the routine that shows it ends, however it ends.
struct PanelGuard {
  Ref<FileBrowserPanel> panel;
  ~PanelGuard() {
    // The panel may already be gone; the shared state below is reset all the same.
    if (FileBrowserPanel* p = panel.Get()) {
      GameObject* root = &p->gameObject();
      while (root->parentObject()) root = root->parentObject();
      // Switching the root off hides the panel at once, whereas Destroy is a request.
      root->SetActive(false);
      Destroy(root);
    }
    State().open.Reset();
    // Keeps IsBlockingInput() true for the rest of this frame, so the click or key that closed the
    // panel need not reach the game as well.
    State().closedOnFrame = Time::frameCount();
  }
};

}  // namespace

const std::string& FileBrowserResult::path() const {
  static const std::string none;
  return paths.empty() ? none : paths.front();
}

// Both arguments are taken by value because the coroutine lives on past the call, when references
// to the caller's objects could dangle.
Routine FileBrowser::Show(FileBrowserRequest request, std::shared_ptr<FileBrowserResult> result) {
  if (!result) result = std::make_shared<FileBrowserResult>();
  *result = {};
  if (State().responder) {
    co_await NextFrame{};
    *result = State().responder(request);
    if (result->success && !result->paths.empty()) Remember(request.title, request.mode, result->path());
    co_return;
  }
  if (isOpen()) {
    Log::Error("A file browser is already open: \"" + request.title + "\" was not shown");
    co_return;
  }
  // Must come after the check for an open panel: on a refused request its destructor would
  // otherwise reset the state of the panel already showing.
  PanelGuard guard;
  guard.panel = BuildFileBrowserPanel(request);
  State().open = guard.panel;
  // (A plain loop: a predicate holding a Ref in this frame trips the compiler.)
  while (guard.panel && !guard.panel->done()) co_await NextFrame{};
  if (FileBrowserPanel* p = guard.panel.Get()) *result = p->result();
}

bool FileBrowser::isOpen() { return bool(State().open); }

bool FileBrowser::IsBlockingInput() { return isOpen() || State().closedOnFrame == Time::frameCount(); }

FileBrowserPanel* FileBrowser::current() {
  FileBrowserPanel* p = State().open.Get();
  // A finished panel gives null here, while isOpen() can stay true until the coroutine resumes and
  // its guard runs.
  return p && !p->done() ? p : nullptr;
}

std::string FileBrowser::StartFolder(const FileBrowserRequest& request) {
  auto it = State().lastFolder.find(request.title);
  // The remembered folder wins over the one requested, and the persistent data folder serves when
  // the choice is empty.
  std::string folder = it != State().lastFolder.end() ? it->second : request.initialFolder;
  if (folder.empty()) folder = Files::PersistentDataPath();
  return BrowserPaths::NearestExisting(folder);
}

void FileBrowser::Remember(const std::string& title, FileBrowserMode mode, const std::string& pickedPath) {
  if (pickedPath.empty()) return;
  const bool folderPicked = mode == FileBrowserMode::PickFolder;
  State().lastFolder[title] = folderPicked ? BrowserPaths::Normalise(pickedPath) : BrowserPaths::Parent(pickedPath);
}

void FileBrowser::SetResponder(Responder responder) { State().responder = std::move(responder); }

void FileBrowser::ResetAll() {
  State().lastFolder.clear();
  State().responder = nullptr;
  State().closedOnFrame = -1;
}

}  // namespace engine
