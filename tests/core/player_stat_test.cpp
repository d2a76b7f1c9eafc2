// PlayerStat and its statistics file.
#include "core/player_stat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/core/nrbf_samples.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

using Gloamreel::DecodeStatsFile;
using Gloamreel::EncodeStatsFile;
using Gloamreel::PlayerStat;
using namespace engine::nrbf;

TEST(PlayerStat, FileIsWhatDotNetWritesByteForByte) {
  std::vector<std::uint8_t> dotnet = nrbf_test::Fixture("stats_dotnet.dat");
  // Encoding and decoding are checked separately against the .NET file, so a mistake made alike in
  // both directions cannot cancel out as it could in a round trip.
  EXPECT_EQ(EncodeStatsFile(nrbf_samples::FixtureStats()), dotnet);
  EXPECT_EQ(DecodeStatsFile(dotnet), nrbf_samples::FixtureStats());
}

TEST(PlayerStat, NewRecordIsAllZeroAndExtremesRoundTrip) {
  // A new record has all counters at zero and must survive the file unchanged.
  EXPECT_EQ(DecodeStatsFile(EncodeStatsFile(PlayerStat{})), PlayerStat{});
  EXPECT_EQ(PlayerStatToJson(PlayerStat{}),
            "{\"highestSickCombo\":0,\"currentSickCombo\":0,\"hitNotes\":0,\"totalNoteHits\":0,"
            "\"totalSickHits\":0,\"currentScore\":0,\"missedHits\":0}");
  PlayerStat s;
  // The limits of the 32-bit counters, and a negative score below, must come back without clipping
  // or loss of sign.
  s.highestSickCombo = std::numeric_limits<std::int32_t>::max();
  s.currentSickCombo = std::numeric_limits<std::int32_t>::min();
  s.hitNotes = 1;
  s.totalNoteHits = 2;
  s.totalSickHits = 3;
  s.currentScore = -1;
  s.missedHits = 7;
  EXPECT_EQ(DecodeStatsFile(EncodeStatsFile(s)), s);
}

TEST(PlayerStat, JsonNamesTheCountersInFieldOrder) {
  EXPECT_EQ(PlayerStatToJson(nrbf_samples::FixtureStats()),
            "{\"highestSickCombo\":412,\"currentSickCombo\":0,\"hitNotes\":1873,\"totalNoteHits\":2210,"
            "\"totalSickHits\":1190,\"currentScore\":-348515,\"missedHits\":337}");
}

