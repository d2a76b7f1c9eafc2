// The story cutscene: the generated video plays in the game's video player as the play scene
// plays it, and its generator is reproducible, skips what is up to date and explains bad recipes.
#include <nlohmann/json.hpp>

#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "stages_test_support.h"

using namespace stages_test;

namespace {

fs::path Video() { return AssetDir() / "video" / "backyard_arrival.webm"; }
fs::path Generator() { return fs::path(GLOAMREEL_BUILD_DIR) / "tools" / "cutscene" / "cutscene"; }
fs::path Recipes() { return fs::path(GLOAMREEL_SOURCE_DIR) / "assets" / "video" / "cutscenes.json"; }
// Handed to the generator in every run here, so the tests do not depend on which font it would
// pick itself.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A code of -1 means that the command could not be started or did not exit normally.
struct GenRun {
  int code = -1;
  std::string output;
};
// Paths go in single quotes, so they may hold spaces but not a single quote. The extra text is
// left unquoted and can carry several arguments.
GenRun Generate(const fs::path& recipes, const fs::path& out, const std::string& extra = "") {
  std::string cmd = "'";
  cmd += Generator().string();
  cmd += "'";
  cmd += " --recipes '" + recipes.string() + "'";
  cmd += " --assets '" + AssetDir().string() + "'";
  cmd += " --out '" + out.string() + "'";
  cmd += std::string(" --font '") + kFont + "' " + extra + " 2>&1";
  GenRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // pclose returns a wait status, not the exit code, so it has to be taken apart before a test can
  // compare it with 0 or 1.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The real recipe, made small and short so the generator tests run quickly.
nlohmann::json SmallRecipes() {
  nlohmann::json j = nlohmann::json::parse(ReadFile(Recipes()));
  for (auto& c : j["cutscenes"]) {
    c["size"] = {320, 180};
    // Six seconds is the shortest the generator accepts, going by its "6 to 10" message. At 15
    // pictures a second that makes 90, the number the test below looks for.
    c["seconds"] = 6;
    c["fps"] = 15;
  }
  return j;
}

// The folder must exist already. An existing file is replaced, and the path is returned so it can
// go straight to Generate.
fs::path Write(const fs::path& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir / name, std::ios::binary) << text;
  return dir / name;
}

class StageCutscene : public StageTest {};

TEST_F(StageCutscene, TheVideoPlaysToItsEndWithPicturesAndSound) {
  ASSERT_TRUE(fs::is_regular_file(Video())) << Video();
  engine::GameObject* go = engine::GameObject::Create("Cutscene");
  auto* player = go->AddComponent<engine::VideoPlayer>();
  int ends = 0, errors = 0;
  player->loopPointReached.Add([&](engine::VideoPlayer&) { ++ends; });
  player->errorReceived.Add([&](engine::VideoPlayer&) { ++errors; });
  player->SetClip(engine::VideoClip::FromFile(Video().string()));
  player->Prepare();
  // The wait also ends on an error, so a broken video is reported by the next line with its
  // problems instead of running out the wait.
  ASSERT_TRUE(RunUntilReady([&] { return player->isPrepared() || errors > 0; }));
  ASSERT_EQ(errors, 0) << Problems();
  EXPECT_DOUBLE_EQ(player->frameRate(), 30.0);
  // 30 pictures a second for 8 seconds make 240, so these three checks have to change together if
  // the recipe's length or rate does.
  EXPECT_EQ(player->frameCount(), 240);
  EXPECT_NEAR(player->length(), 8.0, 0.05);
  player->Play();
  const double started = h.now();
  h.RunFor(1.0);
  // One second of play should reach frame 30; the slack of 3 frames is a tenth of a second.
  EXPECT_NEAR(double(player->frame()), 30.0, 3.0);
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture()->width(), 1280);
  EXPECT_EQ(player->texture()->height(), 720);
  ASSERT_TRUE(h.RunUntil([&] { return ends > 0; }, 60 * 10));
  // The time is counted from Play, so it includes the one second already run above.
  EXPECT_NEAR(h.now() - started, 8.0, 0.5);
  EXPECT_EQ(errors, 0);
}

