// The stock dialogues: the first song of weeks 1, 2 and 3 ships a dialogue the game reads, every
// speaker wearing a portrait of its song's folder, with a theme tune; and the generator that
// writes them stops on a broken recipe naming the file and the fault.
#include <nlohmann/json.hpp>

#include "core/dialogue_thing.h"
#include "engine/audio/audio_clip.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "stages_test_support.h"

using namespace stages_test;

namespace {

// Checks the built dialogue files directly, then drives the dialogue generator as a child process.
// The first test parses each song's dialogue, writes it back for comparison, and loads the
// portraits and theme tune it depends on. The second takes one good recipe, spoils a fresh copy
// per case, and passes it through Generate into a temporary folder. Generate hands back the exit
// code and the printed text, which is all the second test judges a run by, apart from a last look
// at what reached the disk.
fs::path Generator() { return fs::path(GLOAMREEL_BUILD_DIR) / "tools" / "dialogues" / "dialoguegen"; }

// The code stays -1 when the process cannot be started or does not exit normally, so it can't be
// mistaken for the exit code 1 the broken recipes expect.
struct GenRun {
  int code = -1;
  std::string output;
};
GenRun Generate(const fs::path& dialogues, const fs::path& out) {
  // The quotes keep paths with spaces whole in the shell. popen reads only standard output here,
  // so 2>&1 is needed for error messages to reach the output that is searched later.
  const std::string cmd = "'" + Generator().string() + "' --dialogues '" + dialogues.string() + "' --songs '" +
                          (fs::path(GLOAMREEL_SOURCE_DIR) / "assets" / "songs").string() + "' --out '" + out.string() +
                          "' 2>&1";
  GenRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // pclose gives a wait status, not an exit code, so it has to be unpacked: exit(1) becomes 1,
  // while death by a signal becomes -1.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(StockDialogues, TheFirstSongsOfThreeWeeksSpeakWithTheirOwnPortraitsAndTune) {
  for (const char* folder : {"porch-light", "paper-moons", "neon-gutter"}) {
    SCOPED_TRACE(folder);
    const fs::path dir = AssetDir() / "songs" / folder;
    const std::string text = engine::Files::ReadAllText((dir / "dialogue.json").string());
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    const Gloamreel::DialogueThing thing = Gloamreel::DialogueThing::FromJson(text);
    ASSERT_GE(thing.dialogues.size(), 5u);
    // Comparing the rewritten text with the file byte for byte also catches a different key order
    // or spacing, which a comparison of parsed values would let through.
    EXPECT_EQ(thing.ToJson(), text) << "written in the game's own form";
    bool left = false, right = false, shout = false;
    for (const Gloamreel::Dialogue& d : thing.dialogues) {
      const fs::path face = dir / "portraits" / (d.character + ".png");
      ASSERT_TRUE(fs::is_regular_file(face)) << face;
      auto t = engine::Texture::LoadFromFile(face.string());
      ASSERT_NE(t, nullptr) << face;
      EXPECT_EQ(t->width(), 380);
      // The three flags gather over the whole dialogue, so one line on each side and one with
      // altAnim are enough.
      left |= !d.isRight;
      right |= d.isRight;
      shout |= d.altAnim;
    }
    EXPECT_TRUE(left && right && shout) << "both sides speak, and someone shouts";
    const std::string theme = (dir / "dialogueTheme.ogg").string();
    auto clip = engine::AudioClip::DecodeOgg(engine::Files::ReadAllBytes(theme), theme);
    ASSERT_TRUE(clip && clip->isLoaded());
    EXPECT_GT(clip->length(), 10.0);
  }
}

TEST(StockDialogues, TheGeneratorStopsOnABrokenRecipeNamingTheFileAndTheFault) {
  ASSERT_TRUE(fs::exists(Generator())) << "build the dialoguegen target first";
  TempDir dir("dialogue-bad");
  const nlohmann::json good = nlohmann::json::parse(
      ReadFile(fs::path(GLOAMREEL_SOURCE_DIR) / "assets" / "dialogue" / "porch-light.json"));
  struct Case {
    std::string what, file;
    std::function<void(nlohmann::json&)> edit;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"a speaker without a portrait", "porch-light", [](nlohmann::json& j) { j["lines"][0]["character"] = "dad"; },
       "line 1: the speaker \"dad\" has no portrait"},
      {"the wrong song", "porch-light", [](nlohmann::json& j) { j["song"] = "Fence Talk"; }, "\"song\" is \"Fence Talk\""},
      {"no such song", "no-such-song", [](nlohmann::json&) {}, "there is no song recipe"},
      {"a typo", "porch-light", [](nlohmann::json& j) { j["lines"][2]["isright"] = true; }, "unknown key \"isright\""},
      {"a side that is not a flag", "porch-light", [](nlohmann::json& j) { j["lines"][1]["isRight"] = "yes"; },
       "\"isRight\" must be true or false"},
      {"nothing said", "porch-light", [](nlohmann::json& j) { j["lines"] = nlohmann::json::array(); }, "\"lines\" must list"},
      {"a portrait name leading out", "porch-light", [](nlohmann::json& j) { j["portraits"][0]["name"] = "../x"; },
       "plain \"name\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The generator is given a folder, so a recipe left from the previous case could be the one it
    // stops on.
    fs::remove_all(dir.path / "in");
    fs::create_directories(dir.path / "in");
    nlohmann::json j = good;
    c.edit(j);
    // The unnamed stream closes at the end of this statement, so the recipe is fully written
    // before the generator starts.
    std::ofstream(dir.path / "in" / (c.file + ".json")) << j.dump();
    const GenRun r = Generate(dir.path / "in", dir.path / "out");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.file + ".json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // The out folder is shared by all cases and not cleared between them, so one check here covers
  // every run.
  EXPECT_FALSE(fs::exists(dir.path / "out" / "porch-light" / "dialogue.json"));
  // The name "../x" joined to the out folder would resolve to this path.
  EXPECT_FALSE(fs::exists(dir.path / "x"));
}

}  // namespace
