// Saving a character from the character editor: "Save to folder" writes the record, the sheet
// (naming its copied image), the image and both icons, which the mod loader reads back and
// .NET's formatter reads too; icons picked, found in the character folder or made from the idle
// frame; a stale choice of character followed; the replace question; and the whole way round:
// a character made from a sheet with pivots, saved into a mod, singing as that mod's chart's
// opponent with each frame moved by its pivot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "core/global_data_sfutt.h"
#include "core/vantry_character.h"
#include "editors/animation_player.h"
#include "editors/editor_question.h"
#include "editors/level_editor_manager.h"
#include "editors/piviot_editor.h"
#include "editors/selectable_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "mods/mod_loader.h"
#include "mods/mod_scan.h"
#include "play/load_song.h"
#include "play/opponent_animations.h"
#include "play/stage_settings.h"
#include "tests/editors/editor_test_support.h"

namespace {

using namespace Gloamreel;
using editor_test::ReadFile;
using mod_test::Row;
namespace fs = std::filesystem;

class CharacterSave : public editor_test::EditorTest {
 protected:
  CharacterSave() {
    h.LoadScene(kCharacterEditorScene);
    h.Step();
  }
  LevelEditorManager& m() { return *LevelEditorManager::Instance; }
  PiviotEditor& pivots() { return *PiviotEditor::instance; }

  // Moth's folder: "moth.xml" naming "art/moth sheet.png" (a subfolder of the folder), two
  // frames of 8 x 8 per animation, in a 80 x 8 sheet.
  std::string MothFolder() {
    const std::string dir = Dir("work/Moth");
    std::vector<std::string> names;
    for (const char* a : {"idle", "left", "down", "up", "right"})
      for (int i = 0; i < 2; ++i) names.push_back(std::string("moth ") + a + "000" + std::to_string(i));
    mod_test::WriteText(dir + "/moth.xml", mod_test::SheetXml("art/moth sheet.png", Row(names, 8)));
    mod_test::WritePng(dir + "/art/moth sheet.png", 80, 8);
    return dir;
  }
  // Moth made in the editor: its sheet loaded, registered, pivots for both Sing Left frames.
  std::shared_ptr<VantryCharacter> MakeMoth() {
    m().LoadCustomSprite(MothFolder());
    m().LoadXmlFile("moth");
    m().SetThingName("Moth");
    m().ExportVantryCharacter();
    h.Step();
    EXPECT_FALSE(m().statusIsError()) << m().status();
    auto moth = GlobalDataSfutt::customCharacters.back();
    pivots().SetPivotMode(true);
    pivots().ChangeAnimation(1);
    m().selectedSelectableObject->transform().SetLocalPosition({0.5f, 0.25f, 0});
    pivots().AddPiviot();
    pivots().SavePiviot();
    pivots().SetPivotMode(false);
    return moth;
  }
  void Save(const std::string& folder) {
    Answer(folder);
    m().SaveVantryCharacter();
    Settle();
  }
};

TEST_F(CharacterSave, SaveToFolderWritesWhatTheModLoaderReadsBack) {
  auto moth = MakeMoth();
  const std::string mod = Dir("Mods/Mothmod");
  mod_test::WriteMeta(mod, "Moth Mod");
  const std::string out = Dir("Mods/Mothmod/Characters/Moth");
  Save(out);
  ASSERT_FALSE(m().statusIsError()) << m().status();
  EXPECT_EQ(asked.back().title, "Save Character To Folder");
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"character.dat", "character.xml", "moth sheet.png", "icon.png", "icon-ded.png"}));
  EXPECT_NE(ReadFile(out + "/character.xml").find("imagePath=\"moth sheet.png\""), std::string::npos);
  EXPECT_EQ(ReadFile(out + "/moth sheet.png"), ReadFile(h.dataDir() + "/work/Moth/art/moth sheet.png"));

  const LoadedMod loaded = ModLoader::Load(mod, VantryCharacter::Frames::Now);
  EXPECT_TRUE(loaded.skipped.empty()) << loaded.skipped[0].item << ": " << loaded.skipped[0].reason;
  ASSERT_EQ(loaded.mod.characters.size(), 1u);
  const VantryCharacter& back = *loaded.mod.characters[0];
  EXPECT_EQ(back.characterName, "Moth");
  EXPECT_EQ(back.xmlPath, moth->xmlPath);
  for (const char* a : VantryCharacter::kAnimationNames) {
    ASSERT_EQ(back.animations.at(a).size(), 2u) << a;
    EXPECT_EQ(back.animations.at(a)[1]->name(), moth->animations.at(a)[1]->name());
  }
  EXPECT_EQ(back.piviots, moth->piviots);
  ASSERT_EQ(back.piviots.size(), 1u);
  EXPECT_EQ(back.piviots[0].first, "Sing Left");
  // The icons were made from the top of the idle animation's first frame (columns 0 to 7 of
  // the sheet): a 4 x 4 square from its top edge, in its middle.
  ASSERT_TRUE(back.icons[0] && back.icons[1]);
  EXPECT_EQ(back.icons[0]->texture()->width(), 4);
  const auto& normal = back.icons[0]->texture()->pixels();
  const auto& losing = back.icons[1]->texture()->pixels();
  EXPECT_EQ(normal[0], 2) << "red is the sheet's column";
  EXPECT_EQ(normal[1], 0) << "green is the sheet's row";
  EXPECT_NE(normal, losing) << "the losing icon is darkened";
}

