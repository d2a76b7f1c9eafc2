// What the stage editor's export writes: "stage.json" in the record's key order with the
// pictures and sheets it names copied beside it (renamed where two share a name), objects
// without a picture left out with a warning, the question before a stage file is replaced, a
// failed write shown; and the whole way round: a stage made in the editor, exported into a
// mod, built by the mod loader for that mod's song with its sheet bopping on the beat.
#include <gtest/gtest.h>

#include <set>

#include "core/songdata.h"
#include "editors/editor_question.h"
#include "editors/level_creator_manager.h"
#include "editors/level_object.h"
#include "editors/stage_export.h"
#include "engine/render/sprite_renderer.h"
#include "mods/mod_scan.h"
#include "mods/runtime_level_object.h"
#include "mods/stage_loader.h"
#include "play/load_song.h"
#include "tests/editors/editor_test_support.h"

namespace {

using namespace Gloamreel;
using editor_test::ReadFile;
namespace fs = std::filesystem;
using mod_test::Row;

class StageExportTest : public editor_test::EditorTest {
 protected:
  StageExportTest() {
    h.LoadScene(kStageEditorScene);
    h.Step();
    m().exportPath->SetText("stage");
  }
  LevelCreatorManager& m() { return *LevelCreatorManager::Instance; }

  LevelObject* NewObject(engine::Vector3 at, engine::Vector3 scale = {1, 1, 1}, int layer = 0) {
    m().AddNewObject();
    h.Step();
    LevelObject* o = m().selectedSelectableObject.Get();
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->spriteRenderer->sortingOrder = layer;
    return o;
  }
  void Image(LevelObject* o, const std::string& file) {
    m().SelectObject(&o->gameObject(), o);
    Answer(file);
    m().LoadCustomSprite();
    Settle();
    ASSERT_EQ(o->imagePath, file) << m().status();
  }
  void Sheet(LevelObject* o, const std::string& dir, const std::string& name) {
    m().SelectObject(&o->gameObject(), o);
    m().imageName->SetText(name);
    Answer(dir);
    m().LoadXmlFile();
    Settle();
    ASSERT_TRUE(o->hasAnimation) << m().status();
  }
  void Export(const std::string& folder) {
    Answer(folder);
    m().ButtonExport();
    Settle();
  }

