// One mod folder read into its record: the layout, subfolders in byte-wise order, each
// song's files, and what happens to everything broken inside a mod: it is left out with an
// error naming the mod and the file, and the rest of the mod still loads. Characters whose
// record .NET's BinaryFormatter wrote load too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/testing/harness.h"
#include "mod_fixture.h"
#include "mods/mod_loader.h"
#include "scenes/game_statics.h"

namespace {

using namespace Gloamreel;
namespace fs = std::filesystem;

// Fixture for the loader tests. Each case writes a mod folder under the harness's data directory,
// loads it, and checks the record, the list of left-out items and the log.
class ModFolder : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the harness already exists when the game's statics
  // are reset, and no state from an earlier test reaches this one.
  ModFolder() { GameStatics::ResetAll(); }
  // The body runs before h is destroyed, so the statics are cleared while the harness is still
  // alive.
  ~ModFolder() override { GameStatics::ResetAll(); }
  // Only composes the path and creates nothing; the fixture's writers make the folders. The
  // default "Mine" is the name that the folder, catalogue and log checks expect.
  std::string Mod(const std::string& name = "Mine") const { return h.dataDir() + "/Mods/" + name; }
  // The reasons the loader left `item` out with.
  static std::vector<std::string> Reasons(const LoadedMod& m, const std::string& item) {
    // Items match by their whole name, and reasons keep the order they were reported in, so a test
    // may index them. An item that was not reported gives an empty list.
    std::vector<std::string> out;
    for (const ModProblem& p : m.skipped)
      if (p.item == item) out.push_back(p.reason);
    return out;
  }
  // A fragment is enough, so the rest of the wording may change. An empty list gives false, which
  // makes a check fail when the item was never reported.
  static bool Mentions(const std::vector<std::string>& reasons, const std::string& fragment) {
    for (const std::string& r : reasons)
      if (r.find(fragment) != std::string::npos) return true;
    return false;
  }
  // Supplies the temporary data directory the mods are written into and the log that the tests
  // search.
  engine::testing::Harness h;
};

// None of the Characters, Weeks, Songs and Stages folders exists here: a missing folder has to
// read as an empty list and not as an error.
TEST_F(ModFolder, AModWithOnlyItsDescriptionHasFourEmptyLists) {
  mod_test::WriteMeta(Mod(), "Just Meta", "Nothing else.");
  // The type is qualified because inside the fixture the plain name Mod finds the member function
  // above.
  const Gloamreel::Mod m = ModLoader::LoadMod(Mod());
  EXPECT_EQ(m.data.title, "Just Meta");
  EXPECT_EQ(m.data.description, "Nothing else.");
  EXPECT_EQ(m.modPath, Mod());
  EXPECT_FALSE(m.modIcon);
  EXPECT_TRUE(m.characters.empty());
  EXPECT_TRUE(m.weeks.empty());
  EXPECT_TRUE(m.songNames.empty());
  EXPECT_TRUE(m.stages.empty());
  EXPECT_EQ(m.FolderName(), "Mine");
}

