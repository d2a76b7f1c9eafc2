// Reading animator controllers, override controllers and sprite sheets from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Loads controller, override and sheet files and checks either the objects that come back or the
// errors logged. The fixture's folder becomes the asset root for as long as the test runs, and its
// set-up writes one sheet there. Each fixture test then writes its own JSON, calls Load with a
// path relative to that root, and reads the state machine, the clips or the harness log. The sheet
// tests at the end do without the fixture: two work on text or data in memory, and the last one
// makes its own harness and folder.
class ControllerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // WriteSheet puts frame i at x = i * 4, so the order here fixes the rectangles checked later.
    // The Miss frame sits between Left0001 and Left0002 on purpose: a prefix match that took any
    // suffix would pick it up.
    assets.WriteSheet("sprites/bf.xml", {"BF Sing Left0000", "BF Sing Left0001", "BF Sing Left Miss0000",
                                         "BF Sing Left0002", "BF Idle0000", "BF Idle0001"});
  }
  engine::testing::Harness h;
  animtest::AssetFolder assets;
};

// A valid controller that the failure cases also edit as plain text, replacing the first match of
// a fragment. Changing the wording or spacing here can break those fragments, and a new earlier
// match would move an edit to another place.
const char* kGood = R"({
  "name": "bf",
  "parameters": [{"name": "ShouldMove", "type": "bool", "default": true},
                 {"name": "Hit", "type": "trigger"},
                 {"name": "SelectedMenu", "type": "int", "default": 2},
                 {"name": "Blend", "type": "float", "default": 0.5}],
  "sheets": {"bf": "sprites/bf.xml"},
  "clips": {
    "Left": {"sheet": "bf", "prefix": "BF Sing Left", "fps": 10},
    "Idle": {"sheet": "bf", "frames": ["BF Idle0001", "BF Idle0000", "BF Idle0001"], "loop": true, "pivot": [0.5, 0.5]},
    "Fade": {"tracks": [{"property": "alpha", "keys": [[0, 1], [0.75, 0]]}],
             "events": [{"time": 0.5, "call": "Half"}]}
  },
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "BF Sing Left", "clip": "Left", "speed": 2},
             {"name": "Gone", "clip": "Fade"}],
  "defaultState": "BF Sing Left",
  "transitions": [{"from": "Any", "to": "Gone", "conditions": [{"param": "Hit", "op": "if"}]},
                  {"from": "BF Sing Left", "to": "Idle", "hasExitTime": true, "exitTime": 1}]
})";

