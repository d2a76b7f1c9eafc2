/*
 * Moves the chart editor's pages to and from disk and puts the outcome on the status line. Saving
 * and exporting both start from Gather, which turns the pages and the song fields into one record;
 * opening goes through the file browser to LoadChart, which parses the file before it changes a
 * page. When the chart names another song whose music can be found, LoadChart leaves the path in
 * the static pendingChart_ and loads the scene again, and Start of the new component finishes the
 * job. Exceptions from reading and writing are caught and become status text.
 */
#include "editors/chart_editor_files.h"

#include <memory>

#include "core/global_data_sfutt.h"
#include "core/lane_chart_files.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "editors/chart_editor_pages.h"
#include "editors/export_song.h"
#include "editors/lane_chart_export.h"
#include "editors/leave_prompt.h"
#include "editors/section_menager.h"
#include "editors/toggle_hold_note.h"
#include "engine/input/input.h"
#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

constexpr engine::Color kOk{0.55f, 0.95f, 0.6f, 1}, kError{1.f, 0.5f, 0.45f, 1};

// Rounds up to whole pages of 16 steps: 16 entries make 1 page, 17 make 2 and none make 0.
int PagesOf(const Exported& chart) { return int((chart.notesLeft.size() + 15) / 16); }

}  // namespace

void ChartEditorFiles::Awake() { instance = this; }

// pendingChart_ is static, so it outlives the component that set it. It is moved out and cleared
// before LoadChart runs, because LoadChart may set it again and a path left behind would be loaded
// once more at the next start.
void ChartEditorFiles::Start() {
  if (pendingChart_.empty()) return;
  const std::string path = std::move(pendingChart_);
  pendingChart_.clear();
  LoadChart(path);
}

void ChartEditorFiles::OnDestroy() {
  // A newer component may already have taken the slot in its Awake; the old one going away must
  // not clear it.
  if (instance.Get() == this) instance.Reset();
}

void ChartEditorFiles::ShowStatus(const std::string& message, bool error) {
  lastStatus_ = message;
  if (error)
    engine::Log::Error("Chart editor: " + message);
  else
    engine::Log::Info("Chart editor: " + message);
  if (engine::Text* t = status.Get()) {
    t->text = message;
    t->color = error ? kError : kOk;
  }
}

Exporting ChartEditorFiles::Gather() const {
  const ExportSong* song = ExportSong::instance.Get();
  SectionMenager* pages = SectionMenager::instance.Get();
  // Without pages the record is empty, title included; without song fields the defaults below
  // stand in for title, tempo and speed.
  if (!pages) return Exporting{};
  return GatherPages(*pages, song ? song->title() : std::string("DefaultSusName"), song ? song->tempo() : 150.0,
                     song ? song->speed() : 7.0);
}

bool ChartEditorFiles::Save() {
  SectionMenager* pages = SectionMenager::instance.Get();
  if (!pages) return false;
  const Exporting record = Gather();
  if (record.songName.empty()) {
    ShowStatus("Give the chart a title in the Song field first: its file is named after it", true);
    return false;
  }
  try {
    savedPath_ = LaneChartFiles::Save(record);
  } catch (const std::exception& e) {
    ShowStatus(std::string("Not saved: ") + e.what(), true);
    return false;
  }
  // Reached after a write that did not throw, so a failed save leaves the pages unsaved and
  // savedPath_ at its former value.
  pages->MarkSaved();
  const int n = PagesOf(record);
  ShowStatus("Saved " + std::to_string(n) + (n == 1 ? " page to " : " pages to ") + savedPath_);
  return true;
}