TEST_F(ModFolder, EverythingIsReadInByteWiseOrderOfItsFolders) {
  const std::string m = Mod();
  mod_test::WriteMeta(m, "Full");
  mod_test::WritePng(m + "/icon.png", 12, 10);
  // Written in neither the expected order nor its reverse, so the sorted result cannot come from
  // the order of creation.
  for (const char* c : {"b", "Zed", "a"}) mod_test::WriteSimpleCharacter(m + "/Characters/" + c, c);
  mod_test::WriteText(m + "/Characters/loose.txt", "files beside the folders are ignored");
  const std::string chart = mod_test::Chart("a");
  // Has only the normal chart and no voices, to show what the catalogue holds for absent files;
  // "Song A" below is the complete case.
  mod_test::WriteSong(m, "song b", chart, {"normal"});
  mod_test::WriteSong(m, "Song A", chart, {"easy", "normal", "hard"}, 3, /*voices=*/true);
  mod_test::WriteWeek(m, "w2", "Second\nsong b\n");
  // Covers carriage returns, a last line without a line end, and a song listed twice. Folder w1 is
  // written after w2 but must still come first.
  mod_test::WriteWeek(m, "w1", "First\r\nSong A\r\nsong b\r\nSong A");
  Level stage;
  // This name and the path below are deliberately wrong: the loader must replace both with values
  // taken from the stage's folder.
  stage.levelName = "whatever the file says";
  stage.stagePath = "/somewhere/else";
  mod_test::WriteStage(m, "Plaza", stage);
  mod_test::WriteText(m + "/Songs/song b/stage.txt", "Plaza\nanything after the first line\n");

  const LoadedMod loaded = ModLoader::Load(m);
  const Gloamreel::Mod& mod = loaded.mod;
  // The message is evaluated only when the check fails, and then the list has a first entry to
  // show.
  EXPECT_TRUE(loaded.skipped.empty()) << loaded.skipped[0].item << ": " << loaded.skipped[0].reason;
  ASSERT_TRUE(mod.modIcon);
  EXPECT_EQ(mod.modIcon->pivot(), (engine::Vector2{0, 0}));
  std::vector<std::string> names;
  for (const auto& c : mod.characters) names.push_back(c->characterName);
  // Byte-wise order puts capitals first: "Z" is 0x5A and "a" is 0x61. An alphabetical order
  // ignoring case would give a, b, Zed.
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "a", "b"}));
  EXPECT_EQ(mod.songNames, (std::vector<std::string>{"Song A", "song b"}));
  ASSERT_EQ(mod.weeks.size(), 2u);
  EXPECT_EQ(mod.weeks[0].weekName, "First");
  // The repeated song stays in the week twice and in its place, and no carriage return is left on
  // the names.
  EXPECT_EQ(mod.weeks[0].tracks, (std::vector<std::string>{"Song A", "song b", "Song A"}));
  EXPECT_EQ(mod.weeks[1].weekName, "Second");
  ASSERT_TRUE(mod.weeks[0].weekIcon);
  ASSERT_EQ(mod.stages.size(), 1u);
  EXPECT_EQ(mod.stages[0].levelName, "Plaza") << "a stage is named after its folder";
  EXPECT_EQ(mod.stages[0].stagePath, m + "/Stages/Plaza");

  // The songs as the catalogue will hold them.
  ASSERT_EQ(loaded.songs.size(), 2u);
  const CatalogueRow& a = loaded.songs[0];
  EXPECT_EQ(a.title, "Song A");
  EXPECT_EQ(a.mod, "Mine");
  EXPECT_EQ(a.modPath, m);
  EXPECT_EQ(a.files.folder, m + "/Songs/Song A");
  EXPECT_EQ(a.files.charts[0], m + "/Songs/Song A/easy.json");
  EXPECT_EQ(a.files.inst, m + "/Songs/Song A/Inst.ogg");
  EXPECT_EQ(a.files.voices, m + "/Songs/Song A/Voices.ogg");
  // This song has no stage.txt, which shows as an empty path.
  EXPECT_EQ(a.files.stage, "");
  const CatalogueRow& b = loaded.songs[1];
  EXPECT_EQ(b.files.charts[0], m + "/Songs/song b/normal.json") << "a missing difficulty plays the normal chart";
  EXPECT_EQ(b.files.charts[2], m + "/Songs/song b/normal.json");
  EXPECT_EQ(b.files.voices, "");
  // The first line of stage.txt, "Plaza", has become the full path of that stage's folder.
  EXPECT_EQ(b.files.stage, m + "/Stages/Plaza");
  ASSERT_EQ(loaded.weeks.size(), 2u);
  EXPECT_EQ(loaded.weeks[0].folder, "w1");
  EXPECT_EQ(loaded.weeks[0].mod, "Mine");
  // A mod's week carries -1 here and is told apart by its mod and folder names.
  EXPECT_EQ(loaded.weeks[0].stage, -1);
}

// The description is the exception to leaving out broken parts: without it the load throws, even
// though the mod also holds a complete character.
TEST_F(ModFolder, ABrokenDescriptionFailsTheWholeModNamingTheFile) {
  mod_test::WriteText(Mod() + "/meta.json", "{\"title\": \"unterminated");
  mod_test::WriteSimpleCharacter(Mod() + "/Characters/fine", "fine");
  try {
    ModLoader::Load(Mod());
    // Reached only when Load returns normally, so a load that does not throw fails the test.
    ADD_FAILURE() << "a broken meta.json was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(Mod() + "/meta.json"), std::string::npos) << e.what();
  }
}

