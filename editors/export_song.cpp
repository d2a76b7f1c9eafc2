/*
 * Finds, loads, plays and scrubs the song being edited, and keeps its title, tempo and scroll
 * speed. Awake fills the fields from the song's chart and starts the beat clock; Start then runs
 * LoadAudio, which sets songLoaded at its end. Until then Update shows only the loading line or
 * the error, though Return and Escape already work. The instrumental leads: the voices and the
 * clock take their time from it. Typed changes mark the pages as changed, which makes Leave and
 * OpenSong ask first.
 */
#include "editors/export_song.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/chart_reader.h"
#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "editors/chart_editor_files.h"
#include "editors/leave_prompt.h"
#include "editors/section_menager.h"
#include "engine/audio/audio_clip_request.h"
#include "engine/audio/file_url.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "play/number_format.h"

namespace Gloamreel {
namespace {

// Fifteen digits hide the binary tail of a double: 12.346 prints as "12.346", without trailing
// zeros.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The first of `names` that is a file in `folder`, or "".
std::string FirstFile(const std::string& folder, std::initializer_list<const char*> names) {
  // The order of `names` is the preference: with both present, Inst.ogg wins over Inst.mp3.
  for (const char* n : names) {
    const std::string path = engine::Files::Join(folder, n);
    if (engine::Files::IsFile(path)) return path;
  }
  return "";
}

// A number typed into a field, when it is one within (0, max].
std::optional<double> Positive(const std::string& text, double max) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so "120x" and "abc" leave `end` before the
  // terminator. It does read "inf" and "nan", hence the finite check.
  if (!end || *end != 0 || !std::isfinite(v) || v <= 0 || v > max) return std::nullopt;
  return v;
}

// Without a ChartEditorFiles instance the message is dropped.
void Status(const std::string& message, bool error) {
  if (ChartEditorFiles* files = ChartEditorFiles::instance.Get()) files->ShowStatus(message, error);
}

}  // namespace

// On return either `inst` names a file or `error` says why not. Missing voices are no error;
// `voices` just stays empty.
ExportSong::SongTracks ExportSong::FindTracks(const std::string& title, const std::string& songPath) {
  SongTracks t;
  // The song's own folder first, as the game names it.
  const std::string folder = engine::Files::Join(songPath, title);
  // A title that is empty, or whose folder is not inside songPath, skips the folder and is looked
  // up in the catalogue alone; the last error text differs accordingly.
  const bool plainName = !title.empty() && engine::Files::IsInside(songPath, folder);
  if (plainName) {
    t.inst = FirstFile(folder, {"Inst.ogg", "Inst.mp3"});
    if (!t.inst.empty()) {
      t.voices = FirstFile(folder, {"Voices.ogg", "Voices.mp3"});
      return t;
    }
  }
  // Then the song catalogue: a stock song's tracks, or a mod's Songs folder.
  if (const CatalogueRow* row = SongCatalogue::Game().FindSong(title, songPath)) {
    if (!row->files.inst.empty() && engine::Files::IsFile(row->files.inst)) {
      t.inst = row->files.inst;
      if (!row->files.voices.empty() && engine::Files::IsFile(row->files.voices)) t.voices = row->files.voices;
      return t;
    }
    // A song the catalogue knows but whose file is gone gets its own message, unlike an unknown
    // title.
    t.error = "the song's instrumental \"" + row->files.inst + "\" is missing";
    return t;
  }
  t.error = plainName ? "there is no Inst.ogg or Inst.mp3 in \"" + folder + "\" and no song of that title in the game"
                      : "no song of that title is in the game";
  return t;
}

std::string ExportSong::StatsLine(float bpm, double seconds, double length, int beat, int bar, int section) {
  // Rounds to milliseconds: 12.34567 becomes 12.346.
  const double rounded = std::round(seconds * 1000.0) / 1000.0;
  // The clip's length as a single-precision number of seconds ("67.7", "43.35717").
  return "Bpm:" + FormatGeneral(bpm) + "\nSong Time:" + Number(rounded) + "/" + FormatGeneral(float(length)) +
         "\nBeat:" + std::to_string(beat) + "\nBar:" + std::to_string(bar) + "\nSection:" + std::to_string(section);
}

