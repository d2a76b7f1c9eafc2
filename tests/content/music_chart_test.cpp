// The stock charts: they read with the chart library, and every note is a note the vocal
// track sings, by the singer whose row the note is on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "chart/vantry_song.h"
#include "music_test_support.h"

namespace {

using namespace music_test;
using Gloamreel::VantrySong;

// The order matters: the tests index these as 0 for easy up to 2 for hard, and expect the charts
// to grow that way.
const char* const kDifficulties[3] = {"easy", "normal", "hard"};

struct ChartNote {
  double time, length;
  int lane;         // 0-3 on its row
  bool player;      // on the player's row
  int section;
};

// Flattens a chart section by section, in the order stored. Nothing is sorted here, so a caller
// that compares neighbours in time has to sort the result first.
std::vector<ChartNote> NotesOf(const VantrySong& song) {
  std::vector<ChartNote> out;
  for (std::size_t i = 0; i < song.Sections.size(); ++i) {
    const auto& sec = *song.Sections[i];
    for (const auto& n : sec.Notes) {
      int v = static_cast<int>(n->Type);
      // The section's flag says whose row lanes 0-3 are, and lanes 4-7 swap it. With the flag set,
      // lane 2 gives true != false, the player; with it clear, lane 6 gives false != true, again
      // the player, on lane 2 of the row.
      bool player = sec.MustHitSection() != (v > 3);  // lanes 4-7 belong to the other row
      out.push_back({n->Time.ToDouble(), n->Length.ToDouble(), v % 4, player, static_cast<int>(i)});
    }
  }
  return out;
}

class MusicCharts : public ::testing::Test {
 protected:
  void SetUp() override {
    songs = Catalogue();
    // A fatal failure in SetUp keeps the test body from running. Without it, loops over an empty
    // catalogue would pass without checking anything.
    ASSERT_FALSE(songs.empty()) << "build the assets target first";
  }
  std::vector<CatalogueEntry> songs;
};

TEST_F(MusicCharts, EveryChartReadsWithTheChartLibraryAndNamesItsSong) {
  for (const auto& s : songs) {
    Melody m = ReadMelody(s.Dir() / "melody.json");
    for (const char* d : kDifficulties) {
      SCOPED_TRACE(s.title + " " + d);
      fs::path path = s.Dir() / (std::string(d) + ".json");
      VantrySong song(path.string(), VantrySong::DataReadType::AsLocalFile);
      EXPECT_EQ(song.SongName().value_or(""), s.title);
      EXPECT_EQ(song.Player1().value_or(""), "bf");
      EXPECT_EQ(song.Player2().value_or(""), s.player2);
      EXPECT_TRUE(song.NeedVoices());
      EXPECT_EQ(song.Bpm(), s.bpm);
      EXPECT_GE(song.Speed(), 1);
      // Has to be fatal: the loop below uses the chart's section index on the melody's lists,
      // which ReadMelody fills in step with sectionStart.
      ASSERT_EQ(song.Sections.size(), m.sectionStart.size());
      // The carried root fields, which the library keeps as read.
      json raw = ReadJson(path);
      EXPECT_EQ(raw.at("bpm"), s.bpm);
      EXPECT_EQ(raw.at("sections"), static_cast<int>(m.sectionStart.size()));
      EXPECT_TRUE(raw.at("notes").is_null());
      EXPECT_EQ(raw.at("song").at("sectionLengths"), json::array());
      for (std::size_t i = 0; i < song.Sections.size(); ++i) {
        EXPECT_EQ(song.Sections[i]->MustHitSection(), m.sectionMustHit[i]) << "section " << i;
        EXPECT_EQ(raw["song"]["notes"][i].at("lengthInSteps"), 16);
      }
    }
  }
}

TEST_F(MusicCharts, NotesFallOnSungNotesOfTheirSinger) {
  for (const auto& s : songs) {
    Melody m = ReadMelody(s.Dir() / "melody.json");
    for (const char* d : kDifficulties) {
      SCOPED_TRACE(s.title + " " + d);
      VantrySong song((s.Dir() / (std::string(d) + ".json")).string(), VantrySong::DataReadType::AsLocalFile);
      for (const ChartNote& n : NotesOf(song)) {
        // Takes the first sung note within 1 ms, so small rounding differences between the two
        // files do not count as a miss.
        auto it = std::find_if(m.notes.begin(), m.notes.end(),
                               [&](const SungNote& sn) { return std::fabs(sn.time - n.time) <= 1.0; });
        ASSERT_NE(it, m.notes.end()) << "no sung note at " << n.time << " ms";
        EXPECT_EQ(it->player, n.player) << "note at " << n.time << " ms is on the other singer's row";
        EXPECT_LE(n.length, it->length + 1.0) << "hold at " << n.time << " ms outlasts the voice";
        // A note sits in the section in which it is sung.
        EXPECT_EQ(n.section, it->section);
        // The last section has no following start, so a time far beyond the song stands in as its
        // end. The start gets 1 ms of slack but the end is strict: a note exactly on the next
        // section's start must be filed under that next section.
        double end = n.section + 1 < static_cast<int>(m.sectionStart.size()) ? m.sectionStart[n.section + 1] : 1e12;
        EXPECT_GE(n.time, m.sectionStart[n.section] - 1.0);
        EXPECT_LT(n.time, end);
      }
    }
  }
}

TEST_F(MusicCharts, HardHasEverySungNoteAndTheEasierChartsKeepFewerOfThem) {
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    // Whole microseconds can be looked up exactly in a set, where doubles might differ in their
    // last digits: 1234.567 ms becomes 1234567. Notes at the same time share one entry, so the
    // sizes count distinct times.
    std::vector<std::set<long long>> times(3);  // in microseconds
    for (int d = 0; d < 3; ++d) {
      VantrySong song((s.Dir() / (std::string(kDifficulties[d]) + ".json")).string(), VantrySong::DataReadType::AsLocalFile);
      for (const ChartNote& n : NotesOf(song)) times[d].insert(std::llround(n.time * 1000));
    }
    EXPECT_EQ(times[2].size(), m.notes.size());
    EXPECT_LT(times[1].size(), times[2].size());
    EXPECT_LT(times[0].size(), times[1].size());
    EXPECT_GT(times[0].size(), 20u);
    for (long long t : times[0]) EXPECT_TRUE(times[1].count(t)) << "easy note at " << t / 1000.0 << " ms is not in normal";
    for (long long t : times[1]) EXPECT_TRUE(times[2].count(t)) << "normal note at " << t / 1000.0 << " ms is not in hard";
    // Easy keeps its notes at least a beat apart within a turn, normal at least an eighth.
    for (int d = 0; d < 2; ++d) {
      // A set runs in ascending order, so neighbours here are neighbours in time. Gaps across a
      // turn border are measured too.
      double minGap = 1e9;
      long long prev = -1;
      for (long long t : times[d]) {
        if (prev >= 0) minGap = std::min(minGap, (t - prev) / 1000.0);
        prev = t;
      }
      // A step is a quarter of a beat, and the fastest tempo gives the shortest one, so a single
      // limit fits a song with tempo changes. At 150 bpm a step is 100 ms, and the 0.6 slack puts
      // the limits at 240 ms for easy and 120 ms for normal.
      double step = 15000.0 / *std::max_element(m.sectionBpm.begin(), m.sectionBpm.end());
      EXPECT_GE(minGap, (d == 0 ? 4 : 2) * step * 0.6) << kDifficulties[d];
    }
  }
}

