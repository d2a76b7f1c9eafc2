// The example mod the content build makes into the built-in mods root: every part of it loads
// with nothing left out, its character record is the game's record format, and the modder's
// command line lists it beside a broken mod and plays its song by title.
#include <gtest/gtest.h>

#include "core/exportable_vantry_character.h"
#include "engine/io/files.h"
#include "mods/mod_loader.h"
#include "stages_test_support.h"
#include "tests/mods/mod_fixture.h"

namespace stages_test {
namespace {

using namespace Gloamreel;

// Follows the built NightMarket mod from its files to actual play. The first test loads it through
// ModLoader and checks the resulting characters, week, songs and stage, then decodes the character
// record on its own. The second has a Mono program read the same record. The third starts the game
// binary in a temporary data folder holding two more mods, reads the JSON it prints, and looks at
// the files a played song leaves behind. Each test skips itself when the mod has not been built.
fs::path ExampleMod() { return AssetDir() / "mods" / "NightMarket"; }
bool Made() { return fs::is_regular_file(ExampleMod() / "meta.json"); }

TEST(ExampleMod, LoadsWholeWithEveryKindOfContent) {
  if (!Made()) GTEST_SKIP() << "the content has not been built";
  engine::testing::Harness h;
  const LoadedMod loaded = ModLoader::Load(ExampleMod().string(), VantryCharacter::Frames::Now);
  // Each skipped item becomes its own non-fatal failure, so one run shows the whole list with
  // reasons instead of stopping at the first.
  for (const ModProblem& p : loaded.skipped) ADD_FAILURE() << p.item << ": " << p.reason;
  const Mod& mod = loaded.mod;
  EXPECT_EQ(mod.data.title, "Night Market");
  ASSERT_TRUE(mod.modIcon);
  ASSERT_EQ(mod.characters.size(), 1u);
  const VantryCharacter& moth = *mod.characters[0];
  EXPECT_EQ(moth.characterName, "moth");
  for (const char* a : VantryCharacter::kAnimationNames) {
    // This has to stop the test on a missing name, because at() below would throw. The size check
    // likewise protects the frame indexes that follow.
    ASSERT_TRUE(moth.animations.count(a)) << a;
    const auto& frames = moth.animations.at(a);
    ASSERT_GE(frames.size(), 8u) << a;
    // Each frame is listed twice: the moth moves at half the frame player's 40 frames a second.
    EXPECT_EQ(frames[0], frames[1]) << a;
    // Indexes 0 and 1 hold the same picture and index 2 starts the next one, so equality here
    // would mean the animation does not move.
    EXPECT_NE(frames[1], frames[2]) << a;
  }
  EXPECT_TRUE(moth.icons[0] && moth.icons[1]);
  ASSERT_EQ(mod.weeks.size(), 1u);
  EXPECT_EQ(mod.weeks[0].weekName, "Lantern Row");
  EXPECT_EQ(mod.weeks[0].tracks, (std::vector<std::string>{"Lantern Walk", "Moth Lullaby"}));
  EXPECT_EQ(mod.songNames, (std::vector<std::string>{"Lantern Walk", "Moth Lullaby"}));
  ASSERT_EQ(mod.stages.size(), 1u);
  ASSERT_TRUE(mod.stages[0].levelObjects);
  ASSERT_EQ(mod.stages[0].levelObjects->size(), 3u);
  EXPECT_TRUE((*mod.stages[0].levelObjects)[1].hasAnimation);
  ASSERT_EQ(loaded.songs.size(), 2u);
  for (const CatalogueRow& song : loaded.songs) {
    // The charts list holds full paths, so each name is joined to the song's folder before the
    // search, as in folder + "/easy.json".
    for (const char* d : {"easy.json", "normal.json", "hard.json"})
      EXPECT_TRUE(std::find(song.files.charts.begin(), song.files.charts.end(), song.files.folder + "/" + d) !=
                  song.files.charts.end())
          << song.title << " has its own " << d;
    EXPECT_EQ(song.files.inst, song.files.folder + "/Inst.ogg");
    EXPECT_EQ(song.files.voices, song.files.folder + "/Voices.ogg");
  }
  EXPECT_EQ(loaded.songs[0].files.stage, (ExampleMod() / "Stages" / "market").string());
  EXPECT_EQ(loaded.songs[1].files.stage, "") << "the week's second song plays on stock stage 0";
  // The record as the game's own format reads it.
  const auto bytes = engine::Files::ReadAllBytes((ExampleMod() / "Characters/moth/character.dat").string());
  // Decoding the bytes directly checks the record itself, apart from whatever the loader builds
  // out of it. Five animations must come with five pivots.
  const ExportableVantryCharacter record = DecodeCharacterFile(bytes);
  EXPECT_EQ(record.characterName, "moth");
  EXPECT_EQ(record.animations.size(), 5u);
  EXPECT_EQ(record.piviots.size(), 5u);
}

// .NET's own formatter reads the record modgen wrote (skipped where Mono is not installed).
TEST(ExampleMod, ItsCharacterRecordReadsInDotNet) {
  if (!Made()) GTEST_SKIP() << "the content has not been built";
  // The shell returns 0 only if both commands are found; either one missing skips the test rather
  // than failing it.
  if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "mono's mcs and mono are not installed (Debian mono-mcs, mono-runtime)";
  TempDir dir("example-mod-mono");
  // mcs names the assembly after its output file, and serialized .NET records can name the
  // assembly of their classes, so changing this file name could stop the record's classes from
  // being found.
  const std::string exe = (dir.path / "Assembly-CSharp.exe").string();
  ASSERT_EQ(std::system(("mcs -nologo -out:'" + exe + "' '" + std::string(GLOAMREEL_FIXTURES) +
                         "/nrbf/Interop.cs' >/dev/null 2>&1").c_str()),
            0);
  FILE* p = popen(("mono '" + exe + "' character-read '" + (ExampleMod() / "Characters/moth/character.dat").string() +
                   "' 2>&1").c_str(),
                  "r");
  ASSERT_TRUE(p);
  std::string out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // A raw status of 0 means a normal exit with code 0, so no unpacking is needed. The program's
  // output is attached to explain a failure.
  ASSERT_EQ(pclose(p), 0) << out;
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // "starts with" test.
  EXPECT_EQ(out.rfind("characterName=moth\n", 0), 0u) << out;
  EXPECT_NE(out.find("animations=5"), std::string::npos) << out;
  // Frame 0000 appearing twice before 0001 shows that the doubled frames are stored in the record
  // itself.
  EXPECT_NE(out.find("  Sing Right: Moth Sing Right0000 Moth Sing Right0000 Moth Sing Right0001"), std::string::npos) << out;
}

TEST(ExampleMod, TheCommandLineListsItBesideABrokenModAndPlaysItsSong) {
  if (!Made()) GTEST_SKIP() << "the content has not been built";
  TempDir dir("example-mod");
  const fs::path data = dir.path / "data";
  // The JSON breaks off after the key, so this mod's meta.json cannot be parsed.
  mod_test::WriteText((data / "Mods/Spoilt/meta.json").string(), "{\"title\": ");
  mod_test::WriteMeta((data / "Mods/Second").string(), "Second", "A mod beside the example.");
  // A command prefix ending in a space, to which each run adds its arguments. Changing into the
  // temporary folder first keeps files written to relative paths out of the caller's folder.
  const std::string run = "cd '" + dir.path.string() + "' && GLOAMREEL_ASSET_DIR='" + AssetDir().string() + "' '" +
                          GLOAMREEL_BUILD_DIR + "/gloamreel' ";
  auto shell = [](const std::string& cmd) {
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  };
  // Standard error is dropped so that only the listing remains; a stray line that is not JSON
  // would make the parse below throw.
  const RunResult list = shell(run + "mods --data-dir '" + data.string() + "' 2>/dev/null");
  ASSERT_EQ(list.code, 0) << "broken mods are reported, not fatal";
  std::vector<nlohmann::json> lines;
  std::istringstream in(list.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u) << list.out;
  // Both sides go through parse and dump, which sorts keys and evens out spacing, so only the
  // values matter and a mismatch prints as readable text.
  EXPECT_EQ(lines[0].dump(), nlohmann::json::parse(R"({"root":")" + (AssetDir() / "mods").string() +
                                                   R"(","folder":"NightMarket","title":"Night Market","loaded":true,)"
                                                   R"("characters":1,"weeks":1,"songs":2,"stages":1,"skipped":[]})")
                                 .dump());
  // The order is part of the check: the built-in root's mod comes first, then those of the data
  // folder, "Second" before "Spoilt".
  EXPECT_EQ(lines[1]["folder"], "Second");
  EXPECT_EQ(lines[1]["root"], (data / "Mods").string());
  EXPECT_EQ(lines[1]["loaded"], true);
  EXPECT_EQ(lines[2]["folder"], "Spoilt");
  EXPECT_EQ(lines[2]["loaded"], false);
  // The title is null rather than empty, since no title could be read from the broken file.
  EXPECT_EQ(lines[2]["title"], nullptr);
  EXPECT_EQ(lines[2]["songs"], 0);
  ASSERT_EQ(lines[2]["skipped"].size(), 1u);
  EXPECT_EQ(lines[2]["skipped"][0]["item"], "meta.json");
  EXPECT_NE(lines[2]["skipped"][0]["reason"].get<std::string>().find("Spoilt/meta.json"), std::string::npos);

  // The title is typed in lower case on purpose of matching "Lantern Walk" regardless of case; the
  // statistics further down are still saved under the title's own spelling.
  const RunResult play =
      shell(run + "--headless --data-dir '" + data.string() + "' --autoplay 'lantern walk' --difficulty easy 2>/dev/null");
  ASSERT_EQ(play.code, 0) << play.out;
  const nlohmann::json stats = nlohmann::json::parse(play.out);
  EXPECT_GT(stats["hitNotes"].get<int>(), 0);
  EXPECT_EQ(stats["missedHits"], 0) << "the bot plays";
  EXPECT_TRUE(fs::is_regular_file(data / "songdata/Lantern Walk/stats.dat")) << "saved as any song's";
  // The log line shows that the mod's character was reached during play, which the statistics
  // alone would not tell.
  EXPECT_NE(ReadFile(data / "log.txt").find("Checking for and applying moth"), std::string::npos);
}

}  // namespace
}  // namespace stages_test