// Most items are first written whole and then damaged in one way, so each reason found can be tied
// to a single cause.
TEST_F(ModFolder, EachBrokenItemIsLeftOutWithTheModAndFileNamedAndTheRestLoads) {
  const std::string m = Mod();
  mod_test::WriteMeta(m, "Mixed");
  mod_test::WriteSimpleCharacter(m + "/Characters/good", "good");
  mod_test::WriteSimpleCharacter(m + "/Characters/nodat", "nodat");
  fs::remove(m + "/Characters/nodat/character.dat");
  mod_test::WriteSimpleCharacter(m + "/Characters/baddat", "baddat");
  mod_test::WriteText(m + "/Characters/baddat/character.dat", "not a record");
  mod_test::WriteSimpleCharacter(m + "/Characters/escape", "escape");
  // From Characters/escape, four steps up pass Characters, Mine and Mods and end in the data
  // directory, so the picture would be outside the mod.
  mod_test::WriteText(m + "/Characters/escape/character.xml",
                      mod_test::SheetXml("../../../../secret.png", mod_test::Row({"escape idle0000"})));

  mod_test::WriteSong(m, "Fine", mod_test::Chart("good"), {"normal"});
  // Has a hard chart and an instrumental but no normal.json. The normal chart is required because
  // it stands in for missing difficulties.
  mod_test::WriteSong(m, "NoChart", mod_test::Chart("good"), {"hard"});
  // Writes the chart alone, so the folder has no Inst.ogg.
  mod_test::WriteText(m + "/Songs/NoInst/normal.json", mod_test::Chart("good"));
  mod_test::WriteSong(m, "FarStage", mod_test::Chart("good"), {"normal"});
  mod_test::WriteText(m + "/Songs/FarStage/stage.txt", "../../elsewhere\n");
  mod_test::WriteSong(m, "NestedStage", mod_test::Chart("good"), {"normal"});
  // Plaza is a real stage of this mod, but the line must be a bare folder name, so a path to it is
  // refused as well.
  mod_test::WriteText(m + "/Songs/NestedStage/stage.txt", "Stages/Plaza");
  mod_test::WriteSong(m, "NoSuchStage", mod_test::Chart("good"), {"normal"});
  mod_test::WriteText(m + "/Songs/NoSuchStage/stage.txt", "Nowhere");

  mod_test::WriteWeek(m, "good", "Good\nFine");
  mod_test::WriteWeek(m, "empty", "");
  mod_test::WriteWeek(m, "noimg", "No picture\nFine");
  fs::remove(m + "/Weeks/noimg/img.png");
  // The file serves only to make the folder exist without a weekData.txt.
  mod_test::WriteText(m + "/Weeks/nofile/img.txt", "");
  // Seen from Weeks/climb this path leads to the existing song Fine, so the refusal concerns the
  // form of the entry and not a missing song.
  mod_test::WriteWeek(m, "climb", "Climb\n../../Songs/Fine");
  mod_test::WriteWeek(m, "missing", "Missing\nNot A Song");
  mod_test::WriteWeek(m, "nosongs", "Name only");

  Level plaza;
  // Objects 1 and 6 are good. Object 2 climbs out of the folder, 3 is animated but has no
  // nosheet.xml, 4 has no picture, and 5 names a file in a subfolder.
  plaza.levelObjects = std::vector<ExportableLevelObject>{
      {{}, {1, 1}, 0, 0, false, "here.png"},     {{}, {1, 1}, 0, 0, false, "../../../outside.png"},
      {{}, {1, 1}, 0, 0, true, "nosheet.png"},   {{}, {1, 1}, 0, 0, false, "gone.png"},
      {{}, {1, 1}, 0, 0, false, "sub/deep.png"}, {{}, {1, 1}, 1, 0, false, "here.png"}};
  mod_test::WriteStage(m, "Plaza", plaza);
  mod_test::WritePng(m + "/Stages/Plaza/here.png", 4, 4);
  mod_test::WritePng(m + "/Stages/Plaza/nosheet.png", 4, 4);
  // The picture does exist, so object 5 can only be refused for naming a subfolder.
  mod_test::WritePng(m + "/Stages/Plaza/sub/deep.png", 4, 4);
  mod_test::WriteText(m + "/Stages/Broken/stage.json", "{not json");
  fs::create_directories(m + "/Stages/Empty");

  const LoadedMod loaded = ModLoader::Load(m);
  const Gloamreel::Mod& mod = loaded.mod;
  ASSERT_EQ(mod.characters.size(), 1u);
  EXPECT_EQ(mod.characters[0]->characterName, "good");
  EXPECT_TRUE(Mentions(Reasons(loaded, "Characters/nodat"), "character.dat\" is missing"));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "File not found"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Characters/baddat"), "cannot be read"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Characters/escape"), "lies outside"));

  // The three songs with an unusable stage.txt are still here: only their stage is dropped, while
  // NoChart and NoInst are gone altogether.
  EXPECT_EQ(mod.songNames, (std::vector<std::string>{"FarStage", "Fine", "NestedStage", "NoSuchStage"}));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Songs/NoChart"), "normal.json\" is missing"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Songs/NoInst"), "no instrumental"));
  // A stage.txt naming no stage of the mod: refused or missing, the song plays on stock stage 0.
  EXPECT_TRUE(Mentions(Reasons(loaded, "Songs/FarStage/stage.txt"), "plain file name"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Songs/NestedStage/stage.txt"), "plain file name"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Songs/NoSuchStage/stage.txt"), "does not have"));
  for (const CatalogueRow& row : loaded.songs) EXPECT_EQ(row.files.stage, "") << row.title;

  ASSERT_EQ(mod.weeks.size(), 1u);
  EXPECT_EQ(mod.weeks[0].weekName, "Good");
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/empty"), "weekData.txt is empty"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/noimg"), "img.png\" is missing"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/nofile"), "weekData.txt\" is missing"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/climb"), "line 2 of weekData.txt"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/missing"), "\"Not A Song\", which this mod does not have"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Weeks/nosongs"), "names no songs"));

  ASSERT_EQ(mod.stages.size(), 1u);
  ASSERT_TRUE(mod.stages[0].levelObjects);
  ASSERT_EQ(mod.stages[0].levelObjects->size(), 2u) << "the two objects whose files are there";
  // Both kept objects use here.png, so the layer is what shows that the second one is object 6 of
  // the file.
  EXPECT_EQ((*mod.stages[0].levelObjects)[1].layer, 1);
  // Problems with single objects are filed under the stage's file, whereas a stage left out whole
  // is filed under its folder.
  const auto objectReasons = Reasons(loaded, "Stages/Plaza/stage.json");
  ASSERT_EQ(objectReasons.size(), 4u);
  // Objects are counted from 1 in the messages, so "object 2" is index 1 of the list above.
  EXPECT_NE(objectReasons[0].find("object 2: \"../../../outside.png\""), std::string::npos) << objectReasons[0];
  EXPECT_NE(objectReasons[1].find("object 3: "), std::string::npos);
  EXPECT_NE(objectReasons[1].find("nosheet.xml"), std::string::npos) << objectReasons[1];
  EXPECT_NE(objectReasons[2].find("gone.png\" is missing"), std::string::npos);
  EXPECT_NE(objectReasons[3].find("plain file name"), std::string::npos);
  EXPECT_TRUE(Mentions(Reasons(loaded, "Stages/Broken"), "parse error"));
  EXPECT_TRUE(Mentions(Reasons(loaded, "Stages/Empty"), "stage.json\" is missing"));

  // Every left-out item is in the log, naming the mod folder.
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Mod \"Mine\": Characters/nodat is left out: "));
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "Mod \"Mine\": Weeks/climb is left out: "));
}

