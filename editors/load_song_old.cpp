/*
 * Plays a lane-array chart: reads it, finds and decodes its tracks, turns its notes into scene
 * objects, then starts the music after a countdown. Start runs these steps in order and stops at
 * the first failure, which Fail puts on the panel. The note checkers stay disabled until
 * StartMusic enables them together with the tracks. From then on Update feeds the song clock from
 * the instrumental and watches for its end. Picking another chart or replaying reloads the whole
 * scene instead of resetting this object.
 */
#include "editors/load_song_old.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "core/global_data_sfutt.h"
#include "core/lane_chart_files.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "editors/note.h"
#include "editors/note_check_thing.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout_group.h"
#include "menus/menu_menager.h"
#include "play/countdown.h"

namespace Gloamreel {
namespace {

const char* kLaneNames[4] = {"left", "down", "up", "right"};

// A folder name of one part: no separator, no "." or "..", nothing unprintable.
bool PlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

// Earlier names win, so with both formats in the folder the MP3 is taken. An empty result means
// none of them exists.
std::string FirstFile(const std::string& folder, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const std::string path = engine::Files::Join(folder, n);
    if (engine::Files::IsFile(path)) return path;
  }
  return "";
}

// An OGG or MP3 file, told apart by its first bytes.
std::shared_ptr<engine::AudioClip> Decode(const std::string& path) {
  const std::vector<std::uint8_t> bytes = engine::Files::ReadAllBytes(path);
  const bool ogg = bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' && bytes[3] == 'S';
  // Whatever lacks the four-byte Ogg mark, a file shorter than that included, goes to the MP3
  // decoder.
  return ogg ? engine::AudioClip::DecodeOgg(bytes, path) : engine::AudioClip::DecodeMp3(bytes, path);
}

}  // namespace

void LoadSongOLD::ResetAll() {
  instance.Reset();
  pickedChart.clear();
}

std::string LoadSongOLD::ChartToPlay() { return !pickedChart.empty() ? pickedChart : LaneChartFiles::LastSaved(); }

// The song's own folder is tried before the catalogue, so a modder's tracks override a stock song
// of the same title. An empty inst in the result means failure, with the reason in error; empty
// voices is a normal result.
LoadSongOLD::Tracks LoadSongOLD::FindTracks(const std::string& songName) {
  Tracks t;
  const std::string folder = engine::Files::PersistentDataPath() + "/Songs/" + songName;
  // The name comes from the chart, so it is used as a folder only when it cannot lead out of
  // Songs.
  if (PlainFolderName(songName)) {
    t.inst = FirstFile(folder, {"Inst.mp3", "Inst.ogg"});
    if (!t.inst.empty()) {
      t.voices = FirstFile(folder, {"Voices.mp3", "Voices.ogg"});
      return t;
    }
  }
  // A stock song (or a loaded mod's) of that title: its own tracks.
  if (const CatalogueRow* row = SongCatalogue::Game().Find(songName)) {
    if (!row->files.inst.empty() && engine::Files::IsFile(row->files.inst)) {
      t.inst = row->files.inst;
      if (!row->files.voices.empty() && engine::Files::IsFile(row->files.voices)) t.voices = row->files.voices;
      return t;
    }
  }
  if (!PlainFolderName(songName))
    t.error = "the chart's song name \"" + songName + "\" names no song: as a folder name it must be one plain name "
              "(no \"/\", \"\\\" or \"..\")";
  else
    t.error = folder + "/Inst.mp3file path does not exist u idiot, going to main menu";
  return t;
}

void LoadSongOLD::Awake() { instance = this; }

void LoadSongOLD::OnDestroy() {
  // Another instance may already have registered itself; its reference must not be cleared by this
  // one going away.
  if (instance.Get() == this) instance.Reset();
}

void LoadSongOLD::DeactivateBitches() {
  // A layout group places its children itself, which would override the positions BuildNotes gave
  // the notes.
  for (const auto& section : {LeftSection, DownSection, UpSection, RightSection})
    if (engine::Transform* t = section.Get())
      if (auto* layout = t->gameObject().GetComponent<engine::LayoutGroup>()) layout->SetEnabled(false);
}

// Only reports. The caller has to stop, and starts BackToMenu itself when the player should not
// stay here.
void LoadSongOLD::Fail(const std::string& message) {
  error_ = message;
  engine::Log::Error(message);
  if (messagePanel) messagePanel->SetActive(true);
  if (messageText) messageText->text = message;
}

void LoadSongOLD::Start() {
  for (NoteCheckThing* c : {leftChecker.Get(), downChecker.Get(), upChecker.Get(), rightChecker.Get()})
    if (c) c->SetEnabled(false);
  // The order matters: LoadMusic looks the tracks up by the song name ReadChart has stored.
  if (!ReadChart() || !LoadMusic()) return;
  // The clock runs at the chart's own tempo (150 when the chart gives none).
  Songdata::Initialize(float(bpm));
  BuildNotes();
  DeactivateBitches();
  StartRoutine(StartMusic());
}

