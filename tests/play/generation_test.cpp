// Note generation through the real play scene: rows and lanes, hold pieces, ordering, starting
// positions, tempo-change events, the opponent choice and what a bad chart does.
#include <gtest/gtest.h>

#include <cmath>

#include "play/opponent_animations.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

class Generation : public PlayTest {
 protected:
  // Plays the chart and runs until its notes exist (before the countdown ends).
  void Generate(const std::string& chart) {
    Play(chart);
    ASSERT_TRUE(h.RunUntil([this] { return song() && (song()->_song || !song()->loadError().empty()); }, 3000));
    h.Step();
  }
  // (strumTime, lane) of every note of a row, lane by lane.
  std::vector<std::pair<float, int>> Row(bool one) const {
    std::vector<std::pair<float, int>> out;
    const auto& rows = one ? song()->player1NotesObjects : song()->player2NotesObjects;
    for (int lane = 0; lane < int(rows.size()); ++lane)
      for (const auto& n : rows[lane])
        if (n) out.push_back({n->strumTime, lane});
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Generation, LaneValuesChooseRowAndLane) {
  // Lane value v at time 1000 + 10 v (the time says which value a note came from).
  struct Case {
    int value;
    bool rowOneInOwnedSection;  // in a section the player owns
    int lane;
  };
  const Case cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 2}, {3, true, 3}, {4, false, 0}, {5, false, 1},
                        {6, false, 2}, {7, false, 3}, {8, false, 0}, {9, false, 1}, {-4, true, 0}};
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "player's section" : "opponent's section");
    Section sec{owned};
    for (const Case& c : cases) sec.notes.push_back(N(std::to_string(1000 + 10 * (c.value + 4)), std::to_string(c.value)));
    Generate(Chart(120, 2, {sec}));
    ASSERT_TRUE(song()->loadError().empty()) << song()->loadError();
    const auto one = Row(true), two = Row(false);
    for (const Case& c : cases) {
      const float t = float(1000 + 10 * (c.value + 4));
      const bool rowOne = c.rowOneInOwnedSection == owned;
      const auto& row = rowOne ? one : two;
      EXPECT_NE(std::find(row.begin(), row.end(), std::make_pair(t, c.lane)), row.end())
          << "value " << c.value << " should be lane " << c.lane << " of row " << (rowOne ? 1 : 2);
    }
    EXPECT_EQ(one.size() + two.size(), std::size(cases));
  }
}

TEST_F(Generation, ANegativeLaneThatIsNotAMultipleOfFourStopsGeneration) {
  for (const char* bad : {"-1", "-5", "-6"}) {
    SCOPED_TRACE(bad);
    h.ClearLog();
    Generate(Chart(120, 2, {Section{true, {N("1000", "0"), N("1100", bad), N("1200", "1")}}, Section{true, {N("2000", "2")}}}));
    EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Invalid note data."));
    // The notes made before it stay; nothing after it is made.
    EXPECT_EQ(Row(true), (std::vector<std::pair<float, int>>{{1000.f, 0}}));
    EXPECT_TRUE(song()->errorPanel->activeInHierarchy());
    EXPECT_NE(song()->errorText->text.find("Invalid note data"), std::string::npos);
    h.RunFor(4);
    EXPECT_FALSE(song()->songStarted);
  }
}

