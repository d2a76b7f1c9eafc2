// Files and folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/io/files.h"
#include "engine/testing/harness.h"

using namespace engine;

// Exercises the file helpers on real folders under the harness's data directory: listing
// subfolders, reading and replacing text, and judging whether a path lies inside a folder. Each
// test builds its harness first, since its paths start from that directory. The subfolders are
// made in an order that is not alphabetical, so a listing ordered by name cannot pass for one
// ordered by creation time.
TEST(FilesTest, SubfoldersCarryTheirCreationOrder) {
  engine::testing::Harness h;
  std::string root = Files::Join(h.dataDir(), "songdata");
  for (const char* n : {"Second", "First", "Third"}) {
    Files::CreateDirectories(Files::Join(root, n));
    // Spaces the creation times out; equal ones would leave the sorted order unspecified.
    usleep(20000);
  }
  Files::WriteAtomic(Files::Join(root, "not-a-folder.txt"), std::string("x"));
  auto list = Files::ListSubfolders(root);
  ASSERT_EQ(list.size(), 3u);
  std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.createdNanoseconds < b.createdNanoseconds; });
  EXPECT_EQ(list[0].name, "Second");
  EXPECT_EQ(list[1].name, "First");
  EXPECT_EQ(list[2].name, "Third");
  EXPECT_TRUE(Files::ListSubfolders(Files::Join(root, "missing")).empty());
}

TEST(FilesTest, ReadErrorsNameTheFileAndWritesReplaceWhole) {
  engine::testing::Harness h;
  // The test itself never creates a/b, so the writes below need WriteAtomic to make the parent
  // folders.
  std::string p = Files::Join(h.dataDir(), "a/b/c.txt");
  try {
    Files::ReadAllText(p);
    FAIL() << "reading a missing file must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(p), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
  }
  Files::WriteAtomic(p, std::string("first version, longer"));
  Files::WriteAtomic(p, std::string("second"));
  EXPECT_EQ(Files::ReadAllText(p), "second");
}

TEST(FilesTest, IsInsideRejectsEscapes) {
  engine::testing::Harness h;
  std::string mod = Files::Join(h.dataDir(), "Mods/Cool");
  Files::CreateDirectories(Files::Join(mod, "Characters"));
  // The link's path is under the mod but its target is not, so comparing path text alone would
  // accept link/passwd.
  std::filesystem::create_directory_symlink("/etc", Files::Join(mod, "link"));
  struct Case { std::string path; bool inside; };
  const Case cases[] = {
      {mod + "/Characters/x.png", true},
      {mod + "/./Characters/../meta.json", true},
      {mod + "/../Other/meta.json", false},
      {"/etc/passwd", false},
      {mod + "/link/passwd", false},
      {mod, true},
      {mod + "Evil/x", false},
  };
  for (auto& c : cases) EXPECT_EQ(Files::IsInside(mod, c.path), c.inside) << c.path;
}
