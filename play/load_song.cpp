/*
 * Takes one song from selection to its end. Start settles the touch layout and hands over to
 * ChooseSong, which fixes the stage and track_; LoadShit then adds the stage scene, PlaySong picks
 * the chart and SetupSong fetches the audio before GenerateSong runs. StartSong counts down and
 * starts clocks and music together, after which Update watches for the end and for pausing.
 * EndOfSong saves the figures and leads to the results card, the next story song or the menu. A
 * loading step that fails calls ShowLoadError and stops the chain there.
 */
#include "play/load_song.h"

#include <algorithm>
#include <cmath>

#include "core/control_type.h"
#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/settings_keys.h"
#include "core/song_results.h"
#include "core/spaced_name.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "core/stats_file.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/advert.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "play/camera_controller.h"
#include "play/countdown.h"
#include "play/gf_bop.h"
#include "play/health_bar.h"
#include "play/number_format.h"
#include "play/player.h"
#include "play/results_card.h"
#include "play/song_caption.h"
#include "play/stage_settings.h"


namespace Gloamreel {
namespace {

// Asks whether the scene exists first, so a missing one leaves the current scene running and only
// logs an error.
void LoadBuildIndex(int index) {
  if (engine::SceneManager::Exists(index))
    engine::SceneManager::LoadScene(index);
  else
    engine::Log::Error("Scene " + std::to_string(index) + " is not in this build");
}

// Lower-case words for use inside error messages; a value outside the enumeration reads as "hard".
const char* DifficultyWord(Diffuculty d) {
  switch (d) {
    case Diffuculty::Easy: return "easy";
    case Diffuculty::Normal: return "normal";
    case Diffuculty::Hard: return "hard";
  }
  return "hard";
}

// Has to work for a bad index too, since it is used to report one: -1 gives stage "?" (index -1).
std::string StageDescription(int stage) {
  const std::string name = stage >= 0 && stage < int(GlobalDataSfutt::stages.size())
                               ? GlobalDataSfutt::stages[stage]
                               : std::string("?");
  return "stage \"" + name + "\" (index " + std::to_string(stage) + ")";
}

// Whether `songPath` is where a freeplay row puts it: the statistics folder or a loaded mod's
// folder.
bool FromFreeplayRow(const std::string& songPath) {
  // Takes its arguments by value so that it can trim trailing slashes from the copies: "mods/a/"
  // and "mods/a" count as equal. A lone "/" is kept, so the root does not turn into an empty path.
  auto same = [](std::string a, std::string b) {
    while (a.size() > 1 && a.back() == '/') a.pop_back();
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    return a == b;
  };
  if (same(songPath, StatsFolder())) return true;
  for (const Mod& mod : GlobalDataSfutt::mods)
    if (same(songPath, mod.modPath)) return true;
  return false;
}

}  // namespace

// These members are static and outlive a single play scene, so they need an explicit return to
// their defaults.
void LoadSong::ResetAll() {
  instance.Reset();
  judgementListener = nullptr;
  keepStatistics = true;
  botEverySong = false;
}

// Paired with OnDisable: section changes reach CheckSectionEvent only between the two calls.
void LoadSong::OnEnable() {
  sectionHandler_ = Songdata::OnChangeSection.Subscribe(*this, [this] { CheckSectionEvent(); });
}

void LoadSong::OnDisable() {
  sectionHandler_.Cancel();
}

void LoadSong::Start() {
  instance = this;
  // EndOfSong switches demo mode off after a played song, so it is switched on again at each
  // start. This has to come before the touch layouts, which depend on it.
  if (botEverySong) Player::demoMode = true;

  // Touch controls: only the chosen layout stays, and none while the bot plays.
  const int controlType = ControlTypeInUse();
  for (std::size_t i = 0; i < ControlType.size(); ++i) {
    engine::GameObject* layout = ControlType[i].Get();
    if (!layout) continue;
    if (int(i) == controlType && !Player::demoMode)
      layout->SetActive(true);
    else
      engine::Destroy(layout);
  }
  if (botMode) botMode->SetActive(Player::demoMode);

  if (GlobalDataSfutt::isWeekSkiped) {
    // Cleared before the skip, so that the next start of this scene plays its song instead of
    // skipping again.
    GlobalDataSfutt::isWeekSkiped = false;
    SkipLevel();
    return;
  }

  Songdata::songPosition = 0;
  // Keeps Update from testing for the end of the song, and from pausing, until StartSong has
  // started the music.
  songStarted = false;
  // On false the error is already on screen, and no loading may begin.
  if (!ChooseSong()) return;
  StartRoutine(LoadShit());
}

// Settles what to play from one of three sources: a mod's week, a stock week or a freeplay title.
// True means that track_ is set, along with either the selected stage or the mod song's details;
// false means that an error has been shown.
bool LoadSong::ChooseSong() {
  const SongCatalogue& catalogue = SongCatalogue::Game();
  if (GlobalDataSfutt::isStoryMode) {
    if (!GlobalDataSfutt::weekKey.empty()) {
      // A mod's week: the song to resume at, from that week's own key.
      const auto& songs = GlobalDataSfutt::weekSongs;
      // A reference, so the index read and corrected here is also the one EndOfSong uses to name
      // the song and to recognise the last one.
      int& i = GlobalDataSfutt::currentWeekSong;
      i = engine::Settings::GetInt(settings_keys::ModWeekResumeKey(GlobalDataSfutt::weekKey),
                                   settings_keys::kModWeekResumePrefix.intDefault);
      // The stored index counts from 0 and the message from 1: in a week of three songs a stored 3
      // is reported as song 4, and play starts at index 0.
      if (i < 0 || i >= int(songs.size())) {
        if (!songs.empty())
          engine::Log::Error("The week \"" + GlobalDataSfutt::weekKey + "\" has no song " + std::to_string(i + 1) +
                             " to resume at; it starts from its first song");
        i = 0;
      }
      // Must come before the list is indexed, because index 0 is not valid in an empty list
      // either.
      if (songs.empty()) {
        ShowLoadError("The week \"" + GlobalDataSfutt::weekKey + "\" has no songs", "", true);
        return false;
      }
      GlobalDataSfutt::songNameToLoad = songs[std::size_t(i)];
      const CatalogueRow* row = catalogue.FindSong(songs[std::size_t(i)], GlobalDataSfutt::songPath);
      // A row without a mod is refused just like no row at all, since a mod's week plays only
      // songs that belong to a mod.
      if (!row || row->mod.empty()) {
        ShowLoadError("The song \"" + songs[std::size_t(i)] + "\" of the week \"" + GlobalDataSfutt::weekKey +
                      "\" is not among the loaded mods' songs");
        return false;
      }
      UseModSong(*row);
      return true;
    }
    // A stock week resumes its stage's week where it was left.
    GlobalDataSfutt::currentWeekSong =
        engine::Settings::GetInt(settings_keys::WeekResumeKey(GlobalDataSfutt::selectedStage),
                                 settings_keys::kWeekResumePrefix.intDefault);
    // Not checked against a range here; PlaySong and SetupSong compare it with the stage's own
    // lists.
    track_ = GlobalDataSfutt::currentWeekSong;
    return true;
  }

  // Freeplay looks the title up in the catalogue. A title it lacks keeps the stage and track
  // selected before, unless it was chosen from a freeplay row: a row of the statistics folder
  // or of a mod names a song to play, and playing another one in its place would save its
  // figures under the wrong title.
  const std::string& title = GlobalDataSfutt::songNameToLoad;
  engine::Log::Info("freplay song  " + title);
  const CatalogueRow* row = catalogue.FindSong(title, GlobalDataSfutt::songPath);
  if (row && !row->mod.empty()) {
    UseModSong(*row);
    return true;
  }
  // Both values are needed, as a track index only has meaning within its stage's lists. A row with
  // just one of them is handled like a missing title.
  if (row && row->stage && row->track) {
    GlobalDataSfutt::selectedStage = int(*row->stage);
    GlobalDataSfutt::currentWeekSong = int(*row->track);
  } else if (FromFreeplayRow(GlobalDataSfutt::songPath)) {
    ShowLoadError("There is no song \"" + title + "\" in this game or its loaded mods",
                  "Its statistics are kept; the song itself is no stock song and no loaded mod has it.");
    return false;
  }
  // Holds the row's track by now, or the earlier selection if the title was not found and did not
  // come from a freeplay row.
  track_ = GlobalDataSfutt::currentWeekSong;
  return true;
}

// Switches the later steps to the stage named by kModSongStageName, where the song is looked up at
// index 0. The selected stage is left as it was, so code that runs for a mod song must test
// modSong_ before relying on it.
void LoadSong::UseModSong(const CatalogueRow& row) {
  modSong_ = true;
  modTitle_ = row.title;
  track_ = 0;
  // The song's own files (dialogue, portraits) are the mod's.
  GlobalDataSfutt::songPath = row.modPath;
}

// For a mod song the selected stage may be left over from an earlier choice, so messages name the
// song instead.
std::string LoadSong::StageLabel() const {
  if (modSong_) return "stage of the mod song \"" + modTitle_ + "\"";
  return StageDescription(GlobalDataSfutt::selectedStage);
}

engine::Routine LoadSong::LoadShit() {
  const int stage = GlobalDataSfutt::selectedStage;
  // Checked before the list is indexed below. Mod songs are exempt because they do not use the
  // selected stage.
  if (!modSong_ && (stage < 0 || stage >= int(GlobalDataSfutt::stages.size()))) {
    ShowLoadError("There is no stage with index " + std::to_string(stage), "", true);
    co_return;
  }
  const std::string stageName = modSong_ ? std::string(kModSongStageName) : GlobalDataSfutt::stages[stage];
  if (!engine::SceneManager::Exists(stageName)) {
    ShowLoadError("The " + StageLabel() + " is not in this build", "", true);
    co_return;
  }
  // Additive, so the play scene and this component with its running routine stay loaded beside the
  // stage.
  engine::SceneManager::LoadScene(stageName, engine::LoadSceneMode::Additive);
  if (!GlobalDataSfutt::overrideStage) engine::Log::Info("this selscted stage:  " + std::to_string(stage));
  // The stage is built at the end of this frame and its StageSettings starts on the next. A
  // routine started while the scene starts resumes later in the same frame, so wait for the
  // settings themselves (a stage without any is reported after a few frames).
  const std::int64_t asked = engine::Time::frameCount();
  co_await engine::NextFrame{};
  // The frame limit keeps a stage without settings from blocking forever: asked for in frame 100,
  // the wait gives up in frame 104. PlaySong then finds no instance and reports it.
  co_await engine::WaitUntil{[asked] { return StageSettings::instance || engine::Time::frameCount() > asked + 3; }};
  PlaySong();
}

void LoadSong::PlaySong() {
  StageSettings* stage = StageSettings::instance.Get();
  if (!stage) {
    ShowLoadError("The " + StageLabel() + " has no stage settings", "", true);
    return;
  }
  const auto& charts = stage->ChartsOf(int(GlobalDataSfutt::selectedDifficulty));
  const int track = track_;
  // The chart list depends on the difficulty, so a track can be valid on one difficulty and
  // missing on another.
  if (track < 0 || track >= int(charts.size())) {
    ShowLoadError("The " + StageLabel() + " has no " + DifficultyWord(GlobalDataSfutt::selectedDifficulty) +
                      " chart for track index " + std::to_string(track),
                  "", true);
    return;
  }
  jsonDir = charts[track];
  // Every picture the stage and the play scene were built with goes into the renderer now,
  // while the song loads, not in the first frame that shows it.
  engine::Renderer::UploadLoaded();
  StartRoutine(SetupSong());
}

engine::Routine LoadSong::SetupSong() {
  const int track = track_;
  // Looks the stage up anew on each call, because the routine waits between the two calls and the
  // stage may be gone by then. A null result means that the error has been shown. The returned
  // pointer leads into the stage's own list, so it must be used before the next wait.
  auto entryOf = [&](const char* list, auto member) -> std::shared_ptr<engine::AudioClip>* {
    StageSettings* stage = StageSettings::instance.Get();
    if (!stage) {
      ShowLoadError("The " + StageLabel() + " went away while the song was loading", "", true);
      return nullptr;
    }
    auto& clips = stage->*member;
    if (track < 0 || track >= int(clips.size())) {
      ShowLoadError("The " + StageLabel() + " has no " + list + " entry for track index " +
                        std::to_string(track),
                    "", true);
      return nullptr;
    }
    return &clips[track];
  };

  auto* music = entryOf("instsWeek", &StageSettings::instsWeek);
  if (!music) co_return;
  // Copying the shared pointer before the wait keeps the clip alive even if the stage is unloaded
  // meanwhile.
  musicClip = *music;
  co_await engine::WaitForSeconds{0.1f};
  auto* vocal = entryOf("voicesWeek", &StageSettings::voicesWeek);
  if (!vocal) co_return;
  vocalClip = *vocal;
  co_await engine::WaitForSeconds{0.1f};

  // Tracks may still be decoding: the song waits for them rather than ending at once.
  auto loading = [](const std::shared_ptr<engine::AudioClip>& c) {
    // A null clip counts as not loading, so a song without a vocal track does not wait forever.
    return c && (c->loadState() == engine::AudioDataLoadState::Loading);
  };
  if (loading(musicClip) || loading(vocalClip))
    co_await engine::WaitUntil{[this, loading] { return !loading(musicClip) && !loading(vocalClip); }};
  // The instrumental is required, since Update takes the song's length and end from it. A failed
  // vocal track is only logged, and a null one passes without a message.
  if (!musicClip || !musicClip->isLoaded()) {
    ShowLoadError("The instrumental of track " + std::to_string(track) + " of the " + StageLabel() +
                      " could not be loaded",
                  musicClip ? musicClip->error() : "");
    co_return;
  }
  if (vocalClip && !vocalClip->isLoaded())
    engine::Log::Error("The vocal track of track " + std::to_string(track) + " of the " + StageLabel() +
                       " could not be loaded; the song plays without it");

  hasVoicesLoaded = true;
  GenerateSong();
}

engine::Routine LoadSong::StartSong() {
  engine::Renderer::UploadLoaded();  // what generation chose (a custom opponent's frames) too
  if (Countdown* c = countdown.Get()) c->CountdownStart();
  // Leaves four beats for the countdown: with a crotchet of 0.5 seconds the music starts after 2
  // seconds.
  co_await engine::WaitForSeconds{Songdata::crotchet * 4.f};

  namespace keys = settings_keys;
  // Read after the countdown, so the values stored at that moment apply to this play.
  audioOffsetMs = float(engine::Settings::GetInt(keys::kAudioOffsetMs.key, keys::kAudioOffsetMs.intDefault));
  visualOffsetMs = float(engine::Settings::GetInt(keys::kVisualOffsetMs.key, keys::kVisualOffsetMs.intDefault));
  stopwatch.Follow(inst.Get());
  stopwatch.SetOffsetMilliseconds(audioOffsetMs);
  stopwatch.Restart();
  if (inst) inst->SetClip(musicClip);
  if (hasVoicesLoaded && voices) voices->SetClip(vocalClip);
  if (inst) inst->Play();
  if (hasVoicesLoaded && voices) voices->Play();
  // Set in the same step as Play, with no wait between them: Update takes a started song whose
  // source is not playing for a finished one.
  songStarted = true;
  beatStopwatch = engine::Stopwatch::StartNew();
  // The stopwatch's zero is the moment the music is heard.
  stopwatch.Restart();
}


void LoadSong::Update() {
  // Comes first so that the end test below works with this frame's position.
  if (songStarted && inst) Songdata::SetSongTime(*inst);

  // Pausing has to be excluded because a paused source may also report that it is not playing. The
  // songFinished_ test keeps EndOfSong from running again in later frames, for example while the
  // results card is open.
  if (songStarted && !exiting && !paused && !songFinished_) {
    // Without a clip the length is 0, so a position of 0 already counts as the end.
    const float length = inst && inst->clip() ? static_cast<float>(inst->clip()->length()) : 0.f;
    if (!inst || Songdata::songPosition >= length || !inst->isPlaying()) EndOfSong(false);
  }

  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha7)) LoadBuildIndex(kGameOverScene);
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha8)) {
    // The chart editor opens on the song being played (a story song is named by its week).
    const int i = GlobalDataSfutt::currentWeekSong;
    // In freeplay, or with an index outside the week, the title already selected is kept.
    if (GlobalDataSfutt::isStoryMode && i >= 0 && i < int(GlobalDataSfutt::weekSongs.size()))
      GlobalDataSfutt::songNameToLoad = GlobalDataSfutt::weekSongs[std::size_t(i)];
    LoadBuildIndex(kChartEditorScene);
  }

  // Return (the pause key) and Escape pause and go on; once the song has ended there is
  // nothing left to pause.
  const bool pausePressed =
      engine::Input::GetKeyDown(Player::pauseKey) || engine::Input::GetKeyDown(engine::KeyCode::Escape);
  // Presses during loading and the countdown do nothing, since songStarted is still false then.
  if (pausePressed && !exiting && songStarted && !songFinished_) {
    if (paused)
      ContinueSong();
    else
      PauseSong();
  }

  // A song that could not be loaded waits here for the player to go back.
  if (!loadError_.empty() && !exiting &&
      (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Escape)))
    StartRoutine(GoToMainMenu());
}

