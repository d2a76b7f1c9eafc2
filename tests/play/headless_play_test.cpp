// Playing charts headless: the input file, the judgement lines and whole songs run to their end.
#include <gtest/gtest.h>

#include "play_test_support.h"
#include "scenes/headless_play.h"

namespace play_test {
namespace {
using namespace Gloamreel;

// Events come back in time order, not file order: the 900 line is last in the text but first in
// the result. Comments, blank lines and leading spaces are skipped, and a key may be a number or a
// name in any case, so 276 and leftarrow are the same key.
TEST(SongInputs, LinesAreTimesKeysAndDirections) {
  const auto events = ParseSongInputs("# a comment\n\n1000 down 276\n1100 up leftarrow\n  900 down a\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].ms, 900);
  EXPECT_EQ(events[0].key, engine::KeyCode::A);
  EXPECT_EQ(events[1].ms, 1000);
  EXPECT_TRUE(events[1].down);
  EXPECT_EQ(events[1].key, engine::KeyCode::LeftArrow);
  EXPECT_FALSE(events[2].down);
  // One fault each: an unknown action, a negative time, a time that is no number, an unknown key
  // and a surplus word.
  for (const char* bad : {"10 press 276", "-5 down 276", "ten down 276", "10 down nosuchkey", "10 down 276 extra"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseSongInputs(std::string("1 down 276\n") + bad), std::runtime_error);
    // EXPECT_THROW does not hand over the exception, so the text is parsed again to read its
    // message. The good first line shows that lines are counted from 1.
    try {
      ParseSongInputs(std::string("1 down 276\n") + bad);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("input line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(SongInputs, TheSilenceCoversTheLastNoteAndTwoSeconds) {
  // The end of a hold counts, not just its start: 3000 + 500 ms is 3.5 seconds, plus 2 makes 5.5.
  // The later section's note at 2000 ends earlier and changes nothing.
  EXPECT_DOUBLE_EQ(SilenceFor(Chart(120, 2, {Section{true, {N("1000", "0"), N("3000", "1", "500")}}, Section{false, {N("2000", "2")}}})), 5.5);
  EXPECT_DOUBLE_EQ(SilenceFor(Chart(120, 2, {})), 2.0);
  // Text that cannot be parsed gives the bare two seconds instead of an exception.
  EXPECT_DOUBLE_EQ(SilenceFor("not a chart"), 2.0);
}

class ChartRun : public PlayTest {
 protected:
  // The listener is set before the scene loads so that it catches the first judgement. It keeps
  // the caller's pointer, so the vector must outlive the run.
  SongOutcome Run(const std::string& chart, std::vector<std::string>* lines) {
    LoadSong::judgementListener = [lines](const NoteObject& n, const char* r) {
      lines->push_back(JudgementLine(n, r, LoadSong::instance->judgedAtMs()));
    };
    PrepareChartPlay("Chart Run", chart, nullptr, nullptr);
    engine::SceneManager::LoadScene(kPlayScene);
    return RunSongToEnd([this] { h.Step(); }, 120);
  }
};

TEST_F(ChartRun, PrintsEveryJudgementAndTheFinalFigures) {
  std::vector<std::string> lines;
  // The 125 ms hold is one step at 120 bpm and adds a piece at 625. Value 7 in the player's
  // section is lane 3 of the other row. No input is given, so the player's note at 1000 is missed.
  const SongOutcome out =
      Run(Chart(120, 2, {Section{false, {N("500", "1", "125")}}, Section{true, {N("1000", "2"), N("1200.5", "7")}}}), &lines);
  ASSERT_EQ(out.state, SongOutcome::State::Ended) << out.error;
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"at":501,"time":500,"lane":1,"row":2,"hold":false,"placeholder":false,"result":"Sick"})",
                       R"({"at":626,"time":625,"lane":1,"row":2,"hold":true,"placeholder":false,"result":"Sick"})",
                       R"({"at":1136,"time":1000,"lane":2,"row":1,"hold":false,"placeholder":false,"result":"Miss"})",
                       R"({"at":1201,"time":1200.5,"lane":3,"row":2,"hold":false,"placeholder":false,"result":"Sick"})",
                   }));
  // Only the player's row counts: the three Sick results of row 2 leave the figures alone, while
  // the miss costs 5 points and 5 of the 50 health.
  EXPECT_EQ(out.stats.missedHits, 1);
  EXPECT_EQ(out.stats.currentScore, -5);
  EXPECT_EQ(out.hp, 45);
  EXPECT_EQ(FinalLine(out.stats, out.hp, false),
            R"({"stats":{"highestSickCombo":0,"currentSickCombo":0,"hitNotes":0,"totalNoteHits":1,"totalSickHits":0,"currentScore":-5,"missedHits":1},"hp":45})");
  // A chart run keeps no statistics file.
  EXPECT_FALSE(engine::Files::IsDirectory(h.dataDir() + "/songdata"));
}

TEST_F(ChartRun, AGameOverEndsTheRun) {
  Section many{true, {}};
  // Twelve notes are two more than it takes to lose, so the run must stop before the last two are
  // judged.
  for (int i = 0; i < 12; ++i) many.notes.push_back(N(std::to_string(300 + 50 * i), "0"));
  std::vector<std::string> lines;
  const SongOutcome out = Run(Chart(120, 2, {many}), &lines);
  EXPECT_EQ(out.state, SongOutcome::State::GameOver);
  EXPECT_EQ(out.hp, 0);
  EXPECT_EQ(lines.size(), 10u);  // 50 health, 5 a miss
  // The last 17 characters are exactly the game-over field and the closing brace.
  EXPECT_EQ(FinalLine(out.stats, out.hp, true).substr(FinalLine(out.stats, out.hp, true).size() - 17), ",\"gameOver\":true}");
}

TEST_F(ChartRun, ABrokenChartFails) {
  std::vector<std::string> lines;
  const SongOutcome out = Run("{\"song\":", &lines);
  EXPECT_EQ(out.state, SongOutcome::State::Failed);
  EXPECT_NE(out.error.find("The chart cannot be played"), std::string::npos);
}

// Both player notes are Sick, giving 10 points and 5 health each: 50 becomes 60. The third line is
// the opponent's note, which adds to neither.
TEST_F(ChartRun, TheBotPlaysEveryNote) {
  Player::demoMode = true;
  std::vector<std::string> lines;
  const SongOutcome out = Run(Chart(120, 2, {Section{true, {N("400", "0"), N("600", "3")}}, Section{false, {N("800", "1")}}}), &lines);
  ASSERT_EQ(out.state, SongOutcome::State::Ended);
  EXPECT_EQ(out.stats.hitNotes, 2);
  EXPECT_EQ(out.stats.totalSickHits, 2);
  EXPECT_EQ(out.stats.currentScore, 20);
  EXPECT_EQ(out.hp, 60);
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace play_test
