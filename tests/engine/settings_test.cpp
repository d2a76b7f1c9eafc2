// The settings store: types, defaults, saving, restarts and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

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
  ASSERT_EQ(std::system((base + "set name 12abc >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((base + "set left 7 --type string >/dev/null").c_str()), 0);
  Settings::Unload();
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Settings::GetString("name"), "12abc");
  EXPECT_EQ(Settings::GetString("left"), "7");
  FILE* p = popen((base + "get volume").c_str(), "r");
  char buf[128] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, p), nullptr);
  pclose(p);
  EXPECT_EQ(std::string(buf), "0.5 (float)\n");
  EXPECT_NE(std::system((base + "set x 1 --type integer 2>/dev/null").c_str()), 0);
}

TEST(SettingsStore, ADamagedFileIsKeptAsideAndDefaultsUsed) {
  const char* damaged[] = {"{not json", "[1,2,3]", R"({"values":{"a":{"type":"int","value":"x"}}})",
                           R"({"values":{"a":{"type":"blob","value":1}}})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    engine::testing::Harness h;
    Files::WriteAtomic(Settings::FilePath(), std::string(text));
    EXPECT_EQ(Settings::GetInt("a", 9), 9);
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "damaged"));
    bool kept = false;
    for (auto& e : fs::directory_iterator(h.dataDir()))
      if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) kept = true;
    EXPECT_TRUE(kept);
    Settings::SetInt("a", 1);
    h.Step();
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("a"), 1) << "a fresh store replaces the damaged one";
  }
}
