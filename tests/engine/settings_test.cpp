// The settings store: types, defaults, saving, restarts and damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

// Checks the settings store from inside the process and through the built gloamreel program. Set
// calls change values in memory, the end of a frame or Save writes them to the file, and Unload
// drops the memory so that the next read loads the file again. Most tests use that round trip,
// often with a file they wrote by hand first. Each test makes a Harness, whose data folder holds
// the settings file and any copies of damaged ones set aside. The command tests start another
// process on that same folder, so the file is all the two share.
TEST(SettingsStore, TypesDefaultsAndKeys) {
  engine::testing::Harness h;
  EXPECT_FALSE(Settings::HasKey("controlType"));
  EXPECT_EQ(Settings::GetInt("controlType", 3), 3);
  Settings::SetInt("controlType", 1);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("left", "d");
  EXPECT_EQ(Settings::GetInt("controlType", 3), 1);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Settings::GetString("left"), "d");
  // Asking for another type than stored gives the default, as a missing key would.
  EXPECT_EQ(Settings::GetInt("left", 7), 7);
  Settings::DeleteKey("left");
  EXPECT_FALSE(Settings::HasKey("left"));
}

TEST(SettingsStore, SavedAtTheEndOfTheFrameAndReadBackAfterARestart) {
  engine::testing::Harness h;
  Settings::SetInt("slectedWeek", 4);
  EXPECT_FALSE(Files::Exists(Settings::FilePath())) << "nothing written mid-frame";
  h.Step();
  ASSERT_TRUE(Files::Exists(Settings::FilePath()));
  Settings::Unload();  // as a new process would start
  // The memory was just dropped, so the 4 can come from nowhere but the file.
  EXPECT_EQ(Settings::GetInt("slectedWeek"), 4);
  for (auto& e : fs::directory_iterator(h.dataDir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary file left behind";
}

TEST(SettingsStore, SurvivesARestartOfTheRealProcess) {
  engine::testing::Harness h;
  const std::string exe = std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel";
  if (!fs::exists(exe)) GTEST_SKIP() << "gloamreel executable not built";
  std::string base = exe + " settings --data-dir '" + h.dataDir() + "' ";
  ASSERT_EQ(std::system((base + "set volume 0.5 >/dev/null").c_str()), 0);
  // Starts like a number but is not one; it must be stored whole as a string, not cut to 12.
  ASSERT_EQ(std::system((base + "set name 12abc >/dev/null").c_str()), 0);
  // A key the game does not use takes the type asked for (the game's own keys take theirs).
  ASSERT_EQ(std::system((base + "set label 7 --type string >/dev/null").c_str()), 0);
  // Another process changed the file, so whatever this one holds in memory has to go before it
  // reads.
  Settings::Unload();
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Settings::GetString("name"), "12abc");
  EXPECT_EQ(Settings::GetString("label"), "7");
  FILE* p = popen((base + "get volume").c_str(), "r");
  char buf[128] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, p), nullptr);
  pclose(p);
  EXPECT_EQ(std::string(buf), "0.5\n") << "get prints the value alone";
  // "integer" is not an accepted type name, and the command must report that through its exit
  // status.
  EXPECT_NE(std::system((base + "set x 1 --type integer 2>/dev/null").c_str()), 0);
}

// Lists the copies set aside in a folder. rfind with position 0 tests for the prefix alone, and
// the sort is needed because directory_iterator gives no fixed order.
std::vector<std::string> CorruptCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SettingsStore, ADamagedFileIsKeptAsideAndDefaultsUsed) {
  // Four kinds of damage: no JSON at all, JSON that is not an object, an object without its
  // values, and text after a NUL. The NUL is appended as a char to a std::string, since a plain C
  // string would end there.
  const std::string damaged[] = {"{not json", "[1,2,3]", R"({"version":1})",
                                 // The JSON library would stop at the NUL and take the rest as read.
                                 std::string(R"({"version":1,"values":{}})") + '\0' + "anything"};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    engine::testing::Harness h;
    Files::WriteAtomic(Settings::FilePath(), text);
    Settings::Unload();
    // This read loads the file, finds the damage, moves the file aside and falls back to the
    // default.
    EXPECT_EQ(Settings::GetInt("a", 9), 9);
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "damaged"));
    const auto kept = CorruptCopies(h.dataDir());
    // Stops the test here if there is no copy, because kept[0] is read next.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Files::ReadAllText(kept[0]), text);
    Settings::SetInt("a", 1);
    h.Step();
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("a"), 1) << "a fresh store replaces the damaged one";
  }
}