// With a title field its current text counts, even in the middle of typing; title_ serves when
// there is no field.
std::string ExportSong::title() const { return songName ? songName->text() : title_; }

void ExportSong::Awake() {
  instance = this;
  ReadOpenedSong();
  // Tempo and speed wait for the end of the edit, so the "1" on the way to "120" is never applied.
  // The title has no range to check and marks the pages at each change.
  if (bpm) bpm->onEndEdit.Subscribe(*this, [this](const std::string& s) { TempoTyped(s); });
  if (scrollSpeed) scrollSpeed->onEndEdit.Subscribe(*this, [this](const std::string& s) { SpeedTyped(s); });
  if (songName)
    songName->onValueChanged.Subscribe(*this, [](const std::string&) {
      if (SectionMenager* pages = SectionMenager::instance.Get()) pages->MarkChanged();
    });
}

void ExportSong::OnDestroy() {
  // Another ExportSong may have put itself here in its own Awake; its entry must stay.
  if (instance.Get() == this) instance.Reset();
}

// What the editor was opened on: the song's chart gives the fields and the clock's tempo.
void ExportSong::ReadOpenedSong() {
  title_ = GlobalDataSfutt::songNameToLoad;
  // These defaults stand when the catalogue lacks the song or its chart gives no usable values.
  double tempo = Songdata::bpm > 0 ? Songdata::bpm : 150.0;
  double speed = 7;
  if (const CatalogueRow* row = SongCatalogue::Game().FindSong(title_, GlobalDataSfutt::songPath)) {
    std::string chart = row->files.chart(GlobalDataSfutt::selectedDifficulty);
    // Falls back to the Normal chart when the selected difficulty has none on disk.
    if (chart.empty() || !engine::Files::IsFile(chart)) chart = row->files.chart(Diffuculty::Normal);
    try {
      const Json::Song::Root root = Json::ReadChart(engine::Files::ReadAllText(chart));
      // Speed and opponent are taken only together with a tempo in range; a chart with a tempo of
      // 0 leaves all three as they were.
      if (root.song && root.song->Bpm > 0 && root.song->Bpm <= kMaxTempo) {
        tempo = double(root.song->Bpm);
        if (root.song->Speed > 0 && root.song->Speed <= kMaxScrollSpeed) speed = double(root.song->Speed);
        if (root.song->Player2 && !root.song->Player2->empty()) opponent_ = *root.song->Player2;
      }
    } catch (const std::exception& e) {
      engine::Log::Error("The chart editor could not read the chart of \"" + title_ + "\" (" + chart + "): " + e.what());
    }
  }
  tempo_ = tempo;
  speed_ = speed;
  // Filling the fields without notifying keeps a freshly opened song from counting as changed.
  if (songName) songName->SetTextWithoutNotify(title_);
  if (bpm) bpm->SetTextWithoutNotify(FormatGeneral(float(tempo_)));
  if (scrollSpeed) scrollSpeed->SetTextWithoutNotify(FormatGeneral(float(speed_)));
  Songdata::Initialize(float(tempo_));
}

// A value out of range keeps the old one: a tempo of 0 with a speed of 3 changes just the speed.
// The pages are not marked as changed.
void ExportSong::SetFields(const std::string& title, double tempo, double speed) {
  if (songName) songName->SetTextWithoutNotify(title);
  title_ = title;
  if (tempo > 0 && tempo <= kMaxTempo) {
    tempo_ = tempo;
    Songdata::Initialize(float(tempo_));
  }
  if (speed > 0 && speed <= kMaxScrollSpeed) speed_ = speed;
  // Written from the members, not the arguments, so the fields show the values in force even after
  // one was refused.
  if (bpm) bpm->SetTextWithoutNotify(FormatGeneral(float(tempo_)));
  if (scrollSpeed) scrollSpeed->SetTextWithoutNotify(FormatGeneral(float(speed_)));
}