TEST_F(ControllerFiles, ReadsStatesClipsFramesAndParameters) {
  assets.Write("controllers/bf.json", kGood);
  auto c = AnimatorController::Load("controllers/bf.json");
  ASSERT_TRUE(c);
  const auto& m = c->machine();
  EXPECT_EQ(c->name(), "bf");
  ASSERT_EQ(m.states.size(), 3u);
  // defaultState is an index into states. The default is the second state here, so a loader that
  // simply took the first one would fail.
  EXPECT_EQ(m.states[std::size_t(m.defaultState)].name, "BF Sing Left");
  EXPECT_FLOAT_EQ(m.states[1].speed, 2.f);
  ASSERT_EQ(m.parameters.size(), 4u);
  // Defaults are held as numbers whatever the parameter's type, so the bool's true reads back as
  // 1.
  EXPECT_EQ(m.parameters[0].defaultValue, 1);
  EXPECT_EQ(m.parameters[2].defaultValue, 2);
  EXPECT_DOUBLE_EQ(m.parameters[3].defaultValue, 0.5);
  ASSERT_EQ(m.transitions.size(), 2u);
  // "Any" is not looked up among the states; it turns into a marker value in place of a state
  // index.
  EXPECT_EQ(m.transitions[0].from, AnimatorTransition::kAnyState);

  // A prefix takes digits-only suffixes in sheet order: the Miss frame is not a Left frame.
  const AnimationClip* left = c->FindClip("Left");
  ASSERT_TRUE(left);
  std::vector<std::string> names;
  for (auto& s : left->frames) names.push_back(s->name());
  EXPECT_EQ(names, (std::vector<std::string>{"BF Sing Left0000", "BF Sing Left0001", "BF Sing Left0002"}));
  EXPECT_FLOAT_EQ(left->length, 0.3f);  // 3 frames at 10 per second
  EXPECT_FALSE(left->loop);
  // Default pivot: middle of the bottom edge; each frame is a 4 x 4 cell of the sheet.
  EXPECT_FLOAT_EQ(left->frames[0]->pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(left->frames[0]->pivot().y, 0.f);
  // Left0001 is the second frame written to the sheet, so its cell starts at x = 1 * 4.
  EXPECT_EQ(left->frames[1]->rect(), (Rect{4, 0, 4, 4}));

  const AnimationClip* idle = c->FindClip("Idle");
  ASSERT_TRUE(idle);
  ASSERT_EQ(idle->frames.size(), 3u);
  // An explicit frame list keeps its own order, not the sheet's: Idle0001 comes first although the
  // sheet stores Idle0000 before it.
  EXPECT_EQ(idle->frames[0]->name(), "BF Idle0001");
  EXPECT_EQ(idle->frames[0], idle->frames[2]);  // one sprite per frame and pivot, shared
  EXPECT_FLOAT_EQ(idle->frames[0]->pivot().y, 0.5f);
  // A repeated frame counts each time it is listed: two different sprites, but three entries, so 3
  // / 24 = 0.125 s.
  EXPECT_FLOAT_EQ(idle->length, 3.f / 24.f);  // default 24 frames per second

  // A clip of tracks and events lasts until its last key or event.
  const AnimationClip* fade = c->FindClip("Fade");
  ASSERT_TRUE(fade);
  // The last key (0.75 s) comes after the only event (0.5 s), so the key sets the length.
  EXPECT_FLOAT_EQ(fade->length, 0.75f);
  // Keys are joined by a straight line: alpha goes from 1 at 0 s to 0 at 0.75 s, so halfway, at
  // 0.375 s, it is 0.5.
  EXPECT_FLOAT_EQ(fade->tracks[0].Evaluate(0.375f), 0.5f);

  // Loaded once while in use.
  EXPECT_EQ(AnimatorController::Load("controllers/bf.json"), c);
}

// One edit to the good controller, with what the resulting error has to say.
struct BadCase {
  const char* label;
  std::string replace;  // text in kGood to replace
  std::string with;
  std::vector<std::string> expected;  // fragments the error must hold
};

TEST_F(ControllerFiles, BadControllersFailWithTheFileAndTheName) {
  // Each case breaks one thing, so the rest of the text stays valid and the error can be tied to
  // the edit. Fragments are long enough to hit the right spot: "sheet" followed by "prefix" picks
  // the Left clip, while "sheet" alone would not tell Left from Idle.
  const std::vector<BadCase> cases = {
      {"unknown frame", "\"BF Idle0000\", \"BF Idle0001\"]", "\"BF Idle0009\", \"BF Idle0001\"]",
       {"clip \"Idle\"", "no frame \"BF Idle0009\"", "sprites/bf.xml"}},
      {"prefix without frames", "\"prefix\": \"BF Sing Left\"", "\"prefix\": \"BF Sing Right\"",
       {"clip \"Left\"", "\"BF Sing Right\""}},
      {"unknown state in a transition", "\"to\": \"Idle\"", "\"to\": \"Idel\"", {"unknown state \"Idel\""}},
      {"unknown from state", "\"from\": \"BF Sing Left\"", "\"from\": \"BF Sing Up\"", {"unknown state \"BF Sing Up\""}},
      {"unknown clip in a state", "\"clip\": \"Fade\"", "\"clip\": \"Fader\"",
       {"state \"Gone\"", "unknown clip \"Fader\""}},
      {"unknown sheet id", "{\"sheet\": \"bf\", \"prefix\"", "{\"sheet\": \"gf\", \"prefix\"",
       {"clip \"Left\"", "unknown sheet \"gf\""}},
      {"missing sheet file", "\"sprites/bf.xml\"", "\"sprites/gf.xml\"", {"sheet \"bf\"", "gf.xml"}},
      {"sheet outside the asset folder", "\"sprites/bf.xml\"", "\"../bf.xml\"", {"outside the asset folder"}},
      {"unknown default state", "\"defaultState\": \"BF Sing Left\"", "\"defaultState\": \"Nope\"",
       {"defaultState", "unknown state \"Nope\""}},
      {"unknown parameter", "{\"param\": \"Hit\", \"op\": \"if\"}", "{\"param\": \"Hitt\", \"op\": \"if\"}",
       {"unknown parameter \"Hitt\""}},
      {"ifnot on a trigger", "{\"param\": \"Hit\", \"op\": \"if\"}", "{\"param\": \"Hit\", \"op\": \"ifnot\"}",
       {"condition on \"Hit\"", "ifnot"}},
      {"int compared without a value", "{\"param\": \"Hit\", \"op\": \"if\"}",
       "{\"param\": \"SelectedMenu\", \"op\": \"equals\"}", {"condition on \"SelectedMenu\""}},
      {"a typo in a key", "\"hasExitTime\": true", "\"hasExitTme\": true", {"unknown key \"hasExitTme\""}},
      {"transition that could never wait", "\"hasExitTime\": true, \"exitTime\": 1", "\"exitTime\": 1",
       {"needs a condition"}},
      {"event after the end", "\"events\": [{\"time\": 0.5", "\"length\": 0.4, \"events\": [{\"time\": 0.5",
       {"clip \"Fade\"", "\"Half\"", "after the end"}},
      {"duplicate state", "{\"name\": \"Gone\", \"clip\": \"Fade\"}", "{\"name\": \"Idle\", \"clip\": \"Fade\"}",
       {"state \"Idle\" is declared twice"}},
      {"unknown property", "\"property\": \"alpha\"", "\"property\": \"opacity\"", {"unknown property \"opacity\""}},
      {"not JSON", "\"name\": \"bf\",", "\"name\": \"bf\",,", {"not valid JSON"}},
  };
  // Numbers the files, so that each case loads a path no earlier case has used.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string text = kGood;
    const auto at = text.find(c.replace);
    // Stops the test when a fragment no longer occurs in kGood. Without this, replace would be
    // given npos and throw std::out_of_range, which says less about the cause.
    ASSERT_NE(at, std::string::npos) << c.replace;
    text.replace(at, c.replace.size(), c.with);
    const std::string rel = "controllers/bad" + std::to_string(n++) + ".json";
    assets.Write(rel, text);
    // Earlier cases have logged errors of their own; the checks below must see this case's alone.
    h.ClearLog();
    EXPECT_EQ(AnimatorController::Load(rel), nullptr);
    // Exactly one log entry may name the file: a failure is reported once, not again by each step
    // it passes through.
    ASSERT_EQ(h.CountLog(rel), 1);
    for (const auto& e : c.expected) EXPECT_TRUE(h.LogContains(LogLevel::Error, e)) << "missing: " << e;
  }
}