// Saves the figures and decides where to go next. A skip takes the same path but leaves demo mode
// alone and shows neither an advert nor the card.
void LoadSong::EndOfSong(bool fromSkip) {
  // Set before anything else, because the scene keeps updating while the card or the fade runs.
  songFinished_ = true;
  if (!fromSkip) {
    if (Player::demoMode) Player::demoMode = false;
    engine::Adverts::ShowInterstitial();
  }
  // Without a health bar the record keeps its default figures but still counts as one song.
  SongResults played;
  played.songs = 1;
  if (HealthBar* hb = HealthBar::instance.Get()) {
    played.stats = hb->playerOneStats;
    played.ratings = hb->playerOneRatings;
  }
  // The results card follows a played song (not a skipped one) at the end of freeplay and of
  // a story week, unless the run plays unattended.
  const bool card = !fromSkip && !ResultsCard::skip && ResultsCard::instance;
  const std::string difficulty = DiffucultyName(GlobalDataSfutt::selectedDifficulty);
  if (GlobalDataSfutt::isStoryMode) {
    const int i = GlobalDataSfutt::currentWeekSong;
    if (i >= 0 && i < int(GlobalDataSfutt::weekSongs.size()))
      SaveStats(GlobalDataSfutt::weekSongs[i]);
    else
      engine::Log::Error("The week has no song at index " + std::to_string(i) + ": no statistics were saved");
    GlobalDataSfutt::weekScore = played.stats.currentScore;
    // Added before the test for the last song, so the totals passed to the card include the song
    // that has just ended.
    WeekResults::Add(played);
    // In a week of three songs, index 2 is the last: 2 + 1 >= 3.
    const bool lastSong = i + 1 >= int(GlobalDataSfutt::weekSongs.size());
    if (card && lastSong) {
      // The week's progress is stored at once; the menu follows the card.
      // A stock week is named by its stage; a mod's week by its folder ("<mod>/<week>").
      const int stage = GlobalDataSfutt::selectedStage;
      const std::string& key = GlobalDataSfutt::weekKey;
      // A key "pack/week1" gives "week1". If there is no slash, find returns npos and adding 1
      // wraps to 0, so the whole key is used.
      const std::string week = !key.empty() ? key.substr(key.find('/') + 1)
                               : stage >= 0 && stage < int(GlobalDataSfutt::stages.size())
                                   ? SpacedName(GlobalDataSfutt::stages[stage])
                                   : std::string("The week");
      std::string trackList;
      // The separator goes before each title except the first: "A, B, C".
      for (const std::string& t : GlobalDataSfutt::weekSongs) trackList += (trackList.empty() ? "" : ", ") + t;
      GlobalDataSfutt::AdvanceStoryWeek();
      StartRoutine(ShowResults("WEEK COMPLETE", week + " - " + difficulty, trackList, WeekResults::totals, true));
    } else {
      GlobalDataSfutt::LoadNextStoryModeSong();
    }
  } else {
    SaveStats(GlobalDataSfutt::songNameToLoad);
    if (card)
      StartRoutine(ShowResults("SONG COMPLETE", GlobalDataSfutt::songNameToLoad + " - " + difficulty, "", played, false));
    else
      StartRoutine(GoToMainMenu());
  }
}

