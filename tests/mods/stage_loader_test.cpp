// Custom stages built from their stage file: objects in order with their picture, drawing order,
// place and scale; animated objects reading the sheet beside their image, grouped into
// animations by base name and bopping on every beat; broken objects left out while the rest is
// built and the camera anchors still move.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/songdata.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "mod_fixture.h"
#include "mods/frame_animations.h"
#include "mods/runtime_level_object.h"
#include "mods/stage_loader.h"
#include "play/stage_settings.h"
#include "scenes/game_statics.h"

namespace {

using namespace Gloamreel;
using engine::GameObject;
using mod_test::Row;

// Two clocks run in these tests: h.Step() advances the engine's frames, while Music() also feeds
// Songdata the song time that beats come from. A test writes pictures and sheets into Folder(),
// calls Build(), and reads the results back by index through Renderer() and Animated().
class CustomStage : public ::testing::Test {
 protected:
  CustomStage() : h(Options()) {
    GameStatics::ResetAll();
    auto* settings = GameObject::Create("Stage Settings")->AddComponent<StageSettings>();
    playerCam = GameObject::Create("Player Camera");
    enemyCam = GameObject::Create("Enemy Camera");
    // The anchors start at depth -10, so finding them at 0 later shows that the loader sets the
    // depth as well.
    playerCam->transform().SetPosition({1, 0, -10});
    enemyCam->transform().SetPosition({-1, 0, -10});
    settings->playerCam = playerCam;
    settings->enemyCam = enemyCam;
    loader = GameObject::Create("Stage Loader")->AddComponent<StageLoader>();
    h.Step();  // both start
  }
  ~CustomStage() override { GameStatics::ResetAll(); }
  // Static, because the constructor calls it to build h, before the fixture's other members are
  // set.
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    // An animation frame lasts 0.025 s, which is five of these steps, and a beat at tempo 120 is a
    // hundred.
    o.step = 0.005;
    return o;
  }

  std::string Folder() const { return h.dataDir() + "/Stages/Market"; }
  // The sheet's file name and the picture it names are separate arguments, so a test can make them
  // differ. The picture is 4 pixels wide per frame, so five frames give 20 by 4; the minimum of
  // one keeps the width above zero for an empty list.
  void Sheet(const std::string& xml, const std::string& image, const std::vector<std::string>& frames) {
    mod_test::WriteText(Folder() + "/" + xml, mod_test::SheetXml(image, Row(frames)));
    mod_test::WritePng(Folder() + "/" + image, 4 * int(std::max<std::size_t>(frames.size(), 1)), 4);
  }
  static ExportableLevelObject Object(const std::string& image, bool animated, int layer = 0, int defID = 0) {
    return {{1, 2}, {1, 1}, layer, defID, animated, image};
  }
  // The camera positions are fixed here, so a test that needs others calls LoadStage itself. The
  // step afterwards gives the new objects a frame before the test looks at them.
  void Build(std::vector<ExportableLevelObject> objects) {
    Level l;
    l.levelObjects = std::move(objects);
    l.bfCamPos = {3, -1};
    l.enemyCamPos = {-4, 0.5f};
    loader->LoadStage(l, Folder());
    h.Step();
  }
  // Runs `seconds` of music at the clock's tempo, a frame every 5 ms.
  void Music(double seconds, const std::function<void()>& eachFrame = {}) {
    // Rounded, because the division can land just below a whole number and a plain cast would then
    // lose a frame.
    const int frames = int(std::lround(seconds / 0.005));
    for (int i = 0; i < frames; ++i) {
      ++songFrames_;
      // Half a step is added so that no beat falls exactly on a frame: at tempo 120 the first
      // beat, at 0.5 s, lies between frame 99 (0.4975) and frame 100 (0.5025). The count carries
      // on from one call to the next, so song time never jumps back within a test.
      Songdata::SetSongTime(0.0025f + 0.005f * float(songFrames_));
      h.Step();
      if (eachFrame) eachFrame();
    }
  }
  // at() throws on an index that was not built, instead of reading past the end.
  engine::SpriteRenderer* Renderer(std::size_t i) const {
    return loader->objects().at(i)->GetComponent<engine::SpriteRenderer>();
  }
  // Null for a plain picture, which has no such component.
  RuntimeLevelObject* Animated(std::size_t i) const { return loader->objects().at(i)->GetComponent<RuntimeLevelObject>(); }