// A PlayerStat written by some other program: its own library name, a namespace, the members in
// another order and one more member.
TEST(PlayerStat, ReadsAnyWellFormedStreamHoldingAPlayerStat) {
  // The stream is built record by record: the header, the library, the class with its member list,
  // the values in the order of that list, and the end. Header and class both use id 1, which makes
  // this object the root.
  RecordWriter w;
  w.Header(1);
  w.Library(7, "OtherGame, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
  const char* names[] = {"missedHits", "currentScore", "totalSickHits", "totalNoteHits",
                         "hitNotes", "currentSickCombo", "highestSickCombo"};
  // The class names its library by the same string that was registered above under id 7.
  ClassInfo info{"Other.PlayerStat", "OtherGame, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null", {}};
  // The extra member comes first, so its value lies ahead of the counters. A reader that did not
  // step over exactly that value would get every counter wrong.
  info.members.push_back({"playedAt", TypeInfo::Primitive(PrimitiveType::DateTime)});
  for (const char* n : names) info.members.push_back(nrbf_test::Int32Member(n));
  w.ClassWithMembersAndTypes(1, info);
  w.Primitive(Value::DateTime(0));
  // Each value tells its place in the list: missedHits is first and gets 100, hitNotes is fifth
  // and gets 104, highestSickCombo is last and gets 106. A reader that went by position instead of
  // name would mix them up.
  for (int i = 0; i < 7; ++i) w.Primitive(Value::Int32(100 + i));
  w.MessageEnd();
  PlayerStat s = DecodeStatsFile(w.bytes());
  EXPECT_EQ(s.missedHits, 100);
  EXPECT_EQ(s.currentScore, 101);
  EXPECT_EQ(s.hitNotes, 104);
  EXPECT_EQ(s.highestSickCombo, 106);
}

// Builds a stream from freely chosen members and values without going through EncodeStatsFile, so
// it can hold records which that function would not write.
std::vector<std::uint8_t> StatsWith(std::vector<MemberInfo> members, std::vector<Value> values,
                                    std::string className = "PlayerStat") {
  return Serialize(MakeObject(std::move(className), "Tests", std::move(members), std::move(values)));
}

TEST(PlayerStat, DamagedOrForeignFilesAreErrors) {
  // Holds all the counters but missedHits. Used as it stands it is the missing member case, and
  // withLast completes it with a last member of a chosen type.
  std::vector<MemberInfo> six;
  std::vector<Value> sixValues;
  for (const char* n : {"highestSickCombo", "currentSickCombo", "hitNotes", "totalNoteHits",
                        "totalSickHits", "currentScore"}) {
    six.push_back(nrbf_test::Int32Member(n));
    sixValues.push_back(Value::Int32(1));
  }
  auto withLast = [&](TypeInfo type, Value v) {
    // Works on copies, so the shared lists keep their six entries for the other cases.
    auto m = six;
    auto vs = sixValues;
    m.push_back({"missedHits", type});
    vs.push_back(v);
    return StatsWith(m, vs);
  };
  std::vector<std::uint8_t> good = EncodeStatsFile(nrbf_samples::FixtureStats());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  // A counter must be stored as an integer and fit 32 bits: a Single is refused even when its
  // value is whole, and 2^40 is refused for its size. The class name has to match in full, so
  // PlayerStatistics fails although it begins with PlayerStat. The cut file lacks its last 5
  // bytes.
  const Case cases[] = {
      {"missing member", StatsWith(six, sixValues), "'PlayerStat' has no member 'missedHits'"},
      {"counter stored as a float", withLast(TypeInfo::Primitive(PrimitiveType::Single), Value::Single(1)),
       "PlayerStat.missedHits: expected a 32-bit integer, found Single"},
      {"counter too large", withLast(TypeInfo::Primitive(PrimitiveType::Int64), Value::Int64(1LL << 40)),
       "does not fit a 32-bit integer"},
      {"another class", StatsWith({}, {}, "PlayerStatistics"), "found an object of class 'PlayerStatistics'"},
      {"a string", Serialize(Value::String("PlayerStat")), "expected a PlayerStat, found String"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "truncated"},
      {"empty file", {}, "empty stream"},
  };
  for (const Case& c : cases) {
    try {
      DecodeStatsFile(c.bytes);
      ADD_FAILURE() << c.name << ": decoded without error";
    } catch (const FormatError& e) {
      // Only FormatError is caught, so any other exception type fails the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": got \"" << e.what() << "\"";
    }
  }
}

// `gloamreel stats show FILE`, run as a player would run it.
struct Shell {
  // The program's exit code, or -1 if it could not be started or did not exit normally.
  int status;
  std::string out;
};

Shell RunGloamreel(const std::string& args) {
  // The arguments reach the shell unquoted, so callers put quotes around paths. Error output is
  // merged in because the failure messages are checked as well.
  std::string command = std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel " + args + " 2>&1";
  Shell r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[1024];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  // pclose returns a wait status, and the exit code has to be extracted from it before it can be
  // compared with 1 or 2.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(PlayerStat, StatsShowCommand) {
  // The command is a separate build target, so its absence skips this test and does not fail it.
  if (!std::filesystem::exists(std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel")) {
    GTEST_SKIP() << "the gloamreel executable is not built";
  }
  std::string fixture = std::string(GLOAMREEL_FIXTURES) + "/nrbf/stats_dotnet.dat";
  Shell ok = RunGloamreel("stats show '" + fixture + "'");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.out, PlayerStatToJson(nrbf_samples::FixtureStats()) + "\n");

  // The process id in the name keeps test processes running at the same time from sharing the
  // file.
  std::filesystem::path damaged = std::filesystem::temp_directory_path() /
                                  ("gloamreel-stats-" + std::to_string(getpid()) + ".dat");
  {
    std::vector<std::uint8_t> bytes = nrbf_test::Fixture("stats_dotnet.dat");
    // The inner block closes the stream before the command starts; otherwise the bytes might still
    // be in its buffer and the file look empty.
    std::ofstream out(damaged, std::ios::binary);
    // Writes only the first 200 bytes. The fixture has to be longer than that, both for the read
    // to stay inside the vector and for the copy to be incomplete.
    out.write(reinterpret_cast<const char*>(bytes.data()), 200);
  }
  Shell bad = RunGloamreel("stats show '" + damaged.string() + "'");
  // Removed before the checks, so a failed one leaves no file behind.
  std::filesystem::remove(damaged);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("truncated"), std::string::npos) << bad.out;

  Shell missing = RunGloamreel("stats show /nonexistent/stats.dat");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("/nonexistent/stats.dat: no such file"), std::string::npos) << missing.out;

  // Leaving out the file name gives exit code 2, apart from the 1 used for a file that is missing
  // or damaged.
  EXPECT_EQ(RunGloamreel("stats show").status, 2);
}

}  // namespace