void ExportSong::TempoTyped(const std::string& text) {
  const auto v = Positive(text, kMaxTempo);
  if (!v) {
    Status("The tempo must be a number of beats per minute above 0 and up to 999; it stays " +
               FormatGeneral(float(tempo_)),
           true);
    // Puts the last good tempo back, so the field and tempo_ agree again.
    if (bpm) bpm->SetTextWithoutNotify(FormatGeneral(float(tempo_)));
    return;
  }
  // Ending an edit without a new value must neither restart the clock nor mark the pages.
  if (*v == tempo_) return;
  tempo_ = *v;
  // The beat clock counts at the new tempo from the start of the song, catching up a beat a frame.
  Songdata::Initialize(float(tempo_));
  if (SectionMenager* pages = SectionMenager::instance.Get()) pages->MarkChanged();
}

// Works like TempoTyped, except that the beat clock does not depend on the speed and is left
// alone.
void ExportSong::SpeedTyped(const std::string& text) {
  const auto v = Positive(text, kMaxScrollSpeed);
  if (!v) {
    Status("The scroll speed must be a number above 0 and up to 100; it stays " + FormatGeneral(float(speed_)), true);
    if (scrollSpeed) scrollSpeed->SetTextWithoutNotify(FormatGeneral(float(speed_)));
    return;
  }
  if (*v == speed_) return;
  speed_ = *v;
  if (SectionMenager* pages = SectionMenager::instance.Get()) pages->MarkChanged();
}

void ExportSong::Start() { StartRoutine(LoadAudio()); }

// Loads one track after the other, the instrumental first. Without it the routine ends early and
// songLoaded stays false, so PlayPause and Scrub do nothing; a failed voices file is only logged.
engine::Routine ExportSong::LoadAudio() {
  const std::string title = GlobalDataSfutt::songNameToLoad;
  const SongTracks tracks = FindTracks(title, GlobalDataSfutt::songPath);
  if (tracks.inst.empty()) {
    // Update shows this text in the statistics line for as long as songLoaded is false.
    loadError_ = "No music for \"" + title + "\": " + tracks.error + ".\nChoose a song in the Music list.";
    engine::Log::Error("The chart editor has no instrumental to play: " + loadError_);
    co_return;
  }
  loadingLine_ = "Loading \"" + tracks.inst + "\"...";
  auto request = engine::AudioClipRequest::Get(engine::PathToFileUrl(tracks.inst), engine::AudioType::UNKNOWN);
  co_await request;
  loadingLine_.clear();
  if (!request->succeeded()) {
    // The wait ends here with the reason; paging, the toggles and leaving still work.
    loadError_ = "The instrumental \"" + tracks.inst + "\" could not be loaded: " + request->error();
    co_return;
  }
  if (inst) inst->SetClip(request->clip());
  if (!tracks.voices.empty()) {
    loadingLine_ = "Loading \"" + tracks.voices + "\"...";
    auto vocals = engine::AudioClipRequest::Get(engine::PathToFileUrl(tracks.voices), engine::AudioType::UNKNOWN);
    co_await vocals;
    loadingLine_.clear();
    if (vocals->succeeded() && voices)
      voices->SetClip(vocals->clip());
    else
      engine::Log::Error("The chart editor plays \"" + title + "\" without its voices: " + vocals->error());
  }
  // Set last, once both loads are over, so playing can't start with the voices still to come.
  songLoaded = true;
}

bool ExportSong::KeysAreFree() const {
  return !engine::InputField::IsTyping() && !engine::FileBrowser::IsBlockingInput() && !LeavePrompt::IsOpen();
}

// Over an open list (a dropdown's), the wheel scrolls the list, not the song.
bool ExportSong::WheelOverAList() const {
  engine::GameObject* hit = engine::EventSystem::current().RaycastTop(engine::Input::mousePosition());
  // The topmost object under the mouse may be a row deep inside the list, so its parents are
  // searched too.
  for (engine::GameObject* g = hit; g; g = g->parentObject())
    if (g->GetComponent<engine::ScrollView>()) return true;
  return false;
}

