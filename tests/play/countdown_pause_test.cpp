// The screens around the song: the countdown on the beat, the pause menu and its list, GoUp.
#include <map>

#include "engine/anim/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "play/countdown.h"
#include "play/go_up.h"
#include "play/pause_item.h"
#include "play/pause_screen.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

using engine::GameObject;

// Adds nothing to PlayTest; it only gives the tests that need no pause menu a suite of their own.
// GoogleTest builds a new fixture object for each test.
class Screens : public PlayTest {};

// At 120 bpm a beat lasts 60 / 120 = 0.5 s, so the voices are due at 0, 0.5, 1.0 and 1.5 s and the
// music at 4 * 0.5 = 2.0 s, all counted from the moment the countdown is seen to start.
TEST_F(Screens, CountdownSoundsOnEachBeatAndTheMusicStartsFourBeatsIn) {
  TestStage::SetSong(ChartJson(120, {{true, {{3000, 0}}}}), TestStage::SilentClip(5), TestStage::SilentClip(5));
  TestStage::UseForStage(0);
  h.LoadScene(1);
  double started = -1, music = -1;
  std::map<std::string, double> heard;
  std::map<std::string, std::string> pictureAt;
  h.RunUntil([&] {
    LoadSong* s = song();
    // The condition is also polled while there is no song controller or countdown yet, so both are
    // checked before use.
    Countdown* c = s ? s->countdown.Get() : nullptr;
    if (!c) return false;
    const double now = h.now();
    // This has to come before the voices are looked at: "three" may sound in the very poll that
    // sees the start, and its time is taken relative to started.
    if (c->hasCoundDownStarted && started < 0) started = now;
    const std::pair<const char*, engine::AudioSource*> voices[] = {
        {"three", c->three.Get()}, {"two", c->two.Get()}, {"one", c->one.Get()}, {"go", c->go.Get()}};
    for (auto [name, src] : voices)
      if (src && src->isPlaying() && !heard.count(name)) {
        // Only the first poll that finds a voice playing is recorded; the picture is read in that
        // same poll, so the two belong together.
        heard[name] = now - started;
        pictureAt[name] = StateOf(c->countdown.Get());
      }
    if (s->songStarted && music < 0) music = now - started;
    return music >= 0;
  });
  ASSERT_GE(started, 0);
  // Checked before the lookups below, because operator[] would insert 0.0 for a voice never heard,
  // and "three" would then pass.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_NEAR(heard["three"], 0.0, 0.0015);
  EXPECT_NEAR(heard["two"], 0.5, 0.0015);
  EXPECT_NEAR(heard["one"], 1.0, 0.0015);
  EXPECT_NEAR(heard["go"], 1.5, 0.0015);
  EXPECT_NEAR(music, 2.0, 0.0015);
  // The pictures follow the triggers: nothing with "three", then the three words.
  EXPECT_EQ(pictureAt["three"], "Active");
  EXPECT_EQ(pictureAt["two"], "Ready?");
  EXPECT_EQ(pictureAt["one"], "Set");
  EXPECT_EQ(pictureAt["go"], "Go");
  Countdown* c = song()->countdown.Get();
  EXPECT_TRUE(c->hasCountDownFinished);
  EXPECT_FALSE(c->countdown->GetBool("IsActive"));
}

class PauseMenu : public PlayTest {
 protected:
  // Opens the menu with the Return key and fetches it afresh each time, since a reloaded scene has
  // a new controller with its own menu.
  void Pause() {
    h.input().KeyDownAt(h.now() + 0.0005, KeyCode::Return);
    h.Step();
    h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Return);
    h.Step();
    menu = song()->pauseScreen->GetComponent<PauseScreen>();
    ASSERT_NE(menu, nullptr);
  }
  // Press and release fall in separate steps, so one tap takes two steps.
  void Tap(KeyCode key) {
    h.input().KeyDownAt(h.now() + 0.0005, key);
    h.Step();
    h.input().KeyUpAt(h.now() + 0.0005, key);
    h.Step();
  }
  // Reads through menu, so it is valid only after Pause().
  int padding() const { return menu->layoutGroup->padding.top; }
  PauseScreen* menu = nullptr;
};