// The parameters are taken by value because the routine outlives its caller: the captions are
// temporaries and the results a local variable of EndOfSong, gone by the time the wait ends.
engine::Routine LoadSong::ShowResults(std::string heading, std::string caption, std::string tracks, SongResults results,
                                      bool weekEnd) {
  if (ResultsCard* card = ResultsCard::instance.Get()) {
    card->Show(heading, caption, tracks, results);
    // A card that disappears also ends the wait, so the player still gets to the menu.
    co_await engine::WaitUntil{[] {
      ResultsCard* c = ResultsCard::instance.Get();
      return !c || !c->showing();
    }};
  }
  if (weekEnd)
    GlobalDataSfutt::GoToMainMenu();
  else
    StartRoutine(GoToMainMenu());
}

// Ends the song as skipped; Start calls it before anything has been loaded.
void LoadSong::SkipLevel() { EndOfSong(true); }

engine::Routine LoadSong::GoToMainMenu() {
  // Raised before the fade, so that during it Update neither ends the song, nor pauses, nor starts
  // a second exit.
  exiting = true;
  if (blackFade) blackFade->SetTrigger("Change");
  // Gives the fade time to play before the scene is replaced.
  co_await engine::WaitForSeconds{1.2f};
  LoadBuildIndex(kMenuScene);
}