TEST_F(Generation, HoldPiecesAreWholeStepsOfTheStartingTempo) {
  struct Case {
    const char* length;
    std::vector<float> pieces;
  };
  // At 120 bpm a step is 125 ms.
  const Case cases[] = {{"0", {}}, {"100", {}}, {"124.99", {}}, {"125", {1125}}, {"375", {1125, 1250, 1375}},
                        {"400", {1125, 1250, 1375}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // A tempo change at the first section does not change the spacing: it applies when played.
    Section sec{true, {N("1000", "2", c.length)}, 60, true};
    Generate(Chart(120, 2, {sec}));
    const auto& lane = song()->player1NotesObjects[2];
    ASSERT_EQ(lane.size(), c.pieces.size() + 1);
    EXPECT_FALSE(lane[0]->susNote);
    for (std::size_t k = 0; k < c.pieces.size(); ++k) {
      const NoteObject& p = *lane[k + 1];
      EXPECT_FLOAT_EQ(p.strumTime, c.pieces[k]);
      EXPECT_TRUE(p.susNote);
      EXPECT_EQ(p.lastSusNote, k + 1 == c.pieces.size());
      EXPECT_EQ(p.type, 2);
      EXPECT_TRUE(p.mustHit);
      auto* sr = p.gameObject().GetComponent<engine::SpriteRenderer>();
      EXPECT_EQ(sr->sprite, p.lastSusNote ? song()->holdNoteEnd[2] : song()->holdNotes[2]);
    }
  }
}

TEST_F(Generation, HoldPiecesAreStretchedToJoinUpExceptTheLast) {
  Generate(Chart(120, 2, {Section{true, {N("1000", "0", "400")}}}));
  const auto& lane = song()->player1NotesObjects[0];
  ASSERT_EQ(lane.size(), 4u);
  const float base = lane[3]->transform().localScale().y;  // the end keeps the template's scale
  const float g = NoteObject::HoldStretch(125.f, -2.5f);
  EXPECT_NEAR(g, 2 * 1.25 * 1.8 * 2.5 / 1.76, 1e-5);  // about 6.39
  for (int k = 1; k <= 2; ++k) EXPECT_FLOAT_EQ(lane[k]->transform().localScale().y, base * g);
  // Stretched pieces are as tall as the distance between their times' positions.
  const float spacing = 125.f * (2.5f / 100.f * 0.45f);
  EXPECT_NEAR(kHoldPieceHeight * g, spacing, 1e-4);
}

TEST_F(Generation, LanesAreOrderedByTimeWithTiesInChartOrder) {
  // Two notes at the same time and lane both exist; a later section may hold an earlier time.
  Generate(Chart(120, 2, {Section{true, {N("2000", "1"), N("1500", "1", "250"), N("2000", "1")}},
                          Section{true, {N("1000", "1"), N("1625", "1")}}}));
  const auto& lane = song()->player1NotesObjects[1];
  std::vector<float> times;
  for (auto& n : lane) times.push_back(n->strumTime);
  EXPECT_EQ(times, (std::vector<float>{1000, 1500, 1625, 1625, 1750, 2000, 2000}));
  // At 1625 the hold piece (made in section 0) comes before the tap of section 1.
  EXPECT_TRUE(lane[2]->susNote);
  EXPECT_FALSE(lane[3]->susNote);
  // The two 2000 notes are distinct objects, in chart order (the first made first).
  EXPECT_NE(lane[5].Get(), lane[6].Get());
  EXPECT_LT(lane[5]->gameObject().instanceId(), lane[6]->gameObject().instanceId());
}

TEST_F(Generation, NotesStartStraightBelowTheirReceptor) {
  // notesOffset 100 and noteDelay 6 from the scene; with no content the start sound is 0.5 s.
  for (long bpm : {120L, 150L}) {
    SCOPED_TRACE(bpm);
    Generate(Chart(bpm, 2, {Section{true, {N("1000", "0")}}, Section{false, {N("2500", "3")}}}));
    const float bpm60 = float(bpm / 60);  // 2 for both: whole-number division
    const float L = float(song()->startSound->length());
    auto expectAt = [&](const NoteObject& n, engine::Transform& receptor, float t) {
      const float d = t / 100.f + 2.5f * 6.f;
      const engine::Vector3 p = n.transform().position(), r = receptor.position();
      EXPECT_FLOAT_EQ(p.x, r.x);
      EXPECT_NEAR(p.y, r.y - d - L * bpm60 * 2.5f, 1e-4);
      EXPECT_FLOAT_EQ(p.z, r.z);
    };
    expectAt(*song()->player1NotesObjects[0][0], *song()->player1Left, 1000);
    expectAt(*song()->player2NotesObjects[3][0], *song()->player2Right, 2500);
  }
}

TEST_F(Generation, TempoChangesBecomeEventsInSectionOrder) {
  Generate(Chart(120, 2, {Section{true, {}}, Section{true, {}, 90, true}, Section{true, {}, 100, false},
                          Section{false, {}, 140, true}}));
  ASSERT_EQ(song()->bpmChangeEvents.size(), 2u);
  EXPECT_EQ(song()->bpmChangeEvents[0].sectionID, 1);
  EXPECT_FLOAT_EQ(song()->bpmChangeEvents[0].newBpm, 90);
  EXPECT_EQ(song()->bpmChangeEvents[1].sectionID, 3);
  EXPECT_TRUE(h.LogContains("Bpm Change Found at section 1, adding event..."));
  EXPECT_TRUE(h.LogContains("Bpm Change Found at section 3, adding event..."));
  EXPECT_FALSE(h.LogContains("Bpm Change Found at section 2"));
  // The clock starts at the chart's tempo.
  EXPECT_FLOAT_EQ(Songdata::bpm, 120);
  EXPECT_FLOAT_EQ(Songdata::susStepCrotchet, 125);
}

TEST_F(Generation, ATempoChangeWithoutATempoFailsTheChart) {
  Generate(Chart(120, 2, {Section{true, {N("500", "0")}, std::nullopt, true}}));
  EXPECT_NE(song()->loadError().find("gives no tempo"), std::string::npos) << song()->loadError();
  h.RunFor(3);
  EXPECT_FALSE(song()->songStarted);
}

TEST_F(Generation, AChartWithNoSectionsStillStarts) {
  Generate(Chart(100, 1, {}));
  EXPECT_TRUE(RunUntilStarted());
  EXPECT_FLOAT_EQ(Songdata::bpm, 100);
  EXPECT_TRUE(h.LogContains("Checking for and applying dad. Result is True"));
}

class OpponentChoice : public Generation {};

TEST_F(OpponentChoice, BuiltInThenCustomThenDad) {
  TestStage::config().characterNames = {"dad", "neighbor"};
  auto custom = std::make_shared<VantryCharacter>();
  custom->characterName = "modder";
  custom->icons[0] = engine::Sprite::FromTexture(engine::Texture::Solid(4, 4, 0xFFFFFFFF));
  custom->icons[1] = engine::Sprite::FromTexture(engine::Texture::Solid(4, 4, 0x000000FF));
  auto other = std::make_shared<VantryCharacter>(*custom);
  other->icons[0] = nullptr;
  // Two mods with the same name: the last one wins.
  GlobalDataSfutt::customCharacters = {other, custom};

  Generate(Chart(120, 2, {}, "neighbor"));
  EXPECT_TRUE(h.LogContains("Checking for and applying neighbor. Result is True"));
  EXPECT_EQ(hud()->opponent, StageSettings::instance->charactersDictionary["neighbor"]->icon);
  EXPECT_FALSE(StageSettings::instance->enemyAnimation->isCustomChar);

  Generate(Chart(120, 2, {}, "modder"));
  EXPECT_TRUE(h.LogContains("Checking for and applying modder. Result is False"));
  EXPECT_TRUE(StageSettings::instance->enemyAnimation->isCustomChar);
  EXPECT_EQ(StageSettings::instance->enemyAnimation->currentChar, 1);
  EXPECT_EQ(hud()->opponent, custom->icons[0]);
  EXPECT_EQ(hud()->opponentDed, custom->icons[1]);

  Generate(Chart(120, 2, {}, "stranger"));
  EXPECT_TRUE(h.LogContains("Checking for and applying stranger. Result is False"));
  EXPECT_EQ(hud()->opponent, StageSettings::instance->charactersDictionary["dad"]->icon);
  EXPECT_TRUE(RunUntilStarted());
}

TEST_F(OpponentChoice, AStageWithoutDadKeepsItsOpponentAndStillPlays) {
  TestStage::config().characterNames = {"neighbor"};
  Generate(Chart(120, 2, {Section{false, {N("100", "0")}}}, "stranger"));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "has no \"dad\""));
  EXPECT_TRUE(RunUntilStarted());
}

}  // namespace
}  // namespace play_test