TEST(SettingsStore, EveryDamagedFileKeepsACopyOfItsOwn) {
  engine::testing::Harness h;
  // Damaged twice within the same second: the second copy must not replace the first.
  for (const char* text : {"first damage", "second damage", "third damage"}) {
    Files::WriteAtomic(Settings::FilePath(), std::string(text));
    Settings::Unload();
    // The read is what moves the damaged file aside. Without it the next WriteAtomic would simply
    // overwrite it, and no copy would be made.
    EXPECT_EQ(Settings::GetInt("a", 9), 9);
  }
  const auto kept = CorruptCopies(h.dataDir());
  ASSERT_EQ(kept.size(), 3u);
  std::set<std::string> texts;
  for (const auto& k : kept) texts.insert(Files::ReadAllText(k));
  // Compared as a set, because the names of the copies need not sort in the order the damage was
  // done.
  EXPECT_EQ(texts, (std::set<std::string>{"first damage", "second damage", "third damage"}));
}

TEST(SettingsStore, OneBadValueLosesOnlyItsOwnKey) {
  engine::testing::Harness h;
  // Three good values among eight bad ones. 4294967296 is 2^32 and would become 0 if cut to 32
  // bits; -2147483649 is one below the smallest int; 1e300 is far above the largest float, about
  // 3.4e38; 1.5 is not whole; and "bare" has no type beside its value.
  Files::WriteAtomic(Settings::FilePath(), std::string(R"({"version":1,"values":{
    "left": {"type":"int","value":97},
    "volume": {"type":"float","value":0.5},
    "name": {"type":"string","value":"bf"},
    "savedNan": {"type":"float","value":null},
    "huge": {"type":"float","value":1e300},
    "wide": {"type":"int","value":4294967296},
    "negativeWide": {"type":"int","value":-2147483649},
    "half": {"type":"int","value":1.5},
    "word": {"type":"int","value":"x"},
    "blob": {"type":"blob","value":1},
    "bare": 3
  }})"));
  Settings::Unload();
  EXPECT_EQ(Settings::GetInt("left"), 97);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Settings::GetString("name"), "bf");
  for (const char* bad : {"savedNan", "huge", "wide", "negativeWide", "half", "word", "blob", "bare"}) {
    EXPECT_FALSE(Settings::HasKey(bad)) << bad;
    EXPECT_TRUE(h.LogContains(LogLevel::Error, std::string("the value of \"") + bad + "\"")) << bad;
  }
  // The file as a whole counts as sound, so it stays in place and no copy is set aside.
  EXPECT_FALSE(h.LogContains("damaged"));
  EXPECT_TRUE(CorruptCopies(h.dataDir()).empty());
  // The int range itself reads back.
  Settings::SetInt("low", INT32_MIN);
  Settings::SetInt("high", INT32_MAX);
  // Writes at once, without waiting for a frame to end.
  Settings::Save();
  Settings::Unload();
  EXPECT_EQ(Settings::GetInt("low"), INT32_MIN);
  EXPECT_EQ(Settings::GetInt("high"), INT32_MAX);
}

TEST(SettingsStore, NonFiniteFloatsAreRefusedSoTheFileAlwaysReadsBack) {
  engine::testing::Harness h;
  Settings::SetFloat("volume", 0.75f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    // A refused value returns false and leaves the earlier one in place, rather than clearing the
    // key.
    EXPECT_FALSE(Settings::SetFloat("volume", bad));
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.75f);
  }
  Settings::SetInt("left", 97);
  h.Step();
  Settings::Unload();
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.75f);
  EXPECT_EQ(Settings::GetInt("left"), 97);
  // A null where a number belongs is what makes "savedNan" unreadable in the test above, so none
  // may reach the file.
  EXPECT_EQ(Files::ReadAllText(Settings::FilePath()).find("null"), std::string::npos);
}

TEST(SettingsStore, OnlyARegularFileIsRead) {
  {
    SCOPED_TRACE("a FIFO");
    engine::testing::Harness h;
    ASSERT_EQ(mkfifo(Settings::FilePath().c_str(), 0644), 0);
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("a", 9), 9);  // opening it for reading would wait for a writer forever
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "not a regular file"));
    // The FIFO itself is renamed like a damaged file. That frees the path, so the next save can
    // put a regular file there.
    EXPECT_EQ(CorruptCopies(h.dataDir()).size(), 1u);
    Settings::SetInt("a", 1);
    h.Step();
    EXPECT_TRUE(fs::is_regular_file(Settings::FilePath()));
  }
  {
    SCOPED_TRACE("a link to a file elsewhere");
    engine::testing::Harness h;
    // Lies beside the data folder, not in it, so it is not counted among the copies and the test
    // removes it itself.
    const std::string elsewhere = h.dataDir() + "-elsewhere.json";
    // A valid file with a = 5, so that reading the default 9 below proves the link was not
    // followed.
    Files::WriteAtomic(elsewhere, std::string(R"({"version":1,"values":{"a":{"type":"int","value":5}}})"));
    fs::create_symlink(elsewhere, Settings::FilePath());
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("a", 9), 9);
    EXPECT_EQ(CorruptCopies(h.dataDir()).size(), 1u);
    EXPECT_NE(Files::ReadAllText(elsewhere).find("5"), std::string::npos) << "the link's target is left alone";
    fs::remove(elsewhere);
  }
}