bool ChartEditorFiles::LoadChart(const std::string& path) {
  SectionMenager* pages = SectionMenager::instance.Get();
  if (!pages) return false;
  LaneArrayReadResult read;
  try {
    const std::string text = LaneChartFiles::ReadText(path);
    if (text.empty()) {
      ShowStatus("\"" + path + "\" is empty or missing: the pages are as they were", true);
      return false;
    }
    // The whole text is parsed into a local record first, so a throw here is caught before a page
    // has been touched.
    read = ReadLaneArrayChart(text);
  } catch (const std::exception& e) {
    ShowStatus("Not opened (the pages are as they were): " + std::string(e.what()), true);
    return false;
  }
  // Another song's chart, and its music is there: the editor opens again on that song.
  const std::string& title = read.chart.songName;
  if (title != GlobalDataSfutt::songNameToLoad) {
    const CatalogueRow* row = SongCatalogue::Game().Find(title);
    // A catalogue row that belongs to a mod supplies the mod's path; otherwise the current song
    // path is tried.
    const std::string songPath = row && !row->mod.empty() ? row->modPath : GlobalDataSfutt::songPath;
    // If no inst track turns up, the chart is loaded below into the editor as it stands, under the
    // current song.
    if (!ExportSong::FindTracks(title, songPath).inst.empty()) {
      // Setting the name to the chart's title makes the second LoadChart, called from Start, find
      // the two equal and go on to fill the pages instead of loading the scene again. The true
      // returned here means that the reopening was requested, not that the pages hold the chart
      // yet.
      GlobalDataSfutt::songNameToLoad = title;
      GlobalDataSfutt::songPath = songPath;
      pendingChart_ = path;
      ShowStatus("Opening the music of \"" + title + "\"...");
      LeavePrompt::LoadScene(kChartEditorScene);
      return true;
    }
  }
  for (const std::string& p : read.problems) engine::Log::Error("\"" + path + "\": " + p);
  const PagesLoad loaded = LoadPages(*pages, read.chart);
  if (ExportSong* song = ExportSong::instance.Get())
    song->SetFields(read.chart.songName, double(read.chart.bpm), double(read.chart.scrollSpeed));
  // Comes after the pages and the fields are filled, so that the chart just opened becomes the
  // saved state.
  pages->MarkSaved();
  pages->ShowPage(0);
  std::string line = "Opened " + path + ": " + std::to_string(loaded.pagesWithNotes) + " pages with notes";
  bool warn = false;
  if (loaded.pagesLeftOut > 0) {
    line += "; " + std::to_string(loaded.pagesLeftOut) + " pages beyond the 99th were left out";
    warn = true;
  }
  if (loaded.holdsCapped > 0) {
    line += "; " + std::to_string(loaded.holdsCapped) + " holds were cut to " +
            std::to_string(ToggleHoldNote::kMaxHoldNoteTime) + " pieces";
    warn = true;
  }
  if (!read.problems.empty()) {
    line += "; " + std::to_string(read.problems.size()) + " entries that were not numbers read as empty steps";
    warn = true;
  }
  ShowStatus(line, warn);
  return true;
}

void ChartEditorFiles::Open() {
  SectionMenager* pages = SectionMenager::instance.Get();
  LeavePrompt* prompt = LeavePrompt::instance.Get();
  if (pages && pages->hasUnsavedChanges() && prompt) {
    // The picker starts when the prompt carries on. With no prompt in the scene, the code falls
    // through and opens the picker without asking.
    prompt->AskThen("opening another chart", [this] { StartRoutine(PickAndLoad()); });
    return;
  }
  StartRoutine(PickAndLoad());
}

engine::Routine ChartEditorFiles::PickAndLoad() {
  const engine::FileBrowserRequest ask = LaneChartFiles::OpenRequest("Open Lane Chart", "Open");
  // Shared ownership keeps the result alive while the routine is suspended. A cancelled pick
  // leaves success false, and the pages stay as they are.
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await engine::FileBrowser::Show(ask, result);
  if (result->success) LoadChart(result->path());
}

bool ChartEditorFiles::ExportTo(const std::string& path) {
  const ExportSong* song = ExportSong::instance.Get();
  const Exporting pages = Gather();
  try {
    // The tempo passed is the editor's own number, not the record's rounded one: 150.5 goes in as
    // 150.5, although pages.bpm holds 151. MarkSaved is not called afterwards, so an export does
    // not count as a save.
    const LaneChartExport chart = ExportLaneChart(pages, song ? song->tempo() : 150.0, song ? song->speed() : 7.0,
                                                  pages.songName, song ? song->opponent() : std::string("dad"));
    engine::AtomicFile::Write(path, chart.text);
    ShowStatus("Exported " + std::to_string(chart.notes) + " notes in " + std::to_string(chart.sections) +
               " sections to " + path);
    return true;
  } catch (const std::exception& e) {
    ShowStatus(std::string("Not exported: ") + e.what(), true);
    return false;
  }
}

void ChartEditorFiles::Export() { StartRoutine(PickAndExport()); }

engine::Routine ChartEditorFiles::PickAndExport() {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::SaveFile;
  ask.title = "Export Chart";
  ask.buttonText = "Export";
  ask.filters = {{"Chart", {".json"}}};
  ask.defaultFilter = ".json";
  const ExportSong* song = ExportSong::instance.Get();
  ask.fileName = LaneChartFiles::FileNameFor(song ? song->title() : std::string());
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await engine::FileBrowser::Show(ask, result);
  if (result->success) ExportTo(result->path());
}

void ChartEditorFiles::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Shortcuts are ignored while the browser or the prompt is up, which keeps a second picker from
  // being started over the first.
  if (engine::FileBrowser::IsBlockingInput() || LeavePrompt::IsOpen()) return;
  const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  if (!ctrl) return;
  if (Input::GetKeyDown(KeyCode::S)) Save();
  else if (Input::GetKeyDown(KeyCode::O)) Open();
  else if (Input::GetKeyDown(KeyCode::E)) Export();
}

}  // namespace Gloamreel