void ExportSong::Leave(int buildIndex) {
  SectionMenager* pages = SectionMenager::instance.Get();
  if (pages && pages->hasUnsavedChanges()) {
    if (LeavePrompt* prompt = LeavePrompt::instance.Get()) {
      prompt->Ask(buildIndex);
      return;
    }
  }
  LeavePrompt::LoadScene(buildIndex);
}

void ExportSong::OpenSong(std::size_t index) {
  const auto& songs = SongCatalogue::Game().songs();
  if (index >= songs.size()) return;
  // The row is copied here and again into the lambda, so `open` does not depend on the catalogue
  // or on this call if the prompt runs it later.
  const CatalogueRow row = songs[index];
  // The globals are set inside the lambda: as long as it has not run, they still name the song
  // that is open now.
  auto open = [row] {
    GlobalDataSfutt::songNameToLoad = row.title;
    // A mod's song is found through its mod's folder; a stock song through the catalogue.
    GlobalDataSfutt::songPath =
        row.mod.empty() ? engine::Files::CurrentDirectory() + "/data/Songs/" : row.modPath;
    LeavePrompt::LoadScene(kChartEditorScene);
  };
  SectionMenager* pages = SectionMenager::instance.Get();
  LeavePrompt* prompt = LeavePrompt::instance.Get();
  if (pages && pages->hasUnsavedChanges() && prompt)
    prompt->AskThen("opening the music of \"" + row.title + "\"", open);
  else
    open();
}

// The instrumental alone decides between playing and pausing; the voices follow, if they have a
// clip.
void ExportSong::PlayPause() {
  engine::AudioSource* i = inst.Get();
  if (!i || !songLoaded) return;
  engine::AudioSource* v = voices && voices->clip() ? voices.Get() : nullptr;
  if (!i->isPlaying()) {
    i->Play();
    if (v) {
      // Lines the voices up with the instrumental, which may resume in mid-song.
      v->SetTime(i->time());
      v->Play();
    }
  } else {
    i->Pause();
    if (v) v->Pause();
  }
}

void ExportSong::Scrub(float wheelSteps) {
  engine::AudioSource* i = inst.Get();
  if (!i || !i->clip() || !songLoaded) return;
  const double length = i->clip()->length();
  // One step up at 12.0 s gives 11.9, three steps down give 12.3, and one step up at 0.05 s stops
  // at 0.
  const double target = std::clamp(i->time() + double(wheelSteps) / -10.0, 0.0, length);
  i->SetTime(target);
  // Uses the time the instrumental reports, not `target`, so the two tracks stay together.
  if (voices && voices->clip()) voices->SetTime(i->time());
  // The clock never runs backwards by itself: a scrub back starts it again.
  if (Songdata::songPosition > i->time()) Songdata::Initialize(Songdata::bpm);
}

void ExportSong::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Read once, before any key is handled, and used for all three keys of this frame.
  const bool keys = KeysAreFree();
  if (keys && Input::GetKeyDown(KeyCode::Return)) Leave(kPlayScene);
  if (keys && Input::GetKeyDown(KeyCode::Escape)) Leave(kMenuScene);

  if (!songLoaded) {
    // An error comes before the loading line, and "Loading..." fills in while there is neither.
    if (songStats) songStats->text = !loadError_.empty() ? loadError_ : loadingLine_.empty() ? "Loading..." : loadingLine_;
    return;
  }
  if (keys && Input::GetKeyDown(KeyCode::Space)) PlayPause();
  Songdata::SetSongTime(*inst);
  const float wheel = Input::mouseScrollDelta().y;
  // The wheel has its own conditions: typing in a field blocks the keys but not scrubbing.
  if (wheel != 0 && !engine::FileBrowser::IsBlockingInput() && !WheelOverAList()) Scrub(wheel);
  // Built after Scrub, so the line shows the new time in the same frame.
  if (songStats)
    songStats->text = StatsLine(Songdata::bpm, inst->time(), inst->clip() ? inst->clip()->length() : 0.0,
                                Songdata::beatNumber, Songdata::barNumber, Songdata::currSection);
}

}  // namespace Gloamreel
