// Files pass both ways between the game and .NET's own BinaryFormatter: Interop.cs is compiled
// with mono's C# compiler at test time and run on files we write and on files it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "core/exportable_vantry_character.h"
#include "core/player_stat.h"
#include "tests/core/nrbf_samples.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

namespace fs = std::filesystem;
using Gloamreel::ExportableVantryCharacter;
using Gloamreel::PlayerStat;

struct Outcome {
  // Stays -1 if the command could not be started. Otherwise it is the raw value from pclose, not
  // an exit code, so the tests compare it with 0 only, which means a normal exit with code 0.
  int status = -1;
  std::string out;
};

Outcome Shell(const std::string& command) {
  Outcome r;
  // Error output is merged into the result so that a compiler or runtime message shows up in the
  // failing assertion.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

// Wraps a string for the shell in single quotes. A quote inside has to close the string, add an
// escaped quote and open it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that cannot be opened gives an empty vector, which then fails in the decoder or in the
// byte comparison.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The dump format of Interop.cs: one line per field and per key, floats as bit patterns.
std::string Dump(const ExportableVantryCharacter& c) {
  std::ostringstream s;
  s << "characterName=" << c.characterName << "\nxmlPath=" << c.xmlPath << "\n";
  s << "animations=" << c.animations.size() << "\n";
  for (const auto& [key, frames] : c.animations) {
    s << "  " << key << ":";
    for (const auto& f : frames) s << " " << f;
    s << "\n";
  }
  s << "piviots=" << c.piviots.size() << "\n";
  // Printing the bits makes the comparison exact: 1.0 is 3f800000, and -0.0 is 80000000 where 0.0
  // is 00000000, a difference that comparing floats would not show. The copy through memcpy reads
  // the bits without breaking aliasing rules.
  auto bits = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", b);
    return std::string(text);
  };
  for (const auto& [key, points] : c.piviots) {
    s << "  " << key << ":";
    for (const auto& p : points) s << " " << bits(p.x) << "," << bits(p.y);
    s << "\n";
  }
  return s.str();
}

class DotNetInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also skips the test body, but TearDown still runs, with dir_ still empty.
    if (Shell("command -v mcs && command -v mono").status != 0) {
      GTEST_SKIP() << "mono's mcs and mono are not installed (Debian packages mono-mcs, "
                      "mono-runtime): .NET interchange not checked";
    }
    // One folder per test process: tests may run in parallel.
    dir_ = fs::path(GLOAMREEL_BUILD_DIR) / "nrbf-interop" / std::to_string(getpid());
    fs::create_directories(dir_);
    // The file name matters: mcs names the assembly after its output file, and BinaryFormatter
    // writes the assembly name into the stream, so another name would break the byte comparisons.
    exe_ = dir_ / "Assembly-CSharp.exe";
    std::string source = std::string(GLOAMREEL_FIXTURES) + "/nrbf/Interop.cs";
    Outcome build = Shell("mcs -nologo -out:" + Quote(exe_.string()) + " " + Quote(source));
    // A failed build is fatal here, so no test body runs without the executable.
    ASSERT_EQ(build.status, 0) << build.out;
  }

  void TearDown() override {
    std::error_code ec;
    // The check on dir_ covers skipped tests, which never set it. The error code keeps a failed
    // removal from throwing.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // The arguments go to the shell as they are, so paths have to be quoted first, which File does
  // for names in the test folder.
  Outcome Interop(const std::string& args) { return Shell("mono " + Quote(exe_.string()) + " " + args); }
  std::string File(const char* name) { return Quote((dir_ / name).string()); }

  fs::path dir_;
  fs::path exe_;
};

TEST_F(DotNetInterop, StatsWrittenByDotNetReadHereAndOursAreTheSameBytes) {
  // The seven numbers are the counters in field order, with the largest and smallest 32-bit values
  // first.
  Outcome r = Interop("stats-write " + File("stats.dat") + " 2147483647 -2147483648 3 4 5 -6 7");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::uint8_t> dotnet = ReadBytes(dir_ / "stats.dat");
  PlayerStat s = Gloamreel::DecodeStatsFile(dotnet);
  EXPECT_EQ(s.highestSickCombo, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
  // spelled as one int literal.
  EXPECT_EQ(s.currentSickCombo, -2147483647 - 1);
  EXPECT_EQ(s.hitNotes, 3);
  EXPECT_EQ(s.currentScore, -6);
  EXPECT_EQ(s.missedHits, 7);
  // Encoding the decoded record must give the bytes .NET wrote, which is stricter than both sides
  // being able to read each other's files.
  EXPECT_EQ(Gloamreel::EncodeStatsFile(s), dotnet);
}

TEST_F(DotNetInterop, StatsWrittenHereReadInDotNet) {
  PlayerStat s = nrbf_samples::FixtureStats();
  WriteBytes(dir_ / "ours.dat", Gloamreel::EncodeStatsFile(s));
  Outcome r = Interop("stats-read " + File("ours.dat"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "highestSickCombo=412 currentSickCombo=0 hitNotes=1873 totalNoteHits=2210 "
            "totalSickHits=1190 currentScore=-348515 missedHits=337\n");
}

TEST_F(DotNetInterop, CharacterWrittenByDotNetReadsHere) {
  Outcome w = Interop("character-write " + File("character.dat"));
  ASSERT_EQ(w.status, 0) << w.out;
  ExportableVantryCharacter c = Gloamreel::DecodeCharacterFile(ReadBytes(dir_ / "character.dat"));
  EXPECT_EQ(c, nrbf_samples::SampleCharacter());
  Outcome r = Interop("character-read " + File("character.dat"));
  ASSERT_EQ(r.status, 0) << r.out;
  // Compares our reading of the file with .NET's own reading of it. The dump holds bit patterns,
  // so the sign of a negative zero counts too.
  EXPECT_EQ(Dump(c), r.out);
}

TEST_F(DotNetInterop, CharacterWrittenHereReadsInDotNet) {
  ExportableVantryCharacter c = nrbf_samples::SampleCharacter();
  c.characterName = "Written by the game";
  // Nine entries, longer than any list in the sample, whose longest has six.
  c.animations.push_back({"extra", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}});
  c.piviots.push_back({"extra", std::vector<Gloamreel::SerializableVector2>(9, {1.0f, -1.0f})});
  WriteBytes(dir_ / "ours.dat", Gloamreel::EncodeCharacterFile(c));
  Outcome r = Interop("character-read " + File("ours.dat"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Dump(c));
}

TEST_F(DotNetInterop, CommittedFixturesAreWhatInteropWrites) {
  Outcome r = Interop("fixtures " + Quote(dir_.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* name : {"stats_dotnet.dat", "character_dotnet.dat", "sampler_dotnet.dat"}) {
    // A change to what Interop.cs writes fails here until the committed files are regenerated; the
    // records in nrbf_samples.h have to follow as well.
    EXPECT_EQ(ReadBytes(dir_ / name), nrbf_test::Fixture(name)) << name << " differs from the committed fixture";
  }
}

}  // namespace