TEST_F(StageCutscene, TheGeneratorIsReproducibleAndSkipsWhatIsUpToDate) {
  ASSERT_TRUE(fs::exists(Generator())) << "build the cutscene target first";
  TempDir dir("cutscene-gen");
  const fs::path recipes = Write(dir.path, "cutscenes.json", SmallRecipes().dump());
  GenRun first = Generate(recipes, dir.path / "a");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("backyard_arrival"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("made 90 pictures 320x180"), std::string::npos) << first.output;
  const std::string bytes = ReadFile(dir.path / "a" / "backyard_arrival.webm");
  ASSERT_GT(bytes.size(), 10000u);
  // These four bytes open the EBML header with which Matroska and WebM files begin.
  EXPECT_EQ(bytes.compare(0, 4, "\x1A\x45\xDF\xA3"), 0) << "not a Matroska/WebM file";

  GenRun again = Generate(recipes, dir.path / "a");
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_NE(again.output.find("up to date"), std::string::npos) << again.output;

  // A fresh folder holds nothing to be up to date with, so the generator has to do the work again
  // and the bytes can be compared.
  GenRun elsewhere = Generate(recipes, dir.path / "b");
  ASSERT_EQ(elsewhere.code, 0) << elsewhere.output;
  EXPECT_TRUE(ReadFile(dir.path / "b" / "backyard_arrival.webm") == bytes) << "two runs gave different files";

  // A changed recipe is made again.
  nlohmann::json changed = SmallRecipes();
  changed["cutscenes"][0]["place"] = "THE BACKYARD";
  // Overwrites the file that recipes points to, and the next run goes into folder "a" again. The
  // old video is there, so the change in the recipe alone must trigger the remake.
  Write(dir.path, "cutscenes.json", changed.dump());
  GenRun remade = Generate(recipes, dir.path / "a");
  ASSERT_EQ(remade.code, 0) << remade.output;
  EXPECT_NE(remade.output.find("made"), std::string::npos) << remade.output;
  EXPECT_FALSE(ReadFile(dir.path / "a" / "backyard_arrival.webm") == bytes);
}

TEST_F(StageCutscene, BrokenRecipesStopWithTheFileAndTheProblem) {
  ASSERT_TRUE(fs::exists(Generator())) << "build the cutscene target first";
  TempDir dir("cutscene-bad");
  struct Case {
    std::string what;
    // Breaks one thing in the first cutscene of an otherwise good recipe.
    std::function<void(nlohmann::json&)> edit;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"no visitor", [](nlohmann::json& c) { c.erase("visitor"); }, "missing \"visitor\""},
      {"unknown visitor", [](nlohmann::json& c) { c["visitor"] = "nobody"; }, "no sheet \"nobody\""},
      {"too long", [](nlohmann::json& c) { c["seconds"] = 30; }, "\"seconds\" must be 6 to 10"},
      {"odd size", [](nlohmann::json& c) { c["size"] = {321, 180}; }, "\"size\""},
      {"bad colour", [](nlohmann::json& c) { c["colors"]["sun"] = "yellow"; }, "colour \"yellow\""},
      {"missing colour", [](nlohmann::json& c) { c["colors"].erase("sun"); }, "missing colour \"sun\""},
      {"a week without songs", [](nlohmann::json& c) { c["week"] = 11; }, "\"week\""},
      {"a name leading out", [](nlohmann::json& c) { c["name"] = "../escape"; }, "the name must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a fresh copy, so the edits of earlier cases do not add up.
    nlohmann::json j = SmallRecipes();
    c.edit(j["cutscenes"][0]);
    const fs::path recipes = Write(dir.path, "bad.json", j.dump());
    GenRun r = Generate(recipes, dir.path / "out");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // From the "out" folder, the name "../escape" would land here, one level up.
    EXPECT_FALSE(fs::exists(dir.path / "escape.webm"));
  }
  // The text stops in the middle of the list, so parsing fails before there is a cutscene to name,
  // and the message must name the file instead.
  Write(dir.path, "notjson.json", "{\"cutscenes\": [");
  GenRun r = Generate(dir.path / "notjson.json", dir.path / "out");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("notjson.json"), std::string::npos) << r.output;
}

}  // namespace