TEST_F(ModFolder, ACharacterRecordWrittenByDotNetLoads) {
  // tests/fixtures/nrbf/character_dotnet.dat was written by .NET's BinaryFormatter (Interop.cs).
  const std::string c = Mod() + "/Characters/lamp";
  mod_test::WriteMeta(Mod(), "Dotnet");
  fs::create_directories(c);
  // copy_file does not create folders, so the character's folder has to be made first.
  fs::copy_file(std::string(GLOAMREEL_FIXTURES) + "/nrbf/character_dotnet.dat", c + "/character.dat");
  // The escaped bytes are one non-ASCII character in UTF-8, so the sheet also covers names beyond
  // ASCII.
  const std::vector<std::string> frames = {"lamp idle0000", "lamp idle0001", "lamp idle0002", "lamp idle0003",
                                           "lamp idle0004", "lamp \xE2\x9C\xA6 spark0000", "lamp left0000",
                                           "lamp left0001", "lamp down0000", "lamp up0000"};
  mod_test::WriteText(c + "/character.xml", mod_test::SheetXml("sheet.png", mod_test::Row(frames)));
  // Ten frames of 4 pixels side by side need a width of 40.
  mod_test::WritePng(c + "/sheet.png", 40, 4);
  mod_test::WritePng(c + "/icon.png", 4, 4);
  mod_test::WritePng(c + "/icon-ded.png", 4, 4);

  // Frames::Now is passed because the checks below count the frames of each animation.
  LoadedMod loaded = ModLoader::Load(Mod(), VantryCharacter::Frames::Now);
  ASSERT_EQ(loaded.mod.characters.size(), 1u) << (loaded.skipped.empty() ? "" : loaded.skipped[0].reason);
  VantryCharacter& lamp = *loaded.mod.characters[0];
  // The name comes from the record and not from the folder, which is called "lamp".
  EXPECT_EQ(lamp.characterName, "Lamplighter");
  EXPECT_EQ(lamp.animations["idle"].size(), 6u);
  EXPECT_EQ(lamp.animations["Sing Left"].size(), 2u);
  EXPECT_EQ(lamp.animations["Sing Up"].size(), 2u) << "listed twice, shown twice";
  EXPECT_TRUE(lamp.animations["Sing Right"].empty());
  ASSERT_EQ(lamp.piviots.size(), 5u);
  // Six entries, as many as the idle animation has frames.
  EXPECT_EQ(lamp.piviots[0].second.size(), 6u);
}

