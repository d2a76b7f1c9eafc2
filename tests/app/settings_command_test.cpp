// `gloamreel settings`, run as a player or a script would: keys the game uses are stored as
// the type the game reads, wrong values refused with a reason, `get` prints the value alone and
// `list` shows the types.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "core/settings_keys.h"
#include "tests/app/run_command.h"

namespace {
namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out, err;
};

class SettingsCommand : public ::testing::Test {
 protected:
  SettingsCommand() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("gloamreel-settings-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~SettingsCommand() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static bool Built() { return fs::exists(std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel"); }
  Result Run(const std::string& args) const {
    const std::string err = (dir_ / "stderr.txt").string();
    const std::string cmd = "'" + std::string(GLOAMREEL_BUILD_DIR) + "/gloamreel' settings --data-dir '" +
                            (dir_ / "data").string() + "' " + args + " 2>'" + err + "'";
    const app_test::CommandResult run = app_test::RunCommand(cmd);
    return {run.code, run.out, app_test::ReadWholeFile(err)};
  }
  fs::path dir_;
};

TEST_F(SettingsCommand, KnownKeysTakeTheTypeTheGameReads) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  struct Case {
    const char* args;
    int code;
    const char* out;  // what `set` reports (code 0), or a piece of the refusal (code 1)
  } cases[] = {
      {"set volume 0", 0, "volume = 0 (float)"},            // an integer-looking value, a float key
      {"set volume 0.25", 0, "volume = 0.25 (float)"},
      {"set ghostTapping 1", 0, "ghostTapping = 1 (int)"},
      {"set ghostTapping true", 1, "a switch is 0 for off, 1 for on"},
      {"set left 106", 0, "left = 106 (int)"},
      {"set left J", 1, "\"left\" is an int setting"},
      {"set slectedWeek3 250", 0, "slectedWeek3 = 250 (int)"},  // prefix keys
      {"set liveMod10 2", 0, "liveMod10 = 2 (int)"},
      {"set liveMod2 1.5", 1, "is not a whole number"},
      {"set modWeekScore:NightMarket/Lanterns 40", 0, "modWeekScore:NightMarket/Lanterns = 40 (int)"},
      {"set appStoreUrl 12", 0, "appStoreUrl = \"12\" (string)"},
      {"set interstitialsOn 1", 0, "interstitialsOn = 1 (int)"},
      {"set volume 1 --type int", 1, "\"volume\" is a float setting, not int"},
      {"set volume 1 --type float", 0, "volume = 1 (float)"},
      {"set volume nan", 1, "nan"},
      // Keys the game does not use: typed by how the value looks, as before.
      {"set myKey 5", 0, "myKey = 5 (int)"},
      {"set myOther 0.5", 0, "myOther = 0.5 (float)"},
      {"set myThird hello", 0, "myThird = \"hello\" (string)"},
      {"set slectedWeekX 5", 0, "slectedWeekX = 5 (int)"},  // not a week number: not the table's key
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    if (c.code == 0)
      EXPECT_EQ(r.out, std::string(c.out) + "\n") << c.args;
    else
      EXPECT_NE(r.err.find(c.out), std::string::npos) << c.args << "\n" << r.err;
  }
  // A refused value leaves what was stored.
  EXPECT_EQ(Run("get ghostTapping").out, "1\n");
  EXPECT_EQ(Run("get liveMod2").code, 1);
}

TEST_F(SettingsCommand, GetPrintsTheValueAloneAndListShowsTypesAndDefaults) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  ASSERT_EQ(Run("set modPageUrl 'https://example.org/mods'").code, 0);
  ASSERT_EQ(Run("set volume 0.5").code, 0);
  EXPECT_EQ(Run("get modPageUrl").out, "https://example.org/mods\n");
  EXPECT_EQ(Run("get volume").out, "0.5\n");
  Result missing = Run("get left");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("default, 276"), std::string::npos) << missing.err;

  const Result list = Run("list");
  ASSERT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("volume = 0.5 (float)\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("modPageUrl = \"https://example.org/mods\" (string)\n"), std::string::npos);
  // The table's other keys, with their types and defaults, prefix keys by their pattern.
  EXPECT_NE(list.out.find("left = 276 (int)\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("slectedWeek<N> = 0 (int)\n"), std::string::npos) << list.out;
  for (const Gloamreel::SettingKey& k : Gloamreel::settings_keys::kAll)
    EXPECT_NE(list.out.find(k.key), std::string::npos) << k.key << " is listed";
  EXPECT_EQ(list.out.find("volume = 1 (float)"), std::string::npos) << "a stored key is not listed again";
}

}  // namespace