TEST_F(MusicCharts, SectionsAlternateBetweenTheSingersAndBothSing) {
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    std::map<int, std::set<bool>> singersBySection;
    for (const SungNote& n : m.notes) singersBySection[n.section].insert(n.player);
    int player = 0, opponent = 0;
    for (const auto& [section, singers] : singersBySection) {
      // Later reads of begin() take the set's first element as the section's singer, which needs
      // exactly one entry.
      ASSERT_EQ(singers.size(), 1u) << "two singers in section " << section;
      bool isPlayer = *singers.begin();
      EXPECT_EQ(isPlayer, m.sectionMustHit[section]) << "section " << section << " belongs to the other singer";
      (isPlayer ? player : opponent)++;
    }
    EXPECT_GT(player, 4);
    EXPECT_EQ(player, opponent);
    // The opponent calls, the player answers: a player's turn follows an opponent's.
    for (const auto& [section, singers] : singersBySection)
      if (*singers.begin() && section % 2 == 0) {
        // A turn is two sections long, so the call before section 6 starts at section 4. A
        // player's turn at section 0 looks up -2 and fails, and so does one whose matching
        // opponent section is silent.
        auto prev = singersBySection.find(section - 2);
        ASSERT_NE(prev, singersBySection.end()) << "section " << section;
        EXPECT_FALSE(*prev->second.begin()) << "section " << section;
      }
  }
}

TEST_F(MusicCharts, HoldsWhereTheVoiceHolds) {
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    VantrySong song((s.Dir() / "hard.json").string(), VantrySong::DataReadType::AsLocalFile);
    int holds = 0;
    for (const ChartNote& n : NotesOf(song)) {
      auto it = std::find_if(m.notes.begin(), m.notes.end(), [&](const SungNote& sn) { return std::fabs(sn.time - n.time) <= 1.0; });
      ASSERT_NE(it, m.notes.end());
      // The step follows the tempo of the note's own section. At 120 bpm it is 125 ms: sung notes
      // of 375 ms or more must be held, those under 187.5 ms must be taps, and lengths between may
      // be either.
      double step = 15000.0 / m.sectionBpm[it->section];
      if (it->length >= 3 * step) {
        EXPECT_GT(n.length, 0) << "long sung note at " << n.time << " ms is a tap";
        ++holds;
      } else if (it->length < 1.5 * step) {
        EXPECT_EQ(n.length, 0) << "short sung note at " << n.time << " ms is held";
      }
    }
    EXPECT_GT(holds, 5);
  }
}