// Failures are logged and not passed on, so EndOfSong can always continue to the next scene. With
// keepStatistics off, nothing is written.
void LoadSong::SaveStats(const std::string& songname) {
  if (!keepStatistics) return;
  HealthBar* hb = HealthBar::instance.Get();
  if (!hb) {
    engine::Log::Error("The statistics of \"" + songname + "\" were not saved: the play scene has no health bar");
    return;
  }
  try {
    SaveStatsFile(songname, hb->playerOneStats);
  } catch (const std::exception& e) {
    // The song still ends; only the figures of this play are lost.
    engine::Log::Error("The statistics of \"" + songname + "\" could not be saved: " + e.what());
  }
}

// Runs on each section change and applies the first tempo event listed for the new section; a
// second one for the same section would be ignored.
void LoadSong::CheckSectionEvent() {
  for (const BpmChangeEvent& e : bpmChangeEvents) {
    if (e.sectionID != Songdata::currSection) continue;
    // Taken before the change so that the log can give both tempos.
    const float before = Songdata::bpm;
    Songdata::ChangeBPM(e.newBpm);
    engine::Log::Info("Reached BpmChangeEvent at section " + std::to_string(e.sectionID) + ", changing bpm from " +
                      FormatGeneral(before) + " to " + FormatGeneral(e.newBpm) + "...");
    break;
  }
}

