// The title's intro: splitting the intro text, the line shown, the intro animation a second
// later, and the intro text asset itself.
#include "menu_test_support.h"

#include "engine/anim/animator.h"
#include "engine/platform/random.h"
#include "core/intro_text.h"
#include "menus/trigger_whitefade.h"
#include "scenes/menu_art.h"

namespace menu_test {
namespace {

using namespace Gloamreel;

// The top is the text before the first hyphen and the bottom is the text between the first and the
// second; anything after that is dropped. Without a hyphen the whole line is the top.
TEST(IntroText, ALineSplitsAtItsFirstTwoHyphens) {
  struct Case {
    const char* line;
    const char* top;
    const char* bottom;
  };
  const Case cases[] = {
      {"top-bottom", "top", "bottom"},
      {"one-two-three", "one", "two"},
      {"one-two-three-four", "one", "two"},
      {"-only bottom", "", "only bottom"},
      {"only top-", "only top", ""},
      {"no hyphen at all", "no hyphen at all", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const IntroLine l = IntroText::SplitLine(c.line);
    EXPECT_EQ(l.top, c.top) << c.line;
    EXPECT_EQ(l.bottom, c.bottom) << c.line;
  }
}

// The result has one entry more than there are line feeds, so even an empty text gives one empty
// line.
TEST(IntroText, LinesSplitAtLineFeedsAndATrailingOneMakesAnEmptyLine) {
  EXPECT_EQ(IntroText::SplitLines("a-b\nc-d"), (std::vector<std::string>{"a-b", "c-d"}));
  EXPECT_EQ(IntroText::SplitLines("a-b\n"), (std::vector<std::string>{"a-b", ""}));
  EXPECT_EQ(IntroText::SplitLines(""), (std::vector<std::string>{""}));
}

TEST(IntroText, TheShippedIntroTextFollowsTheFormat) {
  // The text is read from the source tree, so the test checks the file as it is edited, not a
  // built copy.
  const std::string text = engine::Files::ReadAllText(std::string(GLOAMREEL_SOURCE_DIR) + "/assets/text/intro.txt");
  const auto lines = IntroText::SplitLines(text);
  ASSERT_GE(lines.size(), 10u);
  for (const std::string& line : lines) {
    // A line feed at the end of the file fails here too, since it makes an empty last line that
    // has no hyphen.
    EXPECT_NE(line.find('-'), std::string::npos) << "every line needs its hyphen (the last one too): \"" << line << "\"";
    const IntroLine l = IntroText::SplitLine(line);
    EXPECT_FALSE(l.top.empty()) << line;
    EXPECT_FALSE(l.bottom.empty()) << line;
    // Lines are split at line feeds alone, so a carriage return would stay at the end of the text
    // shown.
    EXPECT_EQ(line.find('\r'), std::string::npos);
  }
}

using Intro = MenuTest;

TEST_F(Intro, ShowsOneLineAndPlaysTheIntroASecondLater) {
  engine::GameObject* go = engine::GameObject::Create("Intro text");
  auto* intro = go->AddComponent<TriggerWhitefade>();
  // With a single line the random pick has one outcome, and the third part checks that text after
  // the second hyphen is not shown.
  intro->introText = "first top-first bottom-never shown";
  intro->topText = engine::GameObject::Create("Top", &go->transform())->AddComponent<engine::Text>();
  intro->BottomText = engine::GameObject::Create("Bottom", &go->transform())->AddComponent<engine::Text>();
  menu_art::ControllerBuilder b("intro_test");
  b.Clip("Idle", "", false, 0, 0.1f).Clip("Intro", "", false, 0, 0.5f).State("Idle", "Idle").State("Intro", "Intro");
  intro->animator = go->AddComponent<engine::Animator>();
  intro->animator->runtimeAnimatorController = b.Build();
  engine::GameObject* flash = engine::GameObject::Create("Flash");
  menu_art::ControllerBuilder f("flash_test");
  // The controller declares the trigger but has no transition that uses it, so a trigger once set
  // stays set for the check at the end.
  f.Trigger("Start").Clip("Clear", "", false, 0, 0.1f).State("Clear", "Clear");
  intro->whiteFade = flash->AddComponent<engine::Animator>();
  intro->whiteFade->runtimeAnimatorController = f.Build();

  h.Step();
  EXPECT_EQ(intro->topText->text, "first top");
  EXPECT_EQ(intro->BottomText->text, "first bottom");
  h.RunFor(0.9);
  // After 0.9 s the intro is still waiting. The next 0.2 s passes the one-second mark but ends
  // well inside the 0.5 s Intro clip.
  EXPECT_TRUE(intro->animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  h.RunFor(0.2);
  EXPECT_TRUE(intro->animator->GetCurrentAnimatorStateInfo().IsName("Intro"));
  // The animation's event.
  EXPECT_TRUE(go->SendMessage("triggerAnimation"));
  // The message above calls the method by name, as the clip's event would, and its effect is to
  // set the flash animator's trigger.
  EXPECT_TRUE(intro->whiteFade->IsTriggerSet("Start"));
}

TEST_F(Intro, EveryLineCanBePicked) {
  std::set<std::string> seen;
  for (int i = 0; i < 60 && seen.size() < 3; ++i) {
    // Each round has its own fixed seed, so every run makes the same picks. The loop ends early
    // once all three lines have been seen.
    engine::Random::InitState(std::uint32_t(i));
    engine::GameObject* go = engine::GameObject::Create("Intro " + std::to_string(i));
    auto* intro = go->AddComponent<TriggerWhitefade>();
    intro->introText = "a-1\nb-2\nc-3";
    // The bottom text and both animators are left unset, so the component has to show its top line
    // without them.
    intro->topText = go->AddComponent<engine::Text>();
    h.Step();
    seen.insert(intro->topText->text);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace menu_test