TEST_F(MusicCharts, LanesFollowThePitchWithinATurn) {
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    VantrySong song((s.Dir() / "hard.json").string(), VantrySong::DataReadType::AsLocalFile);
    std::vector<ChartNote> notes = NotesOf(song);
    std::sort(notes.begin(), notes.end(), [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
    int used[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < notes.size(); ++i) {
      used[notes[i].lane]++;
      // Sections 2 and 3 both give 1 and form one turn, while section 4 gives 2 and opens the
      // next. The first note of a turn is counted in used but has no neighbour to compare with.
      if (i == 0 || notes[i].section / 2 != notes[i - 1].section / 2) continue;  // a new turn
      auto pitchAt = [&](double t) {
        return std::find_if(m.notes.begin(), m.notes.end(), [&](const SungNote& sn) { return std::fabs(sn.time - t) <= 1.0; })->pitch;
      };
      int rise = pitchAt(notes[i].time) - pitchAt(notes[i - 1].time);
      // A rise may stay on its lane but not move down, so from lane 1 it allows 1, 2 or 3. An
      // unchanged pitch must keep its lane.
      if (rise > 0) {
        EXPECT_GE(notes[i].lane, notes[i - 1].lane) << notes[i].time;
      } else if (rise < 0) {
        EXPECT_LE(notes[i].lane, notes[i - 1].lane) << notes[i].time;
      } else {
        EXPECT_EQ(notes[i].lane, notes[i - 1].lane) << notes[i].time;
      }
    }
    for (int lane = 0; lane < 4; ++lane) EXPECT_GT(used[lane], static_cast<int>(notes.size()) / 12) << "lane " << lane;
  }
}

TEST_F(MusicCharts, TempoChangesAreMarkedWhereTheMusicChangesPace) {
  int songsWithChanges = 0;
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    // The sections in the sung-note list are laid end to end at their tempo.
    for (std::size_t i = 0; i + 1 < m.sectionStart.size(); ++i)
      EXPECT_NEAR(m.sectionStart[i + 1] - m.sectionStart[i], 16 * 15000.0 / m.sectionBpm[i], 0.002) << i;
    EXPECT_EQ(m.sectionBpm[0], s.bpm);
    bool changes = false;
    for (const char* d : kDifficulties) {
      VantrySong song((s.Dir() / (std::string(d) + ".json")).string(), VantrySong::DataReadType::AsLocalFile);
      for (std::size_t i = 0; i < song.Sections.size(); ++i) {
        const auto& sec = *song.Sections[i];
        bool marked = sec.ChangeBpm().value_or(false);
        // The first section is no change, since its tempo is the song's own, checked above. Later
        // ones must be marked exactly where the tempo differs from the section before.
        bool paceChanges = i > 0 && m.sectionBpm[i] != m.sectionBpm[i - 1];
        EXPECT_EQ(marked, paceChanges) << d << " section " << i;
        if (marked) {
          EXPECT_EQ(sec.NewBpm().value_or(0), m.sectionBpm[i]);
          changes = true;
        } else {
          EXPECT_FALSE(sec.NewBpm().has_value()) << d << " section " << i;
        }
      }
    }
    // The flag adds 0 or 1, so a song counts once although three charts are read.
    songsWithChanges += changes;
  }
  EXPECT_GE(songsWithChanges, 2);
  EXPECT_LE(songsWithChanges, 4);
}

TEST_F(MusicCharts, SingersKeepToTheKeyOfTheirRecipeInTheirOwnRegisters) {
  const std::map<std::string, std::vector<int>> modes{{"major", {0, 2, 4, 5, 7, 9, 11}},
                                                      {"minor", {0, 2, 3, 5, 7, 8, 10}},
                                                      {"dorian", {0, 2, 3, 5, 7, 9, 10}},
                                                      {"mixolydian", {0, 2, 4, 5, 7, 9, 10}}};
  const std::map<char, int> letters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  for (const auto& s : songs) {
    SCOPED_TRACE(s.title);
    std::string key = ReadJson(RecipeDir() / "songs" / (s.folder + ".json")).at("key");
    // A flat adds 11 rather than taking 1 away, so the sum stays non-negative for the % 12 below.
    // "Bb" gives 11 + 11 = 22, which wraps to 10.
    int root = letters.at(key[0]) + (key[1] == '#' ? 1 : key[1] == 'b' ? 11 : 0);
    std::set<int> scale;
    // D minor has root 2 and gives 2, 4, 5, 7, 9, 10 and 0. A mode not in the table makes at()
    // throw, which fails the test.
    for (int step : modes.at(key.substr(key.find(' ') + 1))) scale.insert((root + step) % 12);
    Melody m = ReadMelody(s.Dir() / "melody.json");
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (const SungNote& n : m.notes) {
      EXPECT_TRUE(scale.count(n.pitch % 12)) << "pitch " << n.pitch << " at " << n.time << " ms is not in " << key;
      sum[n.player] += n.pitch;
      count[n.player]++;
    }
    ASSERT_GT(count[0], 0);
    ASSERT_GT(count[1], 0);
    EXPECT_GT(sum[1] / count[1], sum[0] / count[0] + 6) << "the player should sing above the opponent";
  }
}

}  // namespace