  // Two pictures named "yard.png" in two folders, and a lamp sheet of four bop frames and one
  // idle frame ("lamp.xml" naming "lamp_sheet.png").
  void MakeSources() {
    mod_test::WritePng(Dir("art") + "/yard.png", 30, 20);
    mod_test::WritePng(Dir("art2") + "/yard.png", 12, 10);
    mod_test::WriteText(Dir("sheets") + "/lamp.xml",
                        mod_test::SheetXml("lamp_sheet.png", Row({"lamp bop0000", "lamp bop0001", "lamp bop0002",
                                                                  "lamp bop0003", "lamp idle0000"})));
    mod_test::WritePng(h.dataDir() + "/sheets/lamp_sheet.png", 20, 4);
  }
  // The stage the round trip builds: yard, lamp (animated, default "lamp bop"), a second yard,
  // and an object that never got a picture.
  void BuildStage() {
    MakeSources();
    Image(NewObject({-5, -3, 0}, {2, 2, 1}, -5), h.dataDir() + "/art/yard.png");
    LevelObject* lamp = NewObject({1.25f, -0.5f, 0}, {1, 1, 1}, 3);
    Sheet(lamp, h.dataDir() + "/sheets", "lamp");
    Image(NewObject({4, 1, 0}), h.dataDir() + "/art2/yard.png");
    NewObject({0, 0, 0});
    m().bfPos->transform().SetPosition({6, -4, 0});
    m().gfPos->transform().SetPosition({0, -3.5f, 0});
    m().enemyPos->transform().SetPosition({-6, -4, 0});
    m().bfCamPos->transform().SetPosition({1, 0.5f, 0});
    m().enemyCamPos->transform().SetPosition({-1, 0.25f, 0});
  }
};

TEST_F(StageExportTest, WritesTheStageFileInKeyOrderWithEveryPictureAndSheetBesideIt) {
  BuildStage();
  const std::string out = Dir("Mods/Yardmod/Stages/Yard");
  Export(out);
  ASSERT_FALSE(m().statusIsError() && m().lastExportFolder().empty()) << m().status();
  EXPECT_EQ(m().lastExportFolder(), out);
  EXPECT_NE(m().status().find("left out: 1"), std::string::npos) << m().status();
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Warning, "has no image and is left out"));

  EXPECT_EQ(ReadFile(out + "/stage.json"),
            "{\"levelName\":\"\",\"stagePath\":\"\",\"levelObjects\":["
            "{\"_position\":{\"x\":-5,\"y\":-3},\"_scale\":{\"x\":2,\"y\":2},\"layer\":-5,\"defID\":0,"
            "\"hasAnimation\":false,\"imageName\":\"yard.png\"},"
            "{\"_position\":{\"x\":1.25,\"y\":-0.5},\"_scale\":{\"x\":1,\"y\":1},\"layer\":3,\"defID\":0,"
            "\"hasAnimation\":true,\"imageName\":\"lamp_sheet.png\"},"
            "{\"_position\":{\"x\":4,\"y\":1},\"_scale\":{\"x\":1,\"y\":1},\"layer\":0,\"defID\":0,"
            "\"hasAnimation\":false,\"imageName\":\"yard-2.png\"}],"
            "\"bfPos\":{\"x\":6,\"y\":-4},\"gfPos\":{\"x\":0,\"y\":-3.5},\"enemyPos\":{\"x\":-6,\"y\":-4},"
            "\"enemyCamPos\":{\"x\":-1,\"y\":0.25},\"bfCamPos\":{\"x\":1,\"y\":0.5}}");
  EXPECT_EQ(ReadFile(out + "/yard.png"), ReadFile(h.dataDir() + "/art/yard.png"));
  EXPECT_EQ(ReadFile(out + "/yard-2.png"), ReadFile(h.dataDir() + "/art2/yard.png"));
  EXPECT_EQ(ReadFile(out + "/lamp_sheet.png"), ReadFile(h.dataDir() + "/sheets/lamp_sheet.png"));
  const std::string xml = ReadFile(out + "/lamp_sheet.xml");
  EXPECT_NE(xml.find("imagePath=\"lamp_sheet.png\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("lamp idle0000"), std::string::npos);
  // Nothing else lands in the folder.
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"stage.json", "yard.png", "yard-2.png", "lamp_sheet.png", "lamp_sheet.xml"}));
}

TEST_F(StageExportTest, NamesAreGivenOncePerFileAndNeverTwice) {
  MakeSources();
  using S = StageExport::Source;
  auto src = [](const std::string& image, const std::string& sheet = "") {
    S s;
    s.imageFile = image;
    s.sheetFile = sheet;
    s.record.hasAnimation = !sheet.empty();
    s.label = image;
    return s;
  };
  const StageExport plan = StageExport::Plan(
      {src("/a/bg.png"), src("/a/bg.png"), src("/b/bg.png"), src("/c/bg.png"), src("/a/bg.png", "/a/bg.xml"),
       src("/a/bg.png", "/z/other.xml"), src("/d/stage.json"), src("")},
      Level{});
  std::vector<std::string> names;
  for (const auto& o : *plan.level.levelObjects) names.push_back(o.imageName.value_or("?"));
  // One file used twice is one name; another file of the same name gets the next free one; a
  // sheet needs its own description name free too; the stage file's name is the stage's own.
  EXPECT_EQ(names, (std::vector<std::string>{"bg.png", "bg.png", "bg-2.png", "bg-3.png", "bg.png", "bg-4.png",
                                             "stage-2.json"}));
  ASSERT_EQ(plan.warnings.size(), 1u);
  std::vector<std::string> copies;
  for (const auto& c : plan.copies) copies.push_back(c.name);
  EXPECT_EQ(copies, (std::vector<std::string>{"bg.png", "bg-2.png", "bg-3.png", "bg.xml", "bg-4.png", "bg-4.xml",
                                              "stage-2.json"}));
}