// The same with a record .NET writes now, under Mono (skipped where Mono is not installed).
TEST_F(ModFolder, ACharacterRecordMonoWritesNowLoads) {
  if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "mono's mcs and mono are not installed (Debian mono-mcs, mono-runtime)";
  const std::string work = h.dataDir() + "/mono";
  fs::create_directories(work);
  // BinaryFormatter stores the assembly's name with the classes it writes, and mcs takes that name
  // from the output file, so the record names Assembly-CSharp.
  const std::string exe = work + "/Assembly-CSharp.exe";
  // The paths are in single quotes so that the shell keeps one with spaces in one piece.
  ASSERT_EQ(std::system(("mcs -nologo -out:'" + exe + "' '" + std::string(GLOAMREEL_FIXTURES) +
                         "/nrbf/Interop.cs' >/dev/null 2>&1").c_str()),
            0);
  const std::string c = Mod() + "/Characters/lamp";
  fs::create_directories(c);
  ASSERT_EQ(std::system(("mono '" + exe + "' character-write '" + c + "/character.dat' >/dev/null 2>&1").c_str()), 0);
  mod_test::WriteMeta(Mod(), "Mono");
  mod_test::WriteText(c + "/character.xml",
                      mod_test::SheetXml("sheet.png", mod_test::Row({"lamp idle0003", "lamp up0000", "other0000"})));
  mod_test::WritePng(c + "/sheet.png", 12, 4);
  mod_test::WritePng(c + "/icon.png", 4, 4);
  mod_test::WritePng(c + "/icon-ded.png", 4, 4);
  LoadedMod loaded = ModLoader::Load(Mod(), VantryCharacter::Frames::Now);
  ASSERT_EQ(loaded.mod.characters.size(), 1u) << (loaded.skipped.empty() ? "" : loaded.skipped[0].reason);
  // The sheet has just one idle frame, "lamp idle0003": frames the sheet lacks are passed over and
  // the character still loads.
  EXPECT_EQ(loaded.mod.characters[0]->animations["idle"].size(), 1u);
  // The sheet holds "lamp up0000" once, yet the animation has two entries, so a repeated name is
  // kept.
  EXPECT_EQ(loaded.mod.characters[0]->animations["Sing Up"].size(), 2u);
}

}  // namespace