TEST_F(ControllerFiles, MissingFileIsAnErrorNamingIt) {
  EXPECT_EQ(AnimatorController::Load("controllers/none.json"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "controllers/none.json"));
}

TEST_F(ControllerFiles, OverrideReplacesClipsAndKeepsTheStateMachine) {
  assets.Write("controllers/bf.json", kGood);
  assets.WriteSheet("sprites/pico.xml", {"pico left0000", "pico left0001", "pico idle0000"});
  // Shows the three forms a replacement can take: the name of a clip declared here, a clip written
  // in place, and the name of a base clip. "Fade": "Left" means the base's own Left, even though
  // this same file replaces Left.
  assets.Write("controllers/pico.json", R"({
    "base": "controllers/bf.json",
    "sheets": {"pico": "sprites/pico.xml"},
    "clips": {"Pico Left": {"sheet": "pico", "prefix": "pico left", "fps": 12}},
    "overrides": {"Left": "Pico Left",
                  "Idle": {"sheet": "pico", "frames": ["pico idle0000"], "loop": true},
                  "Fade": "Left"}
  })");
  // Holding the base keeps it loaded, so the override picks up this same object and the pointer
  // comparison below can hold.
  auto base = AnimatorController::Load("controllers/bf.json");
  auto o = AnimatorOverrideController::Load("controllers/pico.json");
  ASSERT_TRUE(base && o);
  EXPECT_EQ(o->runtimeAnimatorController(), base);
  // The state machine is shared, not copied, so state and clip slot indices mean the same in both
  // controllers.
  EXPECT_EQ(o->sharedMachine(), base->sharedMachine());
  const auto& slots = o->machine();
  // The slot keeps the base's name "Left" although it now holds the clip "Pico Left"; look up by
  // the base name and index clips() with the result.
  EXPECT_EQ(o->clips()[std::size_t(slots.FindClipSlot("Left"))]->frames[1]->name(), "pico left0001");
  EXPECT_EQ(o->clips()[std::size_t(slots.FindClipSlot("Idle"))]->frames[0]->name(), "pico idle0000");
  // A replacement may name a clip of the base.
  EXPECT_EQ(o->clips()[std::size_t(slots.FindClipSlot("Fade"))], base->clips()[std::size_t(slots.FindClipSlot("Left"))]);
  // The base itself is untouched.
  EXPECT_EQ(base->FindClip("Left")->frames[0]->name(), "BF Sing Left0000");
  // The generic loader tells the kinds apart.
  EXPECT_TRUE(std::dynamic_pointer_cast<AnimatorOverrideController>(RuntimeAnimatorController::Load("controllers/pico.json")));
}

