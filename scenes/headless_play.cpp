/*
 * Plays a song without a window and reports how it went. PrepareChartPlay points the game's
 * globals at a chart on the test stage, SongInputPlayer feeds timed keys into the engine's input,
 * and RunSongToEnd steps frames through the caller's function while a frame-end watcher copies
 * what the health bar and the loader show. All of it works through static state such as
 * LoadSong::instance, so one song can be played at a time.
 */
#include "scenes/headless_play.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "chart/vantry_song.h"
#include "core/global_data_sfutt.h"
#include "core/settings_keys.h"
#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/time/clock.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/number_format.h"
#include "play/player.h"
#include "scenes/test_stage.h"

namespace Gloamreel {

void ApplyStoredSettings() {
  using engine::KeyCode;
  using engine::Settings;
  namespace keys = settings_keys;
  // The stored integer is cast to a key code without a range check; a setting that is absent gives
  // the key's default.
  auto key = [](const SettingKey& k) { return KeyCode(Settings::GetInt(k.key, k.intDefault)); };
  auto flag = [](const SettingKey& k) { return Settings::GetInt(k.key, k.intDefault) != 0; };
  Player::leftArrowKey = key(keys::kLeft);
  Player::downArrowKey = key(keys::kDown);
  Player::upArrowKey = key(keys::kUp);
  Player::rightArrowKey = key(keys::kRight);
  Player::secLeftArrowKey = key(keys::kSecLeft);
  Player::secDownArrowKey = key(keys::kSecDown);
  Player::secUpArrowKey = key(keys::kSecUp);
  Player::secRightArrowKey = key(keys::kSecRight);
  engine::Audio::SetMasterVolume(Settings::GetFloat(keys::kVolume.key, keys::kVolume.floatDefault));
  GlobalDataSfutt::ghostTapping = flag(keys::kGhostTapping);
  GlobalDataSfutt::overrideStage = flag(keys::kOverrideStage);
}

std::vector<SongKeyEvent> ParseSongInputs(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<SongKeyEvent> out;
  while (std::getline(in, line)) {
    ++lineNo;
    // The carriage return counts as blank, so empty lines in a file with Windows line endings are
    // skipped too.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    long long ms = -1;
    std::string verb, keyText, rest;
    // Reading a fourth word successfully is an error, so a comment may not follow the key on the
    // same line. Negative times are refused here as well.
    if (!(ls >> ms >> verb >> keyText) || (ls >> rest) || (verb != "down" && verb != "up") || ms < 0)
      throw std::runtime_error("input line " + std::to_string(lineNo) + ": expected \"<ms> down|up <keycode>\", got \"" +
                               line + "\"");
    const engine::KeyCode k = engine::KeyCodeFromName(keyText.c_str());
    if (k == engine::KeyCode::None)
      throw std::runtime_error("input line " + std::to_string(lineNo) + ": unknown key \"" + keyText + "\"");
    out.push_back({ms, verb == "down", k});
  }
  // The player walks the list with one index and stops at the first event still to come, so the
  // times must ascend. The stable sort keeps file order among equal times.
  std::stable_sort(out.begin(), out.end(), [](const SongKeyEvent& a, const SongKeyEvent& b) { return a.ms < b.ms; });
  return out;
}

// `next` is the index of the first event not yet sent; those before it are done and are not sent
// again.
struct SongInputPlayer::State {
  std::vector<SongKeyEvent> events;
  std::size_t next = 0;
};

// The frame callback holds the state weakly, so it does not keep the events alive once the player
// is destroyed.
SongInputPlayer::SongInputPlayer(std::vector<SongKeyEvent> events) : state_(std::make_shared<State>()) {
  state_->events = std::move(events);
  std::weak_ptr<State> weak = state_;
  // After the input backend has filled this frame's keys, before anything reads them.
  replay_ = engine::Engine::Subscribe(engine::FrameSlot::ScriptedInput, [weak] {
    auto s = weak.lock();
    LoadSong* song = LoadSong::instance.Get();
    // Until the song has started the stopwatch is not consulted, and events wait even when their
    // time is 0.
    if (!s || !song || !song->songStarted) return;
    const long long now = song->stopwatch.ElapsedMilliseconds();
    // One frame may send several events: with times 100, 105 and 130 and a stopwatch at 116, the
    // first two go now and the third waits.
    while (s->next < s->events.size() && s->events[s->next].ms <= now) {
      const SongKeyEvent& e = s->events[s->next++];
      // Stamped with the moment the stopwatch showed its time, inside the frame when the frame
      // step is longer than a millisecond.
      engine::Input::state().Key(e.key, e.down, song->stopwatch.EngineTimeOf(double(e.ms)));
    }
  });
}

SongInputPlayer::~SongInputPlayer() { replay_.Cancel(); }

std::size_t SongInputPlayer::pending() const { return state_->events.size() - state_->next; }

// The text is put together by hand and `result` goes in unescaped, so it must hold no quotes or
// backslashes. `row` is 1 for a note with mustHit and 2 for the others.
std::string JudgementLine(const NoteObject& note, const char* result, long long atMs) {
  return "{\"at\":" + std::to_string(atMs) + ",\"time\":" + FormatShortest(note.strumTime) +
         ",\"lane\":" + std::to_string(note.type) + ",\"row\":" + (note.mustHit ? "1" : "2") +
         ",\"hold\":" + (note.susNote ? "true" : "false") + ",\"placeholder\":" + (note.dummyNote ? "true" : "false") +
         ",\"result\":\"" + result + "\"}";
}

// The gameOver key is left out, not written as false, when health did not run out.
std::string FinalLine(const PlayerStat& stats, int hp, bool gameOver) {
  return "{\"stats\":" + PlayerStatToJson(stats) + ",\"hp\":" + std::to_string(hp) +
         (gameOver ? ",\"gameOver\":true}" : "}");
}

SongOutcome RunSongToEnd(const std::function<void()>& step, double maxSeconds, long maxFrames) {
  // What the play scene shows is read at the end of every frame, before a scene change (the
  // game-over scene, the next story song) takes the play scene away.
  struct Seen {
    // gameOver and finished stay true once seen, while started and paused follow the latest frame
    // that had a LoadSong. When the play scene has gone, the last values read remain.
    bool gameOver = false, finished = false, started = false, paused = false, scene = false;
    std::string error;
    PlayerStat stats;
    int hp = 0;
  };
  auto seen = std::make_shared<Seen>();
  engine::Subscription watch = engine::Engine::Subscribe(engine::FrameSlot::FrameEnd, [seen] {
    if (HealthBar* hb = HealthBar::instance.Get()) {
      seen->stats = hb->playerOneStats;
      seen->hp = hb->shownHp();
      seen->gameOver = seen->gameOver || hb->gameOver();
    }
    if (LoadSong* song = LoadSong::instance.Get()) {
      seen->scene = true;
      seen->finished = seen->finished || song->songFinished();
      seen->started = song->songStarted;
      seen->paused = song->paused;
      // Just the first loading error is kept; later ones do not replace it.
      if (seen->error.empty()) seen->error = song->loadError();
    }
  });

  SongOutcome out;
  // The limit is measured on the engine clock, so `step` must advance that clock. Otherwise, with
  // a negative maxFrames, a song that does not finish would keep the loop running for good.
  const double end = engine::Clock::Engine().NowSeconds() + maxSeconds;
  for (long frame = 0; engine::Clock::Engine().NowSeconds() < end; ++frame) {
    // Checked before stepping, so a maxFrames of 0 steps nothing and gives Stopped.
    if (maxFrames >= 0 && frame >= maxFrames) {
      out.state = SongOutcome::State::Stopped;
      break;
    }
    step();
    // The order decides when several are true in one frame: a game over wins over a finished song,
    // and both win over a loading error. When the time runs out first, the state keeps its
    // default, TimedOut.
    if (seen->gameOver) out.state = SongOutcome::State::GameOver;
    else if (seen->finished) out.state = SongOutcome::State::Ended;
    else if (!seen->error.empty()) out.state = SongOutcome::State::Failed;
    else continue;
    break;
  }
  watch.Cancel();
  out.stats = seen->stats;
  out.hp = seen->hp;
  if (out.state == SongOutcome::State::Failed) out.error = seen->error;
  // Names the earliest stage that was not reached: no scene, then no start, then a pause, then a
  // song still going.
  if (out.state == SongOutcome::State::TimedOut)
    out.error = !seen->scene     ? "the play scene never started"
                : !seen->started ? "the song never started"
                : seen->paused   ? "the song was left paused"
                                 : "the song did not end in time";
  return out;
}

double SilenceFor(const std::string& chartText) {
  // Decimals compare exactly: a note at 1e20 ms never passes through a double into a size.
  const Decimal limit(LoadSong::kMaxNoteMilliseconds);
  Decimal last(0);
  try {
    VantrySong song(chartText, VantrySong::DataReadType::AsRawJson);
    for (const auto& section : song.Sections)
      for (const auto& note : section->Notes) {
        // A chart the play scene will refuse (a note beyond the limit) needs no long silence.
        if (note->Time > limit || note->Time < -limit || note->Length > limit) return 2.0;
        // A negative length counts as no hold. A note at 61000 with length 1500 ends at 62500,
        // which gives 62.5 + 2 = 64.5 seconds of silence.
        const Decimal end = note->Time + (note->Length > Decimal(0) ? note->Length : Decimal(0));
        if (end > last) last = end;
      }
  } catch (const std::exception&) {
    // A chart that cannot be read fails in the play scene with its own message.
  }
  const double seconds = last.ToDouble() / 1000.0 + 2.0;
  // Capped at the longest clip the audio engine allows, converted from frames to seconds.
  return std::min(seconds, double(engine::kMaxAudioFrames) / engine::kAudioRate);
}

void PrepareChartPlay(const std::string& title, const std::string& chartText, std::shared_ptr<engine::AudioClip> inst,
                      std::shared_ptr<engine::AudioClip> voices) {
  if (!inst) inst = TestStage::SilentClip(SilenceFor(chartText));
  TestStage::Register();
  TestStage::SetSong(chartText, std::move(inst), std::move(voices));
  // The test stage takes index 0, the same index selectedStage is given below; the two must agree
  // for the chart to be played on it.
  TestStage::UseForStage(0);
  GlobalDataSfutt::isStoryMode = false;
  GlobalDataSfutt::selectedStage = 0;
  GlobalDataSfutt::currentWeekSong = 0;
  // The song is the chart, whatever its title: no catalogue row may send it elsewhere.
  SongCatalogue::SetGame(SongCatalogue{});
  GlobalDataSfutt::songNameToLoad = title;
  // These globals stay set after the run, and nothing here puts them back.
  LoadSong::keepStatistics = false;
}

}  // namespace Gloamreel
