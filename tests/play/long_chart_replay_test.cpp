// A long stock chart (Meridian, hard: 75 s, 216 notes and their hold pieces, holds that reach
// past the lane's next note) played by a scripted hand that hits, misses, taps early, holds and
// lets go, with every judgement and the final figures compared with what the game gave before
// its notes were made lazily (tests/fixtures/replay). Any change in which note a press meets,
// when a note plays itself or is missed, or how a hold is taken shows here.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "play_test_support.h"
#include "scenes/headless_play.h"

namespace play_test {
namespace {

using namespace Gloamreel;

const std::string kFolder = std::string(GLOAMREEL_FIXTURES) + "/replay/";

struct RowOneNote {
  double time, length;
  int lane;
};

// The player's notes of a chart, in time order: in a section the player owns, lanes 0-3; in the
// opponent's, lanes 4-7.
std::vector<RowOneNote> RowOneNotes(const std::string& chart) {
  std::vector<RowOneNote> out;
  const nlohmann::json j = nlohmann::json::parse(chart);
  for (const auto& section : j["song"]["notes"]) {
    const bool mine = section.value("mustHitSection", false);
    for (const auto& n : section["sectionNotes"]) {
      const int v = int(n[1].get<double>());
      if ((v > 3) == mine) continue;
      out.push_back({n[0].get<double>(), n[2].get<double>(), v % 4});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const RowOneNote& a, const RowOneNote& b) { return a.time < b.time; });
  return out;
}

// A hand that plays the chart imperfectly, the same way every run: most notes pressed up to
// 90 ms off, some left alone, some tapped 200 ms early first, some taken with the second keys
// or at the window's edge, holds held through or let go halfway, stray taps between notes.
std::string ScriptedHand(const std::vector<RowOneNote>& notes) {
  const char* primary[4] = {"leftarrow", "downarrow", "uparrow", "rightarrow"};
  const char* secondary[4] = {"a", "s", "w", "d"};
  struct Event {
    long long ms;
    bool down;
    std::string key;
  };
  std::vector<Event> events;
  std::map<std::string, long long> heldUntil;
  auto tap = [&](const std::string& key, long long at, long long until) {
    auto it = heldUntil.find(key);
    if (it != heldUntil.end() && it->second >= at) {  // still down from before: let go first
      for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (e->key == key && !e->down) {
          e->ms = at - 1;
          break;
        }
    }
    events.push_back({at, true, key});
    events.push_back({until, false, key});
    heldUntil[key] = until;
  };
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const RowOneNote& n = notes[k];
    const long long at = std::llround(n.time);
    const long long off = static_cast<long long>((k * 53) % 181) - 90;
    const long long holdEnd = at + std::llround(n.length * (k % 5 == 0 ? 0.5 : 1.0)) + 20;
    auto until = [&](long long pressed) { return std::max(pressed + 60, n.length > 0 ? holdEnd : 0); };
    const std::string key = primary[n.lane];
    switch (n.length > 0 && k % 12 == 7 ? 0 : k % 12) {
      case 7:  // left alone
        break;
      case 8:  // tapped early (a miss charged to it), then taken
        tap(key, at - 200, at - 170);
        tap(key, at + 5, until(at + 5));
        break;
      case 9:  // the second key
        tap(secondary[n.lane], at + off, until(at + off));
        break;
      case 10:  // at the window's edge
        tap(key, at + 131, until(at + 131));
        break;
      case 11:  // on time, and a stray tap in the next lane
        tap(key, at, until(at));
        tap(primary[(n.lane + 1) % 4], at + 50, at + 70);
        break;
      default:
        tap(key, at + off, until(at + off));
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.ms < b.ms; });
  std::string text;
  for (const Event& e : events)
    if (e.ms >= 0) text += std::to_string(e.ms) + (e.down ? " down " : " up ") + e.key + "\n";
  return text;
}

class LongChartReplay : public PlayTest {};

TEST_F(LongChartReplay, EveryJudgementAndTheFinalFiguresAreAsBefore) {
  const std::string chart = engine::Files::ReadAllText(kFolder + "meridian-hard.json");
  const std::vector<RowOneNote> notes = RowOneNotes(chart);
  ASSERT_GT(notes.size(), 100u);
  std::vector<std::string> lines;
  LoadSong::judgementListener = [&lines](const NoteObject& n, const char* r) {
    const std::string json = JudgementLine(n, r, LoadSong::instance->judgedAtMs());
    lines.push_back(json);
  };
  SongInputPlayer hand(ParseSongInputs(ScriptedHand(notes)));
  PrepareChartPlay("Meridian", chart, nullptr, nullptr);
  engine::SceneManager::LoadScene(kPlayScene);
  const SongOutcome out = RunSongToEnd([this] { h.Step(); }, 200);
  ASSERT_EQ(out.state, SongOutcome::State::Ended) << out.error;
  EXPECT_EQ(hand.pending(), 0u);
  lines.push_back(FinalLine(out.stats, out.hp, false));

  std::vector<std::string> before;
  {
    std::ifstream f(kFolder + "meridian-hard.judgements.jsonl");
    ASSERT_TRUE(f) << "no recorded judgements";
    for (std::string line; std::getline(f, line);)
      if (!line.empty()) before.push_back(line);
  }
  ASSERT_GT(before.size(), 300u);
  const std::size_t n = std::min(before.size(), lines.size());
  for (std::size_t i = 0; i < n; ++i)
    ASSERT_EQ(lines[i], before[i]) << "judgement " << i << " of " << before.size() << " differs";
  EXPECT_EQ(lines.size(), before.size());
}

}  // namespace
}  // namespace play_test