TEST_F(CharacterSave, IconsArePickedFoundInTheFolderOrMadeFromTheIdleFrame) {
  const std::string dir = MothFolder();
  mod_test::WritePng(dir + "/icon.png", 5, 5);  // the folder's own normal icon
  mod_test::WritePng(Dir("pics") + "/sad.png", 7, 7);
  m().LoadCustomSprite(dir);
  m().LoadXmlFile("moth");
  m().SetThingName("Moth");
  Answer(h.dataDir() + "/pics/sad.png");
  m().PickIcon(1);
  Settle();
  EXPECT_EQ(asked.back().title, "Select Losing Icon");
  EXPECT_EQ(m().iconFiles[1], h.dataDir() + "/pics/sad.png");
  m().ExportVantryCharacter();
  auto moth = GlobalDataSfutt::customCharacters.back();
  EXPECT_EQ(moth->icons[0]->texture()->width(), 5) << "the folder's icon.png";
  EXPECT_EQ(moth->icons[1]->texture()->width(), 7) << "the picked one";
  const std::string out = Dir("out");
  Save(out);
  EXPECT_EQ(ReadFile(out + "/icon.png"), ReadFile(dir + "/icon.png"));
  EXPECT_EQ(ReadFile(out + "/icon-ded.png"), ReadFile(h.dataDir() + "/pics/sad.png"));

  // A picked icon that is no picture: no character is added.
  mod_test::WriteText(h.dataDir() + "/pics/bad.png", "no");
  m().iconFiles[0] = h.dataDir() + "/pics/bad.png";
  const std::size_t before = GlobalDataSfutt::customCharacters.size();
  m().ExportVantryCharacter();
  EXPECT_EQ(GlobalDataSfutt::customCharacters.size(), before);
  EXPECT_TRUE(m().statusIsError());
}

TEST_F(CharacterSave, AStaleChoiceFollowsItsCharacterBeforeSaving) {
  auto moth = MakeMoth();
  ASSERT_EQ(m().animationPlayer->ChosenIndex(), 0);
  // The list changes under the editor (a mod rescan puts a character in front).
  auto other = std::make_shared<VantryCharacter>();
  other->characterName = "Other";
  GlobalDataSfutt::customCharacters.insert(GlobalDataSfutt::customCharacters.begin(), other);
  const std::string out = Dir("out");
  Save(out);
  ASSERT_FALSE(m().statusIsError()) << m().status();
  EXPECT_EQ(DecodeCharacterFile(engine::Files::ReadAllBytes(out + "/character.dat")).characterName, "Moth");
  EXPECT_EQ(m().animationPlayer->ChosenIndex(), 1);
  // The chosen character gone from the list: nothing is saved.
  GlobalDataSfutt::customCharacters.erase(GlobalDataSfutt::customCharacters.begin() + 1);
  const std::string none = Dir("none");
  Save(none);
  EXPECT_FALSE(fs::exists(none + "/character.dat")) << "never another character in its place";
  EXPECT_TRUE(m().statusIsError());
  EXPECT_EQ(m().charList->options[0].text, "(choose a character)");
  m().charList->SetValue(1);  // Other, chosen by the modder
  Save(none);
  EXPECT_EQ(DecodeCharacterFile(engine::Files::ReadAllBytes(none + "/character.dat")).characterName, "Other");
}

TEST_F(CharacterSave, AsksBeforeReplacingACharacterAndNamesWhatItCouldNotWrite) {
  MakeMoth();
  const std::string out = Dir("out");
  mod_test::WriteText(out + "/character.dat", "old");
  Save(out);
  EditorQuestion* q = m().question.Get();
  ASSERT_TRUE(q->asking());
  q->Answer(false);
  h.Step(2);
  EXPECT_EQ(ReadFile(out + "/character.dat"), "old");
  EXPECT_FALSE(fs::exists(out + "/icon.png"));

  // A character this editor did not make (a mod's): its record is saved, the rest is named.
  auto modChar = std::make_shared<VantryCharacter>();
  modChar->characterName = "Loaded";
  GlobalDataSfutt::customCharacters.push_back(modChar);
  m().animationPlayer->Choose(1);
  const std::string other = Dir("other");
  Save(other);
  EXPECT_TRUE(fs::exists(other + "/character.dat"));
  EXPECT_TRUE(m().statusIsError());
  EXPECT_NE(m().status().find("character.xml"), std::string::npos) << m().status();
  EXPECT_NE(m().status().find("icon.png"), std::string::npos);
  // A folder that cannot be written: the save fails and says so.
  mod_test::WriteText(h.dataDir() + "/a-file", "x");
  m().animationPlayer->Choose(0);
  EXPECT_FALSE(m().SaveCharacterTo(h.dataDir() + "/a-file/Moth"));
  EXPECT_EQ(m().status().rfind("Saving failed", 0), 0u) << m().status();
}