bool LoadSongOLD::ReadChart() {
  if (songName.empty()) {
    Fail("No lane-array chart has been saved yet.\nSave one in the chart editor (Ctrl+S), or press O to pick one.");
    return false;
  }
  try {
    LaneArrayReadResult read = ReadLaneArrayChart(LaneChartFiles::ReadText(songName));
    // Problems listed by the reader are logged and the chart still plays; only an exception
    // rejects it.
    for (const std::string& p : read.problems) engine::Log::Error("\"" + songName + "\": " + p);
    chart_ = std::move(read.chart);
  } catch (const std::exception& e) {
    Fail("This chart cannot be played:\n" + std::string(e.what()) + "\n\nPress O to pick another one.");
    return false;
  }
  engine::Log::Info(chart_.songName);
  // A tempo of zero or below gives no usable beat length for the clock or the countdown wait.
  if (chart_.bpm <= 0) {
    Fail("This chart cannot be played: its tempo is " + std::to_string(chart_.bpm) +
         " beats per minute; it must be above 0.\n\nPress O to pick another one.");
    return false;
  }
  Songdata::bpm = float(chart_.bpm);
  bpm = chart_.bpm;
  scrollSpeed = chart_.scrollSpeed;
  if (songLabel) songLabel->text = chart_.songName + "  \xC2\xB7  " + std::to_string(bpm) + " bpm";
  return true;
}

bool LoadSongOLD::LoadMusic() {
  const Tracks tracks = FindTracks(chart_.songName);
  if (tracks.inst.empty()) {
    Fail(tracks.error);
    // Unlike a bad chart, which waits for a key, missing music leaves by itself after three
    // seconds.
    StartRoutine(BackToMenu(3.f));
    return false;
  }
  engine::Log::Info(tracks.inst);
  std::shared_ptr<engine::AudioClip> music;
  try {
    music = Decode(tracks.inst);
  } catch (const std::exception& e) {
    // Music stays null here, so a decoding error ends in the same failure branch as a clip that
    // did not load.
    engine::Log::Error(e.what());
  }
  if (!music || !music->isLoaded()) {
    Fail(engine::Files::PersistentDataPath() + "/Songs/" + chart_.songName +
         "/Inst.mp3file path does not exist u idiot, going to main menu");
    StartRoutine(BackToMenu(3.f));
    return false;
  }
  if (inst) inst->SetClip(music);
  // Voices are optional: without a file, or when decoding fails, the song plays with the
  // instrumental alone.
  if (!tracks.voices.empty() && voices) {
    try {
      auto vocals = Decode(tracks.voices);
      if (vocals && vocals->isLoaded()) voices->SetClip(vocals);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("The voices are left out: ") + e.what());
    }
  }
  return true;
}