// The command line, as a player at a terminal uses it.
struct Cli {
  std::string exe = std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel";
  int status = 0;
  std::string out;
  // Runs one settings command and keeps its output and exit status. Error messages are merged into
  // out, so a test can search both streams together. The timeout ends a command that hangs after
  // 20 seconds with status 124, which turns a hang into an ordinary failure.
  bool Run(const std::string& args) {
    FILE* p = popen(("timeout 20 " + exe + " settings " + args + " 2>&1").c_str(), "r");
    out.clear();
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int raw = pclose(p);
    // WEXITSTATUS means something only after a normal exit; a death by signal is recorded as -1,
    // which also counts as failure.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status == 0;
  }
};

TEST(SettingsCommand, RefusesWhatCannotBeSavedAndSaysWhenTheSaveFailed) {
  engine::testing::Harness h;
  Cli cli;
  if (!fs::exists(cli.exe)) GTEST_SKIP() << "gloamreel executable not built";
  const std::string dir = "--data-dir '" + h.dataDir() + "' ";
  ASSERT_TRUE(cli.Run(dir + "set volume 0.5")) << cli.out;
  // 1e300 is finite as a double but too large for a float, so it is refused with the same message
  // as the others.
  for (const char* bad : {"nan", "inf", "-inf", "1e300"}) {
    EXPECT_FALSE(cli.Run(dir + "set volume " + bad)) << bad;
    EXPECT_NE(cli.out.find("not a finite number"), std::string::npos) << cli.out;
    EXPECT_FALSE(cli.Run(dir + "set volume " + bad + " --type float")) << bad;
  }
  ASSERT_TRUE(cli.Run(dir + "get volume")) << cli.out;
  // The value saved before the refused commands is still the one in the file.
  EXPECT_EQ(cli.out, "0.5\n");

  // A data folder that cannot exist (its parent is a file): the save fails, and says why.
  const std::string file = h.dataDir() + "/plain-file";
  Files::WriteAtomic(file, std::string("x"));
  EXPECT_FALSE(cli.Run("--data-dir '" + file + "/data' set volume 0.25"));
  EXPECT_NE(cli.out.find("was not saved"), std::string::npos) << cli.out;
  EXPECT_NE(cli.out.find("Not a directory"), std::string::npos) << cli.out;
  // The line that confirms a new value must not appear when the save failed.
  EXPECT_EQ(cli.out.find("volume = "), std::string::npos) << cli.out;
}

TEST(SettingsCommand, AFifoNamedSettingsDoesNotHangTheCommand) {
  engine::testing::Harness h;
  Cli cli;
  if (!fs::exists(cli.exe)) GTEST_SKIP() << "gloamreel executable not built";
  ASSERT_EQ(mkfifo(Settings::FilePath().c_str(), 0644), 0);
  // The command must succeed with the FIFO set aside, just as it would with no settings yet.
  EXPECT_TRUE(cli.Run("--data-dir '" + h.dataDir() + "' list")) << "status " << cli.status << ": " << cli.out;
  EXPECT_EQ(CorruptCopies(h.dataDir()).size(), 1u);
}

TEST(SettingsCommand, PrintsControlCharactersEscaped) {
  engine::testing::Harness h;
  Cli cli;
  if (!fs::exists(cli.exe)) GTEST_SKIP() << "gloamreel executable not built";
  // Escape sequences in both key and value. The last two bytes are UTF-8 for U+009B, a single
  // control character that terminals can take as the start of a sequence, so looking for \x1b
  // alone would miss it.
  Settings::SetString("title\x1b]0;owned\x07", "red\x1b[31m\xc2\x9b");
  // The command reads the file from another process, so the value has to be on disk before it
  // starts.
  Settings::Save();
  ASSERT_TRUE(cli.Run("--data-dir '" + h.dataDir() + "' list")) << cli.out;
  // The stored key first (the table's unstored keys with their defaults follow).
  EXPECT_EQ(cli.out.rfind("title\\x1B]0;owned\\x07 = \"red\\x1B[31m\\u009B\" (string)\n", 0), 0u) << cli.out;
  EXPECT_EQ(cli.out.find('\x1b'), std::string::npos);
}