  engine::testing::Harness h;
  GameObject* playerCam = nullptr;
  GameObject* enemyCam = nullptr;
  StageLoader* loader = nullptr;
  int songFrames_ = 0;
};

TEST_F(CustomStage, ObjectsAreBuiltInOrderWithTheirPicturePlaceScaleAndLayer) {
  mod_test::WritePng(Folder() + "/sky.png", 40, 10);
  // The sheet names bg-frames.png while the object names bg.png, so the sheet must be found by the
  // object's image and not by the picture it cuts up.
  Sheet("bg.xml", "bg-frames.png", {"lamp0000", "lamp0001"});
  mod_test::WritePng(Folder() + "/bg.png", 8, 4);
  // Just the last extension is swapped for .xml: tree.anim.png leads to tree.anim.xml, not to
  // tree.xml.
  Sheet("tree.anim.xml", "tree.png", {"sway0000"});
  mod_test::WritePng(Folder() + "/tree.anim.png", 4, 4);
  Build({{{-2, 1.5f}, {2, 3}, -7, 0, false, "sky.png"}, Object("bg.png", true, 4), Object("tree.anim.png", true, 9)});

  ASSERT_EQ(loader->objects().size(), 3u);
  for (const auto& o : loader->objects()) EXPECT_EQ(o->name(), "No Name Sad");
  // A plain picture has its bottom-left corner at the object's place.
  engine::SpriteRenderer* sky = Renderer(0);
  EXPECT_EQ(sky->sprite->pivot(), (engine::Vector2{0, 0}));
  EXPECT_EQ(sky->sprite->rect().width, 40);
  EXPECT_EQ(sky->sortingOrder, -7);
  // The file gives two numbers each for place and scale; the third becomes 0 for the place and 1
  // for the scale.
  EXPECT_EQ(loader->objects()[0]->transform().position(), (engine::Vector3{-2, 1.5f, 0}));
  EXPECT_EQ(loader->objects()[0]->transform().localScale(), (engine::Vector3{2, 3, 1}));
  EXPECT_FALSE(loader->objects()[0]->GetComponent<RuntimeLevelObject>());
  // Animated: bg.png reads bg.xml, tree.anim.png reads tree.anim.xml; their frames stand on the
  // middle of their bottom edge.
  EXPECT_TRUE(h.LogContains(Folder() + "/bg.xml"));
  EXPECT_TRUE(h.LogContains(Folder() + "/tree.anim.xml"));
  ASSERT_TRUE(Animated(1) && Animated(2));
  EXPECT_EQ(Animated(1)->animationNames(), std::vector<std::string>{"lamp"});
  EXPECT_EQ(Animated(2)->animationNames(), std::vector<std::string>{"sway"});
  EXPECT_EQ(Renderer(1)->sprite->name(), "lamp0000") << "shown as it will bop, from the start";
  EXPECT_EQ(Renderer(1)->sprite->pivot(), (engine::Vector2{0.5f, 0}));
  EXPECT_EQ(Renderer(1)->sortingOrder, 4);
  EXPECT_EQ(Renderer(2)->sortingOrder, 9);
  // The camera anchors moved to the file's, at depth 0.
  EXPECT_EQ(playerCam->transform().position(), (engine::Vector3{3, -1, 0}));
  EXPECT_EQ(enemyCam->transform().position(), (engine::Vector3{-4, 0.5f, 0}));
}

TEST_F(CustomStage, FramesGroupByBaseNameAndEveryBeatPlaysTheDefaultAnimationOnce) {
  Sheet("crowd.xml", "crowd.png", {"idle0000", "idle0001", "hey0000", "hey0001", "hey0002"});
  // Animations are numbered in sheet order, so idle is 0 and hey, the default here, is 1.
  Build({Object("crowd.png", true, 0, /*defID=*/1)});
  RuntimeLevelObject* crowd = Animated(0);
  ASSERT_TRUE(crowd);
  EXPECT_EQ(crowd->nAnims, 2);
  EXPECT_EQ(crowd->nFramesPerAnim, (std::vector<int>{2, 3}));
  EXPECT_EQ(crowd->sprites["idle"].size(), 2u);
  EXPECT_EQ(crowd->sprites["hey"].size(), 3u);
  EXPECT_TRUE(crowd->frames.empty()) << "the frames are let go once grouped";

  Songdata::Initialize(120);  // a beat every 0.5 s
  std::vector<std::string> seen;
  // At 1.3 s the beats at 0.5 and 1.0 have passed and the one at 1.5 has not, hence two rounds of
  // hey below.
  Music(1.3, [&] {
    const std::string name = Renderer(0)->sprite->name();
    // Names are noted on a change only. The first hey0000 therefore covers both the wait before
    // the first beat and that beat's own first frame.
    if (seen.empty() || seen.back() != name) seen.push_back(name);
  });
  // Before the first beat it shows the default animation's first frame; each beat plays the
  // three hey frames once (0.025 s each) and leaves the last one shown.
  EXPECT_EQ(seen, (std::vector<std::string>{"hey0000", "hey0001", "hey0002", "hey0000", "hey0001", "hey0002"}));
  EXPECT_EQ(Songdata::beatNumber, 2);
}

