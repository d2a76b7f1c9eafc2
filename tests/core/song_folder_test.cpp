// Where a song's dialogue, portraits and theme tune are looked for: the player's song folder,
// then the catalogue's folder of the song (stock or mod); each file from the first folder that
// holds it; a song name that is a path never joined to a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "core/song_folder.h"
#include "engine/testing/harness.h"
#include "core/core_statics.h"

namespace {
using namespace Gloamreel;
namespace fs = std::filesystem;

class SongFolderTest : public ::testing::Test {
 protected:
  SongFolderTest() { CoreStatics::ResetAll(); }
  ~SongFolderTest() override { CoreStatics::ResetAll(); }
  void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
  }
  engine::testing::Harness h;
};

TEST_F(SongFolderTest, ThePlayersFolderComesFirstThenTheCataloguesAndEachFileIsFoundWhereItIs) {
  const std::string mine = h.dataDir() + "/Songs/", stock = h.dataDir() + "/assets/songs/porch-light",
                    mod = h.dataDir() + "/Mods/Backporch";
  GlobalDataSfutt::songPath = mine;
  CatalogueRow porch;
  porch.title = "Porch Light";
  porch.files.folder = stock;
  CatalogueRow modSong;
  modSong.title = "Moth Waltz";
  modSong.mod = "Backporch";
  modSong.modPath = mod;
  SongCatalogue::SetGame(SongCatalogue({porch, modSong}));

  EXPECT_EQ(SongFolder::Candidates("Porch Light"), (std::vector<std::string>{mine + "Porch Light", stock}));
  EXPECT_EQ(SongFolder::Candidates("Moth Waltz"), (std::vector<std::string>{mine + "Moth Waltz", mod + "/Songs/Moth Waltz"}));
  EXPECT_EQ(SongFolder::Candidates("Unknown"), (std::vector<std::string>{mine + "Unknown"}));

  // The player's own dialogue wins; portraits and the tune still come from the stock folder.
  Touch(stock + "/dialogue.json");
  Touch(stock + "/portraits/bf-eager.png");
  Touch(stock + "/dialogueTheme.ogg");
  Touch(mine + "Porch Light/dialogue.json");
  const auto folders = SongFolder::Candidates("Porch Light");
  EXPECT_EQ(SongFolder::Find(folders, "dialogue.json"), mine + "Porch Light/dialogue.json");
  EXPECT_EQ(SongFolder::Find(folders, "portraits", true), stock + "/portraits");
  EXPECT_EQ(SongFolder::Find(folders, "dialogueTheme.ogg"), stock + "/dialogueTheme.ogg");
  EXPECT_EQ(SongFolder::Find(folders, "portraits"), "") << "a folder is not a file";
  EXPECT_EQ(SongFolder::Find(folders, "missing.ogg"), "");
}

TEST_F(SongFolderTest, ASongNameThatIsAPathIsNeverJoinedToAFolder) {
  GlobalDataSfutt::songPath = h.dataDir() + "/Songs/";
  for (const char* name : {"../../etc", "a/b", "..", ".", "", "back\\slash"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SongFolder::Candidates(name).empty());
    EXPECT_FALSE(SongFolder::IsPlainName(name));
  }
  EXPECT_TRUE(SongFolder::IsPlainName("Porch Light"));
}

}  // namespace