TEST_F(StageExportTest, AsksBeforeReplacingAStageFileAndShowsAFailedWrite) {
  BuildStage();
  const std::string out = Dir("out");
  mod_test::WriteText(out + "/stage.json", "{\"levelName\":\"mine\"}");
  Export(out);
  EditorQuestion* q = m().question.Get();
  ASSERT_TRUE(q->asking());
  EXPECT_NE(q->text->text.find("already exists"), std::string::npos);
  q->Answer(false);
  h.Step(2);
  EXPECT_EQ(ReadFile(out + "/stage.json"), "{\"levelName\":\"mine\"}");
  EXPECT_FALSE(fs::exists(out + "/yard.png")) << "nothing is written when the answer is no";
  EXPECT_TRUE(m().lastExportFolder().empty());
  EXPECT_FALSE(m().selectingSprite);

  Export(out);
  ASSERT_TRUE(q->asking());
  Key(engine::KeyCode::Return);  // Return answers yes
  h.Step();
  EXPECT_EQ(ReadFile(out + "/stage.json").rfind("{\"levelName\":\"\"", 0), 0u);
  EXPECT_EQ(m().lastExportFolder(), out);
  EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "Stand-in Menu") << "the Return answered, it did not leave";

  // A folder that cannot be: the write fails, and the editor says so.
  mod_test::WriteText(h.dataDir() + "/a-file", "x");
  Export(h.dataDir() + "/a-file/stage");
  EXPECT_TRUE(m().statusIsError());
  EXPECT_EQ(m().status().rfind("Export failed", 0), 0u) << m().status();
  EXPECT_EQ(m().lastExportFolder(), out);
}

TEST_F(StageExportTest, AnExportedStageIsBuiltByTheModLoaderWithItsSheetBoppingOnTheBeat) {
  BuildStage();
  const std::string mod = Dir("Mods/Yardmod");
  Export(mod + "/Stages/Yard");
  ASSERT_EQ(m().lastExportFolder(), mod + "/Stages/Yard") << m().status();
  mod_test::WriteMeta(mod, "Yard Mod");
  mod_test::WriteSong(mod, "Night", mod_test::Chart("dad", 120), {"normal"}, 4);
  mod_test::WriteText(mod + "/Songs/Night/stage.txt", "Yard\n");

  const std::vector<ScannedMod> scanned = ModScan::Scan({h.dataDir() + "/Mods"});
  ASSERT_EQ(scanned.size(), 1u);
  ASSERT_TRUE(scanned[0].ok()) << scanned[0].error;
  EXPECT_TRUE(scanned[0].loaded->skipped.empty()) << scanned[0].loaded->skipped[0].reason;
  ModScan::Install(scanned);
  ASSERT_EQ(GlobalDataSfutt::mods.size(), 1u);
  ASSERT_EQ(GlobalDataSfutt::mods[0].stages.size(), 1u);
  ASSERT_EQ(GlobalDataSfutt::mods[0].stages[0].levelObjects->size(), 3u);

  GlobalDataSfutt::songNameToLoad = "Night";
  GlobalDataSfutt::songPath = GlobalDataSfutt::mods[0].modPath;
  LoadSong::keepStatistics = false;
  h.SetStep(0.005);
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 20000));
  StageLoader* loader = StageLoader::Instance.Get();
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->objects().size(), 3u);
  engine::GameObject* lamp = loader->objects()[1].Get();
  ASSERT_NE(lamp->GetComponent<RuntimeLevelObject>(), nullptr);
  auto* r = lamp->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(lamp->transform().position(), (engine::Vector3{1.25f, -0.5f, 0}));
  EXPECT_EQ(r->sortingOrder, 3);

  // Over two seconds at 120 beats a minute: each beat starts the bop from its first frame and
  // runs it through its four frames; the idle frame never shows.
  std::vector<std::string> seen;
  int starts = 0;
  for (int i = 0; i < 400; ++i) {
    h.Step();
    const std::string name = r->sprite ? r->sprite->name() : "";
    if (seen.empty() || seen.back() != name) {
      seen.push_back(name);
      if (name == "lamp bop0000") ++starts;
    }
  }
  EXPECT_GE(starts, 3) << "the beats restart the bop";
  EXPECT_NE(std::find(seen.begin(), seen.end(), "lamp bop0003"), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "lamp idle0000"), seen.end());
  EXPECT_GT(Songdata::beatNumber, 2);
}

}  // namespace