TEST_F(CustomStage, ADefaultAnimationLongerThanABeatRestartsOnEachAndNeverShowsItsEnd) {
  std::vector<std::string> frames;
  // Adding 1000 and dropping the first digit pads to three places: 7 becomes 1007, then "007".
  for (int i = 0; i < 26; ++i) frames.push_back("long" + std::to_string(1000 + i).substr(1));  // 0.65 s
  Sheet("long.xml", "long.png", frames);
  Build({Object("long.png", true)});
  Songdata::Initialize(120);
  std::set<std::string> shown;
  std::vector<double> restarts;
  std::string last;
  Music(2.6, [&] {
    const std::string name = Renderer(0)->sprite->name();
    // Counts a change to long000 from another name. The very first frame counts as well, as last
    // is still empty, but the first beat does not, because long000 is already showing by then.
    if (name == "long000" && last != name) restarts.push_back(h.now());
    shown.insert(name);
    last = name;
  });
  // long019 starts 19 x 0.025 = 0.475 s after the beat, just before the next one cuts in.
  EXPECT_TRUE(shown.count("long019"));
  // Frame 21 comes 0.5 s after the beat, at the next one (which of the two is drawn first on
  // that boundary is down to the frame); the ones after it never come.
  EXPECT_FALSE(shown.count("long021"));
  EXPECT_FALSE(shown.count("long025"));
  ASSERT_GE(restarts.size(), 4u);
  // Starts at 2, because the gap from entry 0 (the opening frame) to entry 1 (the second beat) is
  // about a second. The tolerance is slightly more than one 5 ms step.
  for (std::size_t i = 2; i < restarts.size(); ++i) EXPECT_NEAR(restarts[i] - restarts[i - 1], 0.5, 0.006);
}

TEST_F(CustomStage, AnObjectSwitchedOffIgnoresTheBeatAndBopsAgainWhenSwitchedOn) {
  Sheet("lamp.xml", "lamp.png", {"glow0000", "glow0001"});
  Build({Object("lamp.png", true)});
  Songdata::Initialize(120);
  GameObject* lamp = loader->objects()[0].Get();
  int bops = 0;
  auto count = [&] {
    // Static, so the last name is remembered between calls, also across the three Music() runs.
    // The held last frame is thus counted once per bop.
    static std::string before;
    const std::string now = Renderer(0)->sprite->name();
    if (now == "glow0001" && before != now) ++bops;
    before = now;
  };
  Music(1.1, count);
  EXPECT_EQ(bops, 2);
  lamp->SetActive(false);
  // Song time goes from 1.1 to 2.1 s, so the beats at 1.5 and 2.0 pass unheard. Those at 2.5 and
  // 3.0 then bring the count to 4.
  Music(1.0, count);
  EXPECT_EQ(bops, 2);
  lamp->SetActive(true);
  Music(1.0, count);
  EXPECT_EQ(bops, 4) << "subscribed again when switched on";
}

