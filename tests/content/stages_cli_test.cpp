// The song catalogue on the command line, and the game refusing to start without its content.
#include "scenes/stages/stock_content.h"
#include "stages_test_support.h"

using namespace stages_test;

namespace {

// The tests that run the game skip when it has not been built, so they report no failure for a
// missing executable.
bool Built() { return fs::exists(fs::path(GLOAMREEL_BUILD_DIR) / "gloamreel"); }

TEST(StageCli, SongsPrintsOneJsonLinePerCatalogueSongInOrder) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  const std::vector<Song> songs = Catalogue();
  // Fatal, and a fixed count: with an empty catalogue and no output, the comparison below would
  // have nothing to check. Adding or removing a song means changing this number.
  ASSERT_EQ(songs.size(), 31u) << "build the assets target first";
  TempDir data("songs-data");
  const RunResult r = RunGame("songs", AssetDir(), data.path);
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::size_t i = 0;
  while (std::getline(lines, line)) {
    // Guards songs[i++] below against reading past the end when the game prints too many lines.
    // Too few lines are caught by the count after the loop.
    ASSERT_LT(i, songs.size()) << "more lines than songs";
    SCOPED_TRACE(line);
    // ordered_json keeps the keys as they stand in the line, so the list below checks their order
    // as well. Plain json would sort them by name.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "stage", "track", "week", "bpm", "seconds"}));
    const Song& s = songs[i++];
    EXPECT_EQ(j["title"], s.title);
    EXPECT_EQ(j["stage"], s.stage);
    EXPECT_EQ(j["track"], s.track);
    EXPECT_EQ(j["week"], s.week);
    EXPECT_DOUBLE_EQ(j["bpm"].get<double>(), s.bpm);
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), s.seconds);
  }
  EXPECT_EQ(i, songs.size());
}

TEST(StageCli, SongsExplainsAMissingCatalogueAndWrongUsage) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  TempDir dir("songs-empty");
  // The assets folder has not been created at this point, so the catalogue is missing altogether.
  // The explanation belongs on standard error, and standard output stays empty for programs that
  // read it.
  RunResult r = RunGame("songs", dir.path / "assets", dir.path / "data");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("songs/catalogue.json"), std::string::npos) << r.err;
  fs::create_directories(dir.path / "assets" / "songs");
  // This is valid JSON, but its song has a title and nothing else. It must be reported as
  // unreadable, which is a different message from a missing file.
  std::ofstream(dir.path / "assets" / "songs" / "catalogue.json") << "{\"songs\": [{\"title\": \"No Numbers\"}]}";
  r = RunGame("songs", dir.path / "assets", dir.path / "data");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
  // Uses the built assets, so the bad argument is the one thing wrong. Wrong usage exits with 2,
  // content problems with 1.
  r = RunGame("songs --all", AssetDir(), dir.path / "data");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("usage: gloamreel songs"), std::string::npos) << r.err;
}

TEST(StageCli, TheGameRefusesToStartWithoutItsContent) {
  if (!Built()) GTEST_SKIP() << "gloamreel executable not built";
  TempDir dir("no-content");
  // The folder exists but is empty, so the game has to name the missing catalogue rather than a
  // missing folder.
  fs::create_directories(dir.path / "assets");
  for (const std::string args : {"--headless --frames 2", "--headless --scene Backyard --frames 2"}) {
    SCOPED_TRACE(args);
    const RunResult r = RunGame(args, dir.path / "assets", dir.path / "data");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("content is missing or incomplete"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("songs/catalogue.json is missing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("./x build"), std::string::npos) << r.err;
  }
  // With the built content it starts.
  const RunResult ok = RunGame("--headless --scene Backyard --frames 2", AssetDir(), dir.path / "data");
  // The same arguments as the second refused run, with just the asset folder changed, show that
  // the refusal came from the content.
  EXPECT_EQ(ok.code, 0) << ok.err;
}

TEST(StageContent, TheBuiltContentIsCompleteAndGapsAreNamed) {
  EXPECT_EQ(Gloamreel::StockContentProblems(AssetDir().string()), std::vector<std::string>{});

  TempDir dir("partial");
  const fs::path root = dir.path;
  fs::create_directories(root / "songs" / "tune");
  std::ofstream(root / "songs" / "catalogue.json")
      << R"({"songs":[{"title":"Tune","stage":0,"track":0,"week":0,"bpm":120,"seconds":60,"player2":"dad","folder":"tune"}]})";
  // Voices.ogg is left out on purpose. The files hold a single "x", yet Inst.ogg must not be
  // listed, so this check is about files being present.
  for (const char* f : {"Inst.ogg", "easy.json", "normal.json", "hard.json"}) std::ofstream(root / "songs" / "tune" / f) << "x";
  fs::create_directories(root / "sprites");
  // One sheet named bf calls for sprites/bf.png, sprites/bf.xml and controllers/bf.json. The xml
  // alone is written, so the other two must be listed.
  std::ofstream(root / "sprites" / "manifest.json") << R"({"sheets":[{"name":"bf"}]})";
  std::ofstream(root / "sprites" / "bf.xml") << "<TextureAtlas/>";
  const std::vector<std::string> problems = Gloamreel::StockContentProblems(root.string());
  // Matches a whole entry, so the wording has to agree exactly.
  auto has = [&](const std::string& p) { return std::find(problems.begin(), problems.end(), p) != problems.end(); };
  EXPECT_TRUE(has("songs/tune/Voices.ogg is missing"));
  EXPECT_FALSE(has("songs/tune/Inst.ogg is missing"));
  EXPECT_TRUE(has("sprites/bf.png is missing"));
  EXPECT_FALSE(has("sprites/bf.xml is missing"));
  EXPECT_TRUE(has("controllers/bf.json is missing"));
  const std::string message = Gloamreel::StockContentMessage(root.string(), problems);
  EXPECT_NE(message.find(root.string()), std::string::npos);
  EXPECT_NE(message.find("more"), std::string::npos) << "a long list is cut short";

  // A song whose folder would lead out of songs/ is refused with the catalogue.
  std::ofstream(root / "songs" / "catalogue.json")
      << R"({"songs":[{"title":"Sly","stage":1,"track":0,"week":1,"bpm":120,"seconds":60,"player2":"dad","folder":"../../etc"}]})";
  // The catalogue problem must come first in the list, because front() is what is compared.
  EXPECT_EQ(Gloamreel::StockContentProblems(root.string()).front(),
            "songs/catalogue.json cannot be read: song \"Sly\" has no usable folder name");
  std::ofstream(root / "songs" / "catalogue.json") << "{not json";
  // rfind from position 0 gives 0 when the text starts with this prefix, which leaves the rest of
  // the message free.
  EXPECT_EQ(Gloamreel::StockContentProblems(root.string()).front().rfind("songs/catalogue.json cannot be read", 0), 0u);
  // The whole list is compared: a missing root gives this one entry and no list of files beneath
  // it.
  EXPECT_EQ(Gloamreel::StockContentProblems((root / "nowhere").string()),
            std::vector<std::string>{"the asset folder does not exist"});
}

}  // namespace