TEST_F(CharacterSave, ASavedCharacterSingsAsAModChartsOpponentMovedByItsPivots) {
  auto moth = MakeMoth();
  const std::string mod = Dir("Mods/Mothmod");
  mod_test::WriteMeta(mod, "Moth Mod");
  Save(Dir("Mods/Mothmod/Characters/Moth"));
  ASSERT_FALSE(m().statusIsError()) << m().status();
  // The opponent's notes: Sing Left at 600 ms, Sing Down at 850 ms.
  mod_test::WriteSong(mod, "Flutter", mod_test::Chart("Moth", 120), {"normal"}, 3);

  GlobalDataSfutt::customCharacters.clear();  // only what the mod loader reads back
  ModScan::Install(ModScan::Scan({h.dataDir() + "/Mods"}));
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 1u);
  GlobalDataSfutt::songNameToLoad = "Flutter";
  GlobalDataSfutt::songPath = GlobalDataSfutt::mods[0].modPath;
  LoadSong::keepStatistics = false;
  h.SetStep(0.005);
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 20000));
  opponentAnimations* enemy = StageSettings::instance->enemyAnimation.Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->isCustomChar);
  engine::SpriteRenderer* r = enemy->spriteRenderer.Get();
  std::vector<std::string> seen;
  engine::Vector2 leftPivot[2], downPivot;
  for (int i = 0; i < 500; ++i) {
    h.Step();
    if (!r->sprite) continue;
    const std::string name = r->sprite->name();
    if (seen.empty() || seen.back() != name) seen.push_back(name);
    if (name == "moth left0000") leftPivot[0] = r->sprite->pivot();
    if (name == "moth left0001") leftPivot[1] = r->sprite->pivot();
    if (name == "moth down0000") downPivot = r->sprite->pivot();
  }
  auto sang = [&](const char* f) { return std::find(seen.begin(), seen.end(), f) != seen.end(); };
  EXPECT_TRUE(sang("moth left0000") && sang("moth left0001")) << "it sings its Sing Left";
  EXPECT_TRUE(sang("moth down0000"));
  EXPECT_TRUE(sang("moth idle0000")) << "and goes back to idle";
  // Frame 0 of Sing Left is drawn 0.5 right and 0.25 up of where it stands (an 8 x 8 frame at
  // 100 pixels per unit: its pivot moves by -6.25 and -3.125 frame widths); frame 1 has no
  // recorded pivot, and neither has Sing Down: both stay at the middle of their bottom edge.
  EXPECT_FLOAT_EQ(leftPivot[0].x, 0.5f - 6.25f);
  EXPECT_FLOAT_EQ(leftPivot[0].y, -3.125f);
  EXPECT_EQ(leftPivot[1], (engine::Vector2{0.5f, 0.f}));
  EXPECT_EQ(downPivot, (engine::Vector2{0.5f, 0.f}));
}

// .NET's own formatter reads the character.dat the editor saves (Interop.cs, compiled with
// mono's C# compiler at test time, as the record's interchange tests do).
TEST_F(CharacterSave, DotNetReadsTheSavedRecord) {
  if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "mono's mcs and mono are not installed (Debian packages mono-mcs, mono-runtime)";
  MakeMoth();
  const std::string out = Dir("out");
  Save(out);
  // The program's assembly is the game's code module the records name.
  const std::string exe = Dir("interop") + "/Assembly-CSharp.exe";
  const std::string build = "mcs -nologo -out:'" + exe + "' '" + std::string(GLOAMREEL_FIXTURES) + "/nrbf/Interop.cs' 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0);
  FILE* p = popen(("mono '" + exe + "' character-read '" + out + "/character.dat' 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string dump;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) dump.append(buf, n);
  ASSERT_EQ(pclose(p), 0) << dump;
  // Interop.cs dumps one line per field and key, floats as their bit patterns.
  const ExportableVantryCharacter c = DecodeCharacterFile(engine::Files::ReadAllBytes(out + "/character.dat"));
  std::ostringstream want;
  want << "characterName=Moth\nxmlPath=" << c.xmlPath << "\nanimations=5\n";
  for (const auto& [key, frames] : c.animations) {
    want << "  " << key << ":";
    for (const auto& f : frames) want << " " << f;
    want << "\n";
  }
  want << "piviots=1\n  Sing Left:";
  for (const auto& pt : c.piviots[0].second) {
    std::uint32_t bx, by;
    std::memcpy(&bx, &pt.x, 4);
    std::memcpy(&by, &pt.y, 4);
    char text[32];
    std::snprintf(text, sizeof text, " %08x,%08x", bx, by);
    want << text;
  }
  want << "\n";
  EXPECT_EQ(dump, want.str());
}

}  // namespace
