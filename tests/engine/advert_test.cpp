// Adverts: our own cards, timed on the engine clock; off by a setting; immediate when headless;
// interstitials off on this desktop build unless turned on. The suite turns them on, except
// where it checks the desktop default.
#include <gtest/gtest.h>

#include "engine/input/key_code.h"
#include "engine/io/settings.h"
#include "engine/platform/advert.h"
#include "engine/testing/harness.h"

namespace {
using engine::Adverts;

// Checks when advert cards appear, how long they stay and when a reward is granted. Requests go to
// the static Adverts class, harness time moves the cards on, and counters, log lines or a
// screenshot show the outcome. Cards need ShowMode::Cards, set before the request; without it a
// headless request completes at once. Settings and Adverts are shared state, so each test starts
// from a reset with interstitials turned on.
class AdvertTest : public ::testing::Test {
 protected:
  // The harness member is built before this body runs, so the reset and the setting apply with the
  // harness already in place.
  AdvertTest() {
    Adverts::ResetAll();
    engine::Settings::SetInt("interstitialsOn", 1);
  }
  // Runs while the harness is still alive, and leaves no card or count for the next test.
  ~AdvertTest() override { Adverts::ResetAll(); }
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    // Steps of a tenth of a second keep the sums simple: 1.9 s is 19 steps.
    o.step = 0.1;
    return o;
  }
  engine::testing::Harness h{Options()};
};

TEST_F(AdvertTest, HeadlessRequestsCompleteAtOnceAndSaySo) {
  int rewards = 0;
  Adverts::ShowInterstitial();
  Adverts::ShowRewarded([&] { ++rewards; });
  // No step was run, so the callback must have been called inside ShowRewarded itself.
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Adverts::showing());
  EXPECT_TRUE(h.LogContains("Advert: interstitial"));
  EXPECT_TRUE(h.LogContains("Advert: rewarded"));
  EXPECT_EQ(Adverts::interstitialRequests(), 1);
  EXPECT_EQ(Adverts::rewardedRequests(), 1);
}

TEST_F(AdvertTest, AnInterstitialCardClosesItselfAfterTwoSeconds) {
  Adverts::SetShowMode(Adverts::ShowMode::Cards);
  Adverts::ShowInterstitial();
  EXPECT_TRUE(Adverts::showing());
  // Stops one step short of the two seconds; the 0.2 s that follow carry it past the end.
  h.RunFor(1.9);
  EXPECT_TRUE(Adverts::showing());
  EXPECT_NEAR(Adverts::remainingSeconds(), 0.1, 1e-6);
  h.RunFor(0.2);
  EXPECT_FALSE(Adverts::showing());
}

TEST_F(AdvertTest, ARewardIsGrantedOnlyWhenTheCardIsWatchedToItsEnd) {
  Adverts::SetShowMode(Adverts::ShowMode::Cards);
  int rewards = 0;
  Adverts::ShowRewarded([&] { ++rewards; });
  h.RunFor(4.8);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(Adverts::showingRewarded());
  // 4.8 and 0.3 make 5.1 s, just past the five-second card.
  h.RunFor(0.3);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Adverts::showing());
  // Longer than a whole card, to catch a callback that runs twice.
  h.RunFor(6);
  EXPECT_EQ(rewards, 1);

  // Escape closes it early, with nothing granted; so does a newer request.
  Adverts::ShowRewarded([&] { ++rewards; });
  h.input().KeyDownAt(h.now() + 1, engine::KeyCode::Escape);
  h.RunFor(1.2);
  EXPECT_FALSE(Adverts::showing());
  Adverts::ShowRewarded([&] { ++rewards; });
  // Replaces the rewarded card. Six seconds outlast either card, so the dropped reward would have
  // shown by now.
  Adverts::ShowInterstitial();
  h.RunFor(6);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(h.LogContains("no reward"));
}

TEST_F(AdvertTest, TheSettingSwitchesThemOff) {
  Adverts::SetShowMode(Adverts::ShowMode::Cards);
  engine::Settings::SetInt("advertsOff", 1);
  int rewards = 0;
  Adverts::ShowInterstitial();
  EXPECT_FALSE(Adverts::showing());
  // With adverts off the reward is still given, at once and without a card.
  Adverts::ShowRewarded([&] { ++rewards; });
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Adverts::showing());
  engine::Settings::SetInt("advertsOff", 0);
  Adverts::ShowInterstitial();
  EXPECT_TRUE(Adverts::showing());
}

TEST_F(AdvertTest, OnTheDesktopInterstitialsWaitForTheSettingAndRewardedCardsDoNot) {
  Adverts::SetShowMode(Adverts::ShowMode::Cards);
  // Removes what the fixture set, so the default for a missing key decides.
  engine::Settings::DeleteKey("interstitialsOn");
  Adverts::ShowInterstitial();
  EXPECT_FALSE(Adverts::showing()) << "off when never set";
  EXPECT_EQ(Adverts::interstitialRequests(), 1) << "still counted as asked for";
  int rewards = 0;
  Adverts::ShowRewarded([&] { ++rewards; });
  EXPECT_TRUE(Adverts::showingRewarded()) << "the card the player asked for shows";
  h.RunFor(5.1);
  EXPECT_EQ(rewards, 1);
  engine::Settings::SetInt("interstitialsOn", 1);
  Adverts::ShowInterstitial();
  EXPECT_TRUE(Adverts::showing());
  // Without this the open card would keep showing() true and hide the result of the next request.
  Adverts::Close();
  // "advertsOff" keeps its meaning over it.
  engine::Settings::SetInt("advertsOff", 1);
  Adverts::ShowInterstitial();
  EXPECT_FALSE(Adverts::showing());
}

}  // namespace

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

TEST_F(AdvertTest, TheCardCoversTheScreen) {
  engine::RendererOptions ro;
  ro.headless = true;
  ASSERT_TRUE(engine::Renderer::Init(ro));
  Adverts::SetShowMode(Adverts::ShowMode::Cards);
  Adverts::ShowRewarded([] {});
  const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/advert_card.png";
  // The picture is taken during the next step, so the request must come before it.
  engine::Renderer::RequestScreenshot(out);
  h.Step();
  ASSERT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  auto shot = engine::Texture::LoadFromFile(out);
  ASSERT_NE(shot, nullptr);
  // Four bytes a pixel, row after row: in a picture 1280 wide, (640, 156) starts at byte (156 *
  // 1280 + 640) * 4 = 801280.
  auto at = [&](int x, int y) { return &shot->pixels()[(std::size_t(y) * shot->width() + x) * 4]; };
  // The orange stripe along the card's top edge (canvas y 558..570 = rows 150..162).
  const std::uint8_t* stripe = at(640, 156);
  // Byte 0 is red and byte 2 blue; orange is high in the first and low in the second.
  EXPECT_GT(stripe[0], 200);
  EXPECT_LT(stripe[2], 100);
  // The dimmed screen around the card.
  const std::uint8_t* outside = at(40, 40);
  EXPECT_LT(outside[0] + outside[1] + outside[2], 60);
  Adverts::Close();
  engine::Renderer::Shutdown();
}

}  // namespace