TEST_F(CustomStage, ABrokenObjectIsLeftOutAndTheRestIsBuiltWithTheAnchorsMoved) {
  mod_test::WritePng(Folder() + "/ok.png", 4, 4);
  mod_test::WritePng(Folder() + "/nosheet.png", 4, 4);
  // This picture really exists, one folder above the stage, so leaving it out is due to its path
  // and not to a missing file.
  mod_test::WritePng(h.dataDir() + "/Stages/outside.png", 4, 4);
  // The sheet itself lies inside the folder but names a picture outside it, so the rule has to
  // hold for the sheet's picture too.
  mod_test::WriteText(Folder() + "/badsheet.xml", mod_test::SheetXml("../outside.png", Row({"a0"})));
  mod_test::WritePng(Folder() + "/badsheet.png", 4, 4);
  Build({Object("missing.png", false), Object("../outside.png", false), Object("/etc/hostname", false),
         Object("nosheet.png", true), Object("badsheet.png", true), {{}, {1, 1}, 0, 0, false, std::nullopt},
         Object("ok.png", false, 3)});
  // Of seven objects one is built, and the list keeps no gaps: ok.png, given last, is at index 0.
  // The log numbers the objects from 1, by their place in the file.
  ASSERT_EQ(loader->objects().size(), 1u);
  EXPECT_EQ(Renderer(0)->sortingOrder, 3);
  for (const char* why : {"object 1 (\"missing.png\") is left out", "object 2 (\"../outside.png\") is left out",
                          "object 3 (\"/etc/hostname\") is left out", "nosheet.xml", "object 5 (\"badsheet.png\") is left out",
                          "object 6 is left out: it names no image"})
    EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, why)) << why;
  EXPECT_EQ(playerCam->transform().position(), (engine::Vector3{3, -1, 0}));
  h.Step();
  // All built objects share this name, so a leftover from a failed one could be found here
  // instead.
  EXPECT_EQ(GameObject::Find("No Name Sad"), loader->objects()[0].Get()) << "the left-out objects are gone";
}

TEST_F(CustomStage, WithoutObjectsTheAnchorsStillMoveAndAnAnimationOutOfRangePlaysNothing) {
  Level none;
  none.bfCamPos = {7, 7};
  // Called directly, as Build() would set its own camera positions. No step follows, so the
  // anchors must move within the call.
  loader->LoadStage(none, Folder());
  EXPECT_TRUE(loader->objects().empty());
  EXPECT_EQ(playerCam->transform().position(), (engine::Vector3{7, 7, 0}));

  Sheet("odd.xml", "odd.png", {"a0000", "b0000"});
  Build({Object("odd.png", true, 0, /*defID=*/5)});
  const auto before = Renderer(0)->sprite;
  Songdata::Initialize(240);
  // At tempo 240 a beat comes every 0.25 s, so four pass here without changing the picture.
  Music(1.0);
  EXPECT_EQ(Renderer(0)->sprite, before) << "a default animation it does not have plays nothing";
  Animated(0)->Play(1);
  h.Step();
  EXPECT_EQ(Renderer(0)->sprite->name(), "b0000");
  // The valid numbers are 0 and 1; these two lie just outside on either side and must leave b0000
  // showing.
  Animated(0)->Play(-1);
  Animated(0)->Play(2);
  h.RunFor(0.1);
  EXPECT_EQ(Renderer(0)->sprite->name(), "b0000");
}

TEST(FrameAnimations, GroupsRunsOfTheSameBaseName) {
  struct Case {
    std::vector<std::string> frames;
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
  };
  // A base name is the frame's name without its trailing digits, so "0001" has an empty one and
  // "x" keeps its own. Only neighbours are joined: a0, b0, a1 gives three runs, with "a" twice.
  // Case matters.
  const Case cases[] = {
      {{"idle0000", "idle0001", "hey0000", "hey0001", "hey0002"}, {"idle", "hey"}, {2, 3}},
      {{"a0", "b0", "a1"}, {"a", "b", "a"}, {1, 1, 1}},
      {{"0001", "0002", "x"}, {"", "x"}, {2, 1}},
      {{"Walk1", "walk2"}, {"Walk", "walk"}, {1, 1}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    const FrameAnimations g = FrameAnimations::Order(c.frames);
    EXPECT_EQ(g.names, c.names);
    std::vector<std::size_t> counts;
    for (const auto& r : g.runs) counts.push_back(r.count);
    EXPECT_EQ(counts, c.counts);
  }
  const FrameAnimations g = FrameAnimations::Order(std::vector<std::string>{"a0", "a1", "b0", "b1", "b2"});
  EXPECT_EQ(g.LongestRun(), 3u);
  // Run 0 (a) covers positions 0 and 1 and run 1 (b) positions 2 to 4, so run 1 picks 12, 13 and
  // 14. The list passed in must be parallel to the names that were grouped.
  EXPECT_EQ(g.Frames(1, std::vector<int>{10, 11, 12, 13, 14}), (std::vector<int>{12, 13, 14}));
  EXPECT_EQ(g.Find("b"), 1);
  EXPECT_EQ(g.Find("c"), -1);
}

}  // namespace
