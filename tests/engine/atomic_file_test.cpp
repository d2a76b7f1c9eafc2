// The atomic writer: links planted in the data folder never redirect a write, and each write
// tidies up the temporaries that interrupted writes of the same file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Plant(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A process id that belonged to a process which has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A data folder and, beside it, a folder outside it holding what an attacker wants overwritten.
struct Folders {
  engine::testing::Harness h;
  fs::path data = h.dataDir();
  fs::path outside = data.parent_path() / (data.filename().string() + "-outside");
  fs::path victim = outside / "victim.txt";
  Folders() {
    fs::create_directories(outside);
    Plant(victim, "precious");
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(outside, ec);
  }
};

TEST(AtomicFile, PlantedLinksNeverRedirectAWrite) {
  struct Case {
    const char* name;
    std::function<void(Folders&)> plant;
    std::function<void(Folders&)> write;
  };
  const std::string pid = std::to_string(getpid());
  const Case cases[] = {
      // The name earlier versions used for their temporary: predictable, so a link can wait there.
      {"link at the old temporary name",
       [&](Folders& f) { fs::create_symlink(f.victim, f.data / ("settings.json.tmp-" + pid)); },
       [](Folders& f) { AtomicFile::WriteInside(f.data.string(), "settings.json", "new"); }},
      {"link at the file's own name",
       [](Folders& f) { fs::create_symlink(f.victim, f.data / "settings.json"); },
       [](Folders& f) { AtomicFile::WriteInside(f.data.string(), "settings.json", "new"); }},
      {"link at the file's own name, plain write",
       [](Folders& f) { fs::create_symlink(f.victim, f.data / "shot.png"); },
       [](Folders& f) { AtomicFile::Write((f.data / "shot.png").string(), "new"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    c.plant(f);
    c.write(f);
    EXPECT_EQ(Slurp(f.victim), "precious");
    const fs::path written = c.name == std::string("link at the file's own name, plain write") ? f.data / "shot.png"
                                                                                              : f.data / "settings.json";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written))) << "the file replaces the link";
    EXPECT_EQ(Slurp(written), "new");
  }
}

TEST(AtomicFile, FoldersBelowTheDataFolderAreNeverReachedThroughALink) {
  {
    SCOPED_TRACE("a link as the folder");
    Folders f;
    fs::create_directory_symlink(f.outside, f.data / "songdata");
    EXPECT_THROW(AtomicFile::WriteInside(f.data.string(), "songdata/Tutorial/stats.dat", "x"), std::runtime_error);
    EXPECT_FALSE(fs::exists(f.outside / "Tutorial"));
  }
  {
    SCOPED_TRACE("a link one folder further down");
    Folders f;
    fs::create_directories(f.data / "songdata");
    fs::create_directory_symlink(f.outside, f.data / "songdata" / "Tutorial");
    try {
      AtomicFile::WriteInside(f.data.string(), "songdata/Tutorial/stats.dat", "x");
      ADD_FAILURE() << "wrote through the link";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("is a link or not a folder"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(f.outside / "stats.dat"));
  }
  {
    SCOPED_TRACE("\"..\" out of the data folder");
    Folders f;
    const std::string up = "../" + f.outside.filename().string() + "/victim.txt";
    EXPECT_THROW(AtomicFile::WriteInside(f.data.string(), up, "x"), std::runtime_error);
    EXPECT_EQ(Slurp(f.victim), "precious");
  }
}

TEST(AtomicFile, ADataFolderThatIsALinkAndAPickedFolderBehindALinkStayUsable) {
  Folders f;
  const fs::path linkedData = f.outside / "data-link";
  fs::create_directory_symlink(f.data, linkedData);
  AtomicFile::WriteInside(linkedData.string(), "songdata/Tutorial/stats.dat", "figures");
  EXPECT_EQ(Slurp(f.data / "songdata" / "Tutorial" / "stats.dat"), "figures");

  // An export into a folder the player reaches through a link of their own.
  fs::create_directories(f.outside / "exports");
  fs::create_directory_symlink(f.outside / "exports", f.data / "my-exports");
  AtomicFile::Write((f.data / "my-exports" / "stage.json").string(), "{}");
  EXPECT_EQ(Slurp(f.outside / "exports" / "stage.json"), "{}");
}

TEST(AtomicFile, AWriteRemovesStaleTemporariesOfItsFileOnly) {
  Folders f;
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(getppid());  // the process that started the tests
  struct Entry {
    std::string name;
    bool old;        // last changed two hours ago
    bool removed;
  };
  const Entry entries[] = {
      {"settings.json.tmp-" + dead + "-abcdefghij12", false, true},   // its writer is gone
      {"settings.json.tmp-" + dead, false, true},                     // as earlier versions named them
      {"settings.json.tmp-" + live + "-abcdefghij12", false, false},  // a live writer may still need it
      {"settings.json.tmp-" + live + "-0123456789ab", true, true},    // live, but an hour is long enough
      {"other.json.tmp-" + dead + "-abcdefghij12", false, false},     // another file's
      {"settings.json.tmp-" + dead + "-short", false, false},         // not a name we make
      {"settings.json.backup", false, false},
  };
  for (const Entry& e : entries) {
    Plant(f.data / e.name, "left over");
    if (e.old) {
      const auto when = fs::last_write_time(f.data / e.name) - std::chrono::hours(2);
      fs::last_write_time(f.data / e.name, when);
    }
  }
  // A link with a temporary's name is not ours to remove.
  const std::string linkName = "settings.json.tmp-" + dead + "-zzzzzzzzzzzz";
  fs::create_symlink(f.victim, f.data / linkName);

  AtomicFile::WriteInside(f.data.string(), "settings.json", "new");
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(f.data / e.name), !e.removed) << e.name;
  EXPECT_TRUE(fs::is_symlink(f.data / linkName));
  EXPECT_EQ(Slurp(f.victim), "precious");
  EXPECT_EQ(Slurp(f.data / "settings.json"), "new");
}

TEST(AtomicFile, TheLogFileIsNeverOpenedThroughALinkOrAsAFifo) {
  Folders f;
  const fs::path log = f.data / "log.txt";
  fs::create_symlink(f.victim, log);
  Log::SetFile(log.string());
  Log::Info("a line that must not reach the victim");
  Log::SetFile("");
  EXPECT_EQ(Slurp(f.victim), "precious");

  fs::remove(log);
  ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
  Log::SetFile(log.string());  // would wait for a reader forever
  Log::Info("nowhere to go");
  Log::SetFile("");
  fs::remove(log);

  Log::SetFile(log.string());
  Log::Info("a plain file is written");
  Log::SetFile("");
  EXPECT_NE(Slurp(log).find("a plain file is written"), std::string::npos);
}

}  // namespace