// Stops both clocks along with both audio sources, so that song time and sound do not drift apart
// during the pause.
void LoadSong::PauseSong() {
  paused = true;
  stopwatch.Stop();
  beatStopwatch.Stop();
  if (inst) inst->Pause();
  if (hasVoicesLoaded && voices) voices->Pause();
  if (pauseScreen) pauseScreen->SetActive(true);
}

// Uses Start and UnPause, not Restart and Play, so that clocks and tracks go on from where
// PauseSong left them.
void LoadSong::ContinueSong() {
  paused = false;
  stopwatch.Start();
  beatStopwatch.Start();
  if (inst) inst->UnPause();
  if (hasVoicesLoaded && voices) voices->UnPause();
  if (pauseScreen) pauseScreen->SetActive(false);
}

// Goes by the scene this object belongs to, since the stage is loaded beside it. A scene without a
// valid build index falls back to reloading the active one.
void LoadSong::RestartSong() {
  engine::Scene* scene = gameObject().scene();
  if (scene && scene->buildIndex() >= 0)
    engine::SceneManager::LoadScene(scene->buildIndex());
  else
    engine::SceneManager::ReloadActiveScene();
}

// Bypasses EndOfSong, so leaving a song early saves no statistics.
void LoadSong::QuitSong() { StartRoutine(GoToMainMenu()); }

