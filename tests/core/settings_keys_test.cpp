// The settings table: which stored key is which entry (prefix keys included), and every key the
// header defines is in the table that `gloamreel settings` types by, so that a key added later
// is stored as the type the game reads it as.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/settings_keys.h"

namespace {
using namespace Gloamreel;

TEST(SettingsKeys, StoredKeysFindTheirEntryPrefixesIncluded) {
  struct Case {
    const char* stored;
    const char* entry;  // nullptr: not a key of the table
  } cases[] = {
      {"volume", "volume"},
      {"ghostTapping", "ghostTapping"},
      {"slectedWeek3", "slectedWeek"},
      {"slectedWeek10", "slectedWeek"},
      {"liveMod0", "liveMod"},
      {"modWeekScore:NightMarket/Lanterns", "modWeekScore:"},
      {"modWeekResume:A/B", "modWeekResume:"},
      {"slectedWeek", nullptr},   // the prefix alone names no week
      {"slectedWeekX", nullptr},  // nor does a word
      {"liveMod-1", nullptr},
      {"modWeekScore:", nullptr},
      {"Volume", nullptr},  // keys are case-sensitive
      {"somethingElse", nullptr},
  };
  for (const Case& c : cases) {
    const SettingKey* k = settings_keys::Find(c.stored);
    if (!c.entry) {
      EXPECT_EQ(k, nullptr) << c.stored;
    } else {
      ASSERT_NE(k, nullptr) << c.stored;
      EXPECT_STREQ(k->key, c.entry) << c.stored;
    }
  }
  EXPECT_EQ(settings_keys::Find("volume")->type, SettingType::Float);
  EXPECT_EQ(settings_keys::Find("liveMod4")->type, SettingType::Int);
  EXPECT_EQ(settings_keys::Find("appStoreUrl")->type, SettingType::String);
}

TEST(SettingsKeys, EveryKeyTheHeaderDefinesIsInTheTable) {
  std::ifstream in(std::string(GLOAMREEL_SOURCE_DIR) + "/core/settings_keys.h");
  ASSERT_TRUE(in) << "core/settings_keys.h";
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  std::set<std::string> listed;
  for (const SettingKey& k : settings_keys::kAll) listed.insert(k.key);
  // Every constant of the header, by the key it spells.
  const std::regex definition(R"re(inline constexpr SettingKey (k\w+)\s*\{\s*"([^"]*)")re");
  int defined = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), definition), end; it != end; ++it) {
    ++defined;
    EXPECT_TRUE(listed.count((*it)[2])) << (*it)[1] << " (\"" << (*it)[2] << "\") is not in settings_keys::kAll";
  }
  EXPECT_EQ(defined, int(settings_keys::kAll.size()));
}

}  // namespace
