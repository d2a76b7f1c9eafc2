#pragma once
// Playing songs without a window, through the same play scene a player runs: the bot playing a
// stock song, or any chart file played on the test stage with keys timed on the song stopwatch.
// The command line (app/cli_play) and the tests drive these with their own engine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/player_stat.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/key_code.h"
#include "engine/scene/event.h"

namespace Gloamreel {

class NoteObject;

// Applies the stored settings as the menu scene does when it starts: the eight lane keys, the
// master volume, ghost tapping and the stage override.
void ApplyStoredSettings();

// A key event timed on the song stopwatch: "<ms> down|up <keycode>" lines.
struct SongKeyEvent {
  long long ms = 0;
  bool down = true;
  engine::KeyCode key = engine::KeyCode::None;
};
// Throws std::runtime_error naming the line for anything else (blank lines and "#" comments
// are skipped). The events keep their order; equal times fire in file order.
std::vector<SongKeyEvent> ParseSongInputs(const std::string& text);

// Presses and releases keys when the song stopwatch reaches their times (in the input step of
// the first frame whose stopwatch shows at least that time), each stamped with the moment the
// stopwatch showed its time, so that it is judged there whatever the frame step. Lives until
// destroyed.
class SongInputPlayer {
 public:
  explicit SongInputPlayer(std::vector<SongKeyEvent> events);
  ~SongInputPlayer();
  SongInputPlayer(const SongInputPlayer&) = delete;
  SongInputPlayer& operator=(const SongInputPlayer&) = delete;
  std::size_t pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  engine::Subscription replay_;
};

// One JSON line per judgement: {"at":..,"time":..,"lane":..,"row":..,"hold":..,"placeholder":..,"result":..}
// ("at": the song time it was judged at, LoadSong::judgedAtMs).
std::string JudgementLine(const NoteObject& note, const char* result, long long atMs);
// The last line: {"stats":{...},"hp":..} with "gameOver":true after a game over.
std::string FinalLine(const PlayerStat& stats, int hp, bool gameOver);

// How a song played headless came out.
struct SongOutcome {
  // Stopped: the run's frame limit came first (the song was still going).
  enum class State { Ended, GameOver, Failed, TimedOut, Stopped } state = State::TimedOut;
  std::string error;  // Failed: the loading error; TimedOut: what was happening
  PlayerStat stats;
  int hp = 0;  // after the last clamp
};

// Steps frames (with `step`) from the moment the play scene has been asked for until its song
// ends, health runs out, the song fails to load, `maxSeconds` of engine time have passed, or
// (when `maxFrames` >= 0) that many frames have been stepped.
SongOutcome RunSongToEnd(const std::function<void()>& step, double maxSeconds, long maxFrames = -1);

// Sets the game up to play `chartText` on the test stage as the freeplay song `title`, stage
// index 0, track 0 (without `inst`: a silent track ending 2 s after the last note). Statistics
// are not written. Then load the play scene and call RunSongToEnd.
void PrepareChartPlay(const std::string& title, const std::string& chartText, std::shared_ptr<engine::AudioClip> inst,
                      std::shared_ptr<engine::AudioClip> voices);
// Seconds of silence that cover a chart: its last note (with its hold) plus 2 s; 2 s when the
// chart has no notes or cannot be read.
double SilenceFor(const std::string& chartText);

}  // namespace Gloamreel