TEST_F(ControllerFiles, BadOverridesFailWithTheFileAndTheName) {
  assets.Write("controllers/bf.json", kGood);
  assets.Write("controllers/o1.json", R"({"base": "controllers/bf.json", "overrides": {"Right": "Left"}})");
  assets.Write("controllers/o2.json", R"({"base": "controllers/bf.json", "overrides": {"Left": "Nothing"}})");
  // Its base is o2.json, which fails to load itself, so the error must name the base as well as
  // this file.
  assets.Write("controllers/o3.json", R"({"base": "controllers/o2.json", "overrides": {}})");
  assets.Write("controllers/o4.json", R"({"base": "controllers/gone.json", "overrides": {}})");
  // The base declares sheet "bf" but this file does not: sheet ids are not inherited from the
  // base.
  assets.Write("controllers/o5.json", R"({"base": "controllers/bf.json", "overrides": {"Left": {"sheet": "bf", "frames": ["x"]}}})");
  struct Case { const char* file; const char* fragment; };
  for (const Case& c : {Case{"controllers/o1.json", "has no clip \"Right\""},
                        Case{"controllers/o2.json", "unknown clip \"Nothing\""},
                        Case{"controllers/o3.json", "base \"controllers/o2.json\""},
                        Case{"controllers/o4.json", "controllers/gone.json"},
                        Case{"controllers/o5.json", "unknown sheet \"bf\""}}) {
    SCOPED_TRACE(c.file);
    h.ClearLog();
    EXPECT_EQ(AnimatorOverrideController::Load(c.file), nullptr);
    EXPECT_TRUE(h.LogContains(LogLevel::Error, c.file));
    EXPECT_TRUE(h.LogContains(LogLevel::Error, c.fragment));
  }
  // A plain controller is not an override, and the other way round.
  h.ClearLog();
  // The file itself is a valid controller, so the null result comes from its kind and not from its
  // contents.
  EXPECT_EQ(AnimatorOverrideController::Load("controllers/bf.json"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "controllers/bf.json"));
}

// --- sprite sheets ---------------------------------------------------------------------------

TEST(SpriteSheetXml, ReadsFramesAndRejectsMalformedInput) {
  // The second frame covers two details: "6.0" is accepted because it is a whole number, and the
  // frameX to frameHeight attributes mark the frame as trimmed. The unknown element is skipped
  // without an error.
  auto d = SpriteSheet::Parse(R"(<?xml version="1.0"?>
    <TextureAtlas imagePath="a.png">
      <SubTexture name="a0000" x="1" y="2" width="3" height="4"/>
      <SubTexture name="a0001" x="5" y="6.0" width="7" height="8" frameX="-1" frameY="-2" frameWidth="9" frameHeight="12"/>
      <Other/>
    </TextureAtlas>)");
  EXPECT_EQ(d.imagePath, "a.png");
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].name, "a0000");
  EXPECT_EQ(d.frames[0].x, 1);
  EXPECT_EQ(d.frames[0].height, 4);
  EXPECT_FALSE(d.frames[0].trimmed);
  EXPECT_TRUE(d.frames[1].trimmed);
  EXPECT_EQ(d.frames[1].y, 6);
  EXPECT_EQ(d.frames[1].frameX, -1);
  EXPECT_EQ(d.frames[1].frameHeight, 12);

  // In order: empty text, an unclosed tag, the wrong root, no name, no height, a word for a
  // number, a fraction, a number too large for an int, and a negative width.
  for (const char* bad : {"", "<TextureAtlas", "<Atlas/>", "<TextureAtlas><SubTexture x=\"1\" y=\"1\" width=\"1\" height=\"1\"/></TextureAtlas>",
                          "<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"1\" width=\"1\"/></TextureAtlas>",
                          "<TextureAtlas><SubTexture name=\"a\" x=\"one\" y=\"1\" width=\"1\" height=\"1\"/></TextureAtlas>",
                          "<TextureAtlas><SubTexture name=\"a\" x=\"1.5\" y=\"1\" width=\"1\" height=\"1\"/></TextureAtlas>",
                          "<TextureAtlas><SubTexture name=\"a\" x=\"1e30\" y=\"1\" width=\"1\" height=\"1\"/></TextureAtlas>",
                          "<TextureAtlas><SubTexture name=\"a\" x=\"1\" y=\"1\" width=\"-1\" height=\"1\"/></TextureAtlas>"}) {
    SCOPED_TRACE(bad);
    // Parse reports bad text by throwing, unlike Load, which logs the error and returns null.
    EXPECT_THROW(SpriteSheet::Parse(bad), std::runtime_error);
  }
}