TEST_F(PauseMenu, TheListWrapsRoundAndScrollsBackToWhereItStarted) {
  GlobalDataSfutt::ghostTapping = true;
  StartSong(ChartJson(120, {{true, {{2500, 0}}}}));
  Pause();
  EXPECT_TRUE(song()->paused);
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 1) << "an advert each time the menu shows";
  EXPECT_EQ(menu->lenght, 3);
  EXPECT_EQ(menu->SongText->text, "Song : Test Song");
  EXPECT_EQ(menu->ModeText->text, "Mode : Easy");
  const int top = padding();

  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  // Gives the scroll and the text sizes time to settle before they are measured.
  h.RunFor(0.3);
  EXPECT_EQ(menu->selectedItem, 2);
  // Two moves of 208 shift the top padding by 416.
  EXPECT_EQ(padding(), top - 2 * 208) << "one item per move";
  EXPECT_EQ(PauseScreen::btnId, 2);
  EXPECT_EQ(menu->items[2]->text->fontSize, 78) << "the highlighted item is half as large again";
  EXPECT_EQ(menu->items[0]->text->fontSize, 52);

  Tap(KeyCode::DownArrow);  // past the last: round to the first
  // The selection wraps at once, while the scroll is checked only after a further 0.3 s.
  EXPECT_EQ(menu->selectedItem, 0);
  h.RunFor(0.3);
  EXPECT_EQ(padding(), top) << "the list is back at its start";
  EXPECT_EQ(PauseScreen::btnId, 0);

  menu->ClickUp();  // before the first: round to the last
  h.Step();
  EXPECT_EQ(menu->selectedItem, 2);
  h.RunFor(0.3);
  EXPECT_EQ(padding(), top - 2 * 208);
}

TEST_F(PauseMenu, ReturnContinuesWhateverIsHighlightedAndOkActsOnTheItem) {
  GlobalDataSfutt::ghostTapping = true;
  StartSong(ChartJson(120, {{true, {{2500, 0}}}}));
  Pause();
  Tap(KeyCode::DownArrow);  // "Restart Song"
  EXPECT_EQ(PauseScreen::btnId, 1);
  Tap(KeyCode::Return);
  EXPECT_FALSE(song()->paused) << "the pause key continues";
  EXPECT_FALSE(song()->pauseScreen->activeInHierarchy());

  Pause();
  EXPECT_EQ(menu->selectedItem, 1) << "the highlight is kept between pauses";
  EXPECT_EQ(engine::Adverts::interstitialRequests(), 2);
  // The id is kept rather than the pointer, because the reload replaces the controller.
  const auto before = song()->instanceId();
  menu->ClickOk();
  EXPECT_TRUE(song()->blackFade->IsTriggerSet("Change"));
  h.Step(2);  // the reload, then the new controller's start
  ASSERT_NE(song(), nullptr);
  EXPECT_NE(song()->instanceId(), before) << "the play scene loaded again";
  EXPECT_FALSE(song()->songStarted);

  // Space confirms from the keyboard: "Resume".
  ASSERT_TRUE(h.RunUntil([&] { return song() && song()->songStarted; }, 30000));
  Pause();
  EXPECT_EQ(menu->selectedItem, 0);
  h.Step();
  Tap(KeyCode::Space);
  EXPECT_FALSE(song()->paused);
}

TEST_F(Screens, GoUpClimbsOnlyAfterTheCountdown) {
  // A beat at 120 bpm is 0.5 s, and a quarter of it is 0.125 s.
  Songdata::Initialize(120);  // a step of 0.125 s
  GameObject* cd = GameObject::Create(Countdown::kObjectName);
  auto* countdown = cd->AddComponent<Countdown>();
  GameObject* row = GameObject::Create("Lane Row");
  row->AddComponent<GoUp>();
  h.Step();
  h.RunFor(0.2);
  EXPECT_EQ(row->transform().position().y, 0);
  // Set by hand, as no song is loaded here to run the countdown.
  countdown->hasCountDownFinished = true;
  h.RunFor(0.1);
  const float y1 = row->transform().position().y;
  h.RunFor(0.1);
  const float y2 = row->transform().position().y;
  EXPECT_GT(y1, 0);
  // Both stretches last 0.1 s, so the second climb must match the first within a tenth: if y1 were
  // 1, y2 would have to lie between 1.9 and 2.1.
  EXPECT_NEAR(y2 - y1, y1, y1 * 0.1f) << "a steady climb";
}

}  // namespace
}  // namespace play_test