// Returns a receptor of the second row to "Normal" after a short delay; DumbThingSinger does the
// same for the first row. The animator is looked up after the wait, so one destroyed in the
// meantime is passed over.
engine::Routine LoadSong::DumbThing(int _type) {
  co_await engine::WaitForSeconds{0.15f};
  if (_type >= 0 && _type < 4)
    if (engine::Animator* a = player2NotesAnimators[_type].Get()) a->Play("Normal");
}

engine::Routine LoadSong::DumbThingSinger(int _type) {
  co_await engine::WaitForSeconds{0.15f};
  if (_type >= 0 && _type < 4)
    if (engine::Animator* a = player1NotesAnimators[_type].Get()) a->Play("Normal");
}

// Reports a failure in the log and on the error panel, but does not stop the caller, which has to
// return by itself. A non-empty loadError_ is also what lets Update accept Return or Escape as the
// way out.
void LoadSong::ShowLoadError(const std::string& message, const std::string& detail, bool backToMenu) {
  engine::Log::Error(detail.empty() ? message : message + ": " + detail);
  loadError_ = detail.empty() ? message : message + "\n" + detail;
  if (errorPanel) errorPanel->SetActive(true);
  if (errorText)
    errorText->text = "This song cannot be played.\n\n" + loadError_ +
                      (backToMenu ? "\n\nBack to the menu..." : "\n\nPress Return or Escape to go back to the menu.");
  // The exiting test avoids a second fade when an exit is already under way.
  if (backToMenu && !exiting) StartRoutine(GoToMainMenu());
}

