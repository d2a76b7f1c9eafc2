// The chart library's own file writer keeps the game writer's guarantees: links planted at the
// chart's name or at a temporary's never redirect the save, and each save removes the
// temporaries that interrupted saves of the same chart left behind.
#include "chart/chart_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "chart_test_util.h"

namespace {

namespace fs = std::filesystem;
using Gloamreel::Json::WriteChartFile;

pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(ChartFile, APlantedLinkIsReplacedNeverWrittenThrough) {
  chart_test::ScratchDir dir;
  chart_test::WriteAll(dir.File("victim.txt"), "precious");
  fs::create_symlink(dir.File("victim.txt"), dir.File("song.json"));
  WriteChartFile(dir.File("song.json"), "{}");
  EXPECT_EQ(chart_test::ReadAll(dir.File("victim.txt")), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("song.json"))));
  EXPECT_EQ(chart_test::ReadAll(dir.File("song.json")), "{}");
}

TEST(ChartFile, ASaveRemovesOnlyStaleTemporariesOfItsChart) {
  chart_test::ScratchDir dir;
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(getppid());
  struct Entry {
    std::string name;
    bool old, removed;
  };
  const Entry entries[] = {
      {"song.json.tmp-" + dead + "-abcdefghij12", false, true},
      {"song.json.tmp-" + live + "-abcdefghij12", false, false},
      {"song.json.tmp-" + live + "-abcdefghij34", true, true},
      {"other.json.tmp-" + dead + "-abcdefghij12", false, false},
  };
  for (const Entry& e : entries) {
    chart_test::WriteAll(dir.File(e.name), "left over");
    if (e.old) fs::last_write_time(dir.File(e.name), fs::last_write_time(dir.File(e.name)) - std::chrono::hours(2));
  }
  WriteChartFile(dir.File("song.json"), "{\"song\":{}}");
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir.File(e.name)), !e.removed) << e.name;
  std::size_t files = 0;
  for (auto& f : fs::directory_iterator(dir.Path())) files += f.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3u) << "the chart and the two temporaries that stay";
}

}  // namespace