void LoadSongOLD::BuildNotes() {
  const std::array<const engine::Prefab*, 4> templates = {&leftNote, &DownNote, &UpNote, &RightNote};
  const std::array<engine::Transform*, 4> sections = {LeftSection.Get(), DownSection.Get(), UpSection.Get(),
                                                      RightSection.Get()};
  const std::array<NoteCheckThing*, 4> checkers = {leftChecker.Get(), downChecker.Get(), upChecker.Get(),
                                                   rightChecker.Get()};
  // The left lane's holds are as many pieces as the hold entry times the scroll speed's whole
  // part; counted wide, then capped.
  const double speedWhole = std::trunc(double(scrollSpeed));
  for (int lane = 0; lane < 4; ++lane) {
    // v is the stored position and step is v / -150, so -600 falls on step 4.
    struct Entry {
      float v, step;
      std::int32_t hold;
    };
    std::vector<Entry> entries;
    const std::vector<float>& n = chart_.notes(lane);
    const std::vector<std::int32_t>& h = chart_.holds(lane);
    for (std::size_t i = 0; i < n.size(); ++i) {
      // Zeros are skipped in place, so i still pairs each remaining note with its own hold entry.
      if (n[i] == 0) continue;
      // A hold array shorter than its notes: the missing entries are plain notes.
      entries.push_back({n[i], n[i] / -150.f, i < h.size() ? h[i] : 0});
    }
    // Out of order, a lane would wait on a step the counter has passed: play them in order.
    auto byStep = [](const Entry& a, const Entry& b) { return a.step < b.step; };
    if (!std::is_sorted(entries.begin(), entries.end(), byStep)) {
      engine::Log::Error(std::string("The chart's ") + kLaneNames[lane] +
                         " lane lists its notes out of order; they are played in the order of their steps");
      // Stable, so notes sharing a step keep the chart's order.
      std::stable_sort(entries.begin(), entries.end(), byStep);
    }
    // The lane's first note due, near step 0, is due at step 0 (the chart's very first note
    // is stored as 0.1, a step of -1/1500).
    if (!entries.empty() && entries.front().step > -0.1f && entries.front().step < 0.1f) entries.front().step = 0;
    NoteCheckThing* checker = checkers[std::size_t(lane)];
    for (const Entry& e : entries) {
      // Height comes from the stored value, not from the step: -600 is placed at -700, and a first
      // note moved to step 0 keeps its place.
      engine::GameObject* go =
          engine::Instantiate(*templates[std::size_t(lane)], {kLaneX[std::size_t(lane)], e.v - 100.f, 0},
                              sections[std::size_t(lane)]);
      if (checker) {
        // Both lists grow together, so one index gives a note's step and its object.
        checker->notesToCheck.push_back(e.step);
        checker->notes.push_back(go);
      }
      Note* note = go->GetComponent<Note>();
      if (!note || e.hold <= 0) continue;
      note->isHoldNote = true;
      // With a scroll speed of 2.7 the whole part is 2: a hold of 3 becomes 6 pieces in the left
      // lane, spaced 75 apart, and 3 pieces spaced 150 apart in the others.
      double pieces = double(e.hold) * (lane == 0 ? speedWhole : 1.0);
      // Checked while still a double, so an oversized product is cut before the conversion to int.
      if (pieces > kMaxHoldPieces) {
        engine::Log::Error("A " + std::string(kLaneNames[lane]) + " hold of " + std::to_string(e.hold) +
                           " asks for " + std::to_string(pieces) + " pieces; it is cut to " +
                           std::to_string(kMaxHoldPieces));
        pieces = kMaxHoldPieces;
      }
      note->holdTime = pieces > 0 ? int(pieces) : 0;
      note->holdNoteThing = holdPieces[std::size_t(lane)];
      // The pieces stack one hold entry to a step: the left lane's more, closer together.
      note->pieceSpacing = lane == 0 && speedWhole >= 1 ? 150.f / float(speedWhole) : 150.f;
    }
    // Called once the lane's lists are complete, and also for a lane without notes.
    if (checker) checker->Begin();
  }
}

engine::Routine LoadSongOLD::StartMusic() {
  if (Countdown* c = countdown.Get()) c->CountdownStart();
  // Waits four beats: at 150 beats per minute a beat is 60 / 150 = 0.4 seconds, so 1.6 seconds in
  // all.
  co_await engine::WaitForSeconds{Songdata::crotchet * 4.f};
  if (inst) inst->Play();
  if (voices && voices->clip()) voices->Play();
  for (NoteCheckThing* c : {leftChecker.Get(), downChecker.Get(), upChecker.Get(), rightChecker.Get()})
    if (c) c->SetEnabled(true);
  // Set after Play, because Update takes a silent instrumental as the end of the song once this is
  // true.
  musicStarted_ = true;
}

engine::Routine LoadSongOLD::BackToMenu(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  MenuMenager::backFromTool = true;
  GlobalDataSfutt::GoToMainMenu();
}

void LoadSongOLD::PickChart() {
  if (!engine::FileBrowser::isOpen()) StartRoutine(Pick());
}

engine::Routine LoadSongOLD::Pick() {
  const engine::FileBrowserRequest ask = LaneChartFiles::OpenRequest("Play Lane Chart", "Play");
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await engine::FileBrowser::Show(ask, result);
  // Cancelling leaves the current song running.
  if (!result->success) co_return;
  // Stored before the scene reloads, since ChartToPlay prefers it to the last saved chart.
  pickedChart = result->path();
  engine::SceneManager::LoadScene(kLaneArrayPlayerScene);
}

void LoadSongOLD::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (musicStarted_ && inst) Songdata::SetSongTime(*inst);
  // songOver_ makes this happen once, and also unlocks Return below.
  if (musicStarted_ && !songOver_ && inst && !inst->isPlaying()) {
    songOver_ = true;
    if (messagePanel) messagePanel->SetActive(true);
    if (messageText) messageText->text = "The song is over.\n\nReturn: play it again   \xC2\xB7   Escape: menu";
  }
  // The clock above keeps running while the browser is open, but keys meant for the browser must
  // not also leave the scene.
  if (engine::FileBrowser::IsBlockingInput()) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    MenuMenager::backFromTool = true;
    GlobalDataSfutt::GoToMainMenu();
  }
  else if (Input::GetKeyDown(KeyCode::O)) PickChart();
  else if (songOver_ && Input::GetKeyDown(KeyCode::Return)) engine::SceneManager::LoadScene(kLaneArrayPlayerScene);
}

}  // namespace Gloamreel