// Takes a note out of its lane's list and returns whether it was there. A lane out of range or a
// note already removed gives false and changes nothing.
bool LoadSong::RemoveFromLane(bool playerOne, int lane, const NoteObject* note) {
  LaneLists& rows = playerOne ? player1NotesObjects : player2NotesObjects;
  if (lane < 0 || lane >= int(rows.size())) return false;
  auto& list = rows[lane];
  // Compares identity, not position, so the note need not be at the front of the list.
  auto it = std::find_if(list.begin(), list.end(), [note](const engine::Ref<NoteObject>& r) { return r.Get() == note; });
  if (it == list.end()) return false;
  list.erase(it);
  // An emptied lane asks for its next front note at once.
  if (list.empty())
    if (NoteLanes* lanes = noteLanes.Get()) lanes->EnsureFront(playerOne, lane);
  return true;
}

void LoadSong::CameraTransition(bool lookAtEnemy) {
  if (auto* c = CameraController::instance.Get()) c->Transition(lookAtEnemy);
}

// Does nothing if the stage, its gfAnimation or the animator is absent.
void LoadSong::GirlfriendCry() {
  StageSettings* stage = StageSettings::instance.Get();
  GfBop* gf = stage ? stage->gfAnimation.Get() : nullptr;
  if (engine::Animator* a = gf ? gf->gfAnimator.Get() : nullptr) a->Play("Gf-Cry");
}

long long LoadSong::SongMillisecondsAt(std::int64_t ns) const {
  // Rounds down, not towards zero, so -0.5 becomes -1 and times before the start do not share
  // millisecond 0. The small addition makes a value such as 1499.9999999999 count as 1500.
  return static_cast<long long>(std::floor(stopwatch.MillisecondsAt(ns) + 1e-9));
}

void LoadSong::ReportJudgement(const NoteObject& note, const char* result) const {
  // The listener is optional, and ResetAll removes it.
  if (judgementListener) judgementListener(note, result);
}

}  // namespace Gloamreel