TEST(SpriteSheetXml, TrimmedFramesKeepTheirPivotOnTheUntrimmedFrame) {
  // A 2 x 2 frame trimmed out of a 4 x 4 one: the stored rectangle starts 1 pixel right of and
  // 2 pixels below the untrimmed frame's top-left corner (frameX = -1, frameY = -2).
  SpriteSheetData d;
  // After the name come the stored rectangle (0, 0, 2, 2), the trimmed flag, and the untrimmed
  // frame's offset and size (-1, -2, 4, 4).
  d.frames.push_back({"t0", 0, 0, 2, 2, true, -1, -2, 4, 4});
  auto sheet = SpriteSheet::FromData(d, Texture::Solid(4, 4, 0xffffffff));
  auto s = sheet->GetSprite(sheet->frames()[0]);  // middle of the untrimmed bottom edge
  ASSERT_TRUE(s);
  // Untrimmed bottom-middle is at x = 2, y (down) = 4 in the untrimmed frame: x = 1, y = 2 in
  // the stored rectangle, which is its bottom edge.
  EXPECT_FLOAT_EQ(s->pivot().x, 0.5f);
  // Pivots are fractions of the stored rectangle with y counted upwards, so 2 pixels down in a
  // rectangle 2 high gives 0.
  EXPECT_FLOAT_EQ(s->pivot().y, 0.f);
  auto c = sheet->GetSprite(sheet->frames()[0], {0.5f, 0.5f});  // untrimmed centre (2, 2 down)
  EXPECT_FLOAT_EQ(c->pivot().x, 0.5f);
  // The centre (2, 2) less the offset (1, 2) is (1, 0) in the stored rectangle: half its width,
  // and its top edge, which is y = 1.
  EXPECT_FLOAT_EQ(c->pivot().y, 1.f);

  SpriteSheetData outside;
  // Starts inside the 4 x 4 image but reaches 2 + 4 = 6 on both axes.
  outside.frames.push_back({"big", 2, 2, 4, 4});
  try {
    SpriteSheet::FromData(outside, Texture::Solid(4, 4, 0xffffffff));
    // Reached only if FromData returns; the expected path is the throw, whose message must name
    // the frame.
    FAIL() << "a frame outside the image was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"big\""), std::string::npos);
  }
}

TEST(SpriteSheetFiles, ImageComesFromTheSheetsFolderOnly) {
  engine::testing::Harness h;
  animtest::AssetFolder assets;
  assets.WritePng("sprites/a.png", 8, 4);
  // This image really exists, so b.xml must be refused for where it points and not for a missing
  // file.
  assets.WritePng("secret.png", 8, 4);
  assets.Write("sprites/a.xml", R"(<TextureAtlas><SubTexture name="f0" x="4" y="0" width="4" height="4"/></TextureAtlas>)");
  // The path stays inside the asset root but leaves the sheet's own folder, which is the tighter
  // limit tested here.
  assets.Write("sprites/b.xml", R"(<TextureAtlas imagePath="../secret.png"><SubTexture name="f0" x="0" y="0" width="4" height="4"/></TextureAtlas>)");
  // The frame ends at x = 6 + 4 = 10, past the image's width of 8.
  assets.Write("sprites/c.xml", R"(<TextureAtlas imagePath="a.png"><SubTexture name="f0" x="6" y="0" width="4" height="4"/></TextureAtlas>)");

  auto a = SpriteSheet::Load(assets.Path("sprites/a.xml"));  // no imagePath: a.png beside it
  ASSERT_TRUE(a);
  EXPECT_EQ(a->texture()->width(), 8);
  EXPECT_EQ(a->GetSprite(*a->Find("f0"))->rect(), (Rect{4, 0, 4, 4}));
  // While the first result is held, a second load of the same path gives back the same sheet.
  EXPECT_EQ(SpriteSheet::Load(assets.Path("sprites/a.xml")), a);

  EXPECT_EQ(SpriteSheet::Load(assets.Path("sprites/b.xml")), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "outside the sheet's folder"));
  EXPECT_EQ(SpriteSheet::Load(assets.Path("sprites/c.xml")), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "lies outside the 8 by 4 image"));
}

}  // namespace
