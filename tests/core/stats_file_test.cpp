// Where statistics files go: always inside the data folder's "songdata", whatever links were
// planted there, and read only when they are plain files.
#include "core/stats_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/io/files.h"
#include "engine/testing/harness.h"

namespace {

namespace fs = std::filesystem;

TEST(StatsFile, PlantedLinksInTheDataFolderNeverTakeTheFileElsewhere) {
  Gloamreel::PlayerStat stat;
  stat.currentScore = 4200;
  // The link stands first for the whole "songdata" folder, then for one song's folder inside a
  // real "songdata".
  for (const char* planted : {"songdata", "songdata/Porch Light"}) {
    SCOPED_TRACE(planted);
    engine::testing::Harness h;
    const fs::path outside = fs::path(h.dataDir() + "-outside");
    fs::create_directories(outside);
    // Makes the full path, then removes only its last folder, so the parents are real and the link
    // can take the free name.
    fs::create_directories(fs::path(h.dataDir()) / planted);
    fs::remove(fs::path(h.dataDir()) / planted);
    fs::create_directory_symlink(outside, fs::path(h.dataDir()) / planted);
    EXPECT_THROW(Gloamreel::SaveStatsFile("Porch Light", stat), std::runtime_error);
    // Throwing is not enough: nothing may have been written through the link before the refusal.
    EXPECT_TRUE(fs::is_empty(outside));
    // This folder lies beside the data folder, not in it, so the test removes it itself.
    fs::remove_all(outside);
  }
  // With a new data folder and no link the same save works, which shows that the link caused the
  // refusals above.
  engine::testing::Harness h;
  Gloamreel::SaveStatsFile("Porch Light", stat);
  EXPECT_EQ(Gloamreel::ReadStatsFile(Gloamreel::StatsFilePath("Porch Light")).currentScore, 4200);
}

TEST(StatsFile, OnlyAPlainFileIsRead) {
  engine::testing::Harness h;
  const std::string path = Gloamreel::StatsFilePath("Porch Light");
  // Nothing has been saved here, so the song's folder must be made before the pipe can be placed
  // in it.
  engine::Files::CreateDirectories(fs::path(path).parent_path().string());
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  try {
    Gloamreel::ReadStatsFile(path);  // would wait for a writer forever
    ADD_FAILURE() << "a FIFO read as statistics";
  } catch (const std::runtime_error& e) {
    // The wording is checked so that an error from parsing the contents cannot pass for the
    // refusal by file type.
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
}

}  // namespace
