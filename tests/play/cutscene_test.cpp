// A story song that opens with its stage's cutscene: the video plays full screen, then the
// countdown and the music start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "play/cutscene_player.h"
#include "play_test_support.h"

using namespace play_test;
using namespace Gloamreel;

namespace {
class Cutscene : public PlayTest {
 protected:
  Cutscene() : PlayTest(1.0 / 60.0) {}
  // A 1 s clip at 10 frames per second, made here with ffmpeg (VP8 in WebM, as cutscenes are).
  std::shared_ptr<engine::VideoClip> MakeClip(const std::string& source = "testsrc=size=160x120") {
    std::string path = h.dataDir() + "/cut.webm";
    std::string cmd = "ffmpeg -nostdin -y -loglevel error -f lavfi -i " + source + ":rate=10:duration=1 "
                      "-c:v libvpx -b:v 200k '" + path + "'";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    return std::make_shared<engine::VideoClip>(path);
  }
  std::string OneNoteChart() { return Chart(120, 1, {Section{true, {N("3000", "0")}}}); }
};
}  // namespace

TEST_F(Cutscene, StoryModePlaysTheCutsceneThenStartsTheSong) {
  auto clip = MakeClip();
  if (!clip) GTEST_SKIP() << "ffmpeg could not make a test video";
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Test Song"};
  TestStage::SetSong(OneNoteChart(), TestStage::SilentClip(5));
  TestStage::config().cutVideo = {clip};
  engine::Settings::SetInt("controlType", 0);  // the pads (without a touch screen none show by default)
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([] { return CutscenePlayer::instance && CutscenePlayer::instance->playing(); }, 120));
  EXPECT_TRUE(engine::GameObject::Find("Video")) << "the picture is shown while the video plays";
  EXPECT_FALSE(song()->songStarted);
  // The clip lasts 1 s; the countdown then takes 4 beats (2 s at 120 bpm).
  ASSERT_TRUE(h.RunUntil([] { return !CutscenePlayer::instance->playing(); }, 240));
  EXPECT_EQ(engine::GameObject::Find("Video"), nullptr) << "hidden at the end of the clip";
  EXPECT_FALSE(song()->songStarted);
  EXPECT_TRUE(RunUntilStarted());
}

TEST_F(Cutscene, FreeplayAndEmptySlotsGoStraightToTheCountdown) {
  auto clip = MakeClip();
  if (!clip) GTEST_SKIP() << "ffmpeg could not make a test video";
  for (bool story : {false, true}) {
    SCOPED_TRACE(story ? "story, empty slot" : "freeplay");
    GlobalDataSfutt::isStoryMode = story;
    GlobalDataSfutt::weekSongs = {"Test Song"};
    TestStage::SetSong(OneNoteChart(), TestStage::SilentClip(5));
    TestStage::config().cutVideo = {story ? nullptr : clip};
    h.LoadScene(kPlayScene);
    h.Step(30);
    EXPECT_FALSE(CutscenePlayer::instance && CutscenePlayer::instance->playing());
    EXPECT_TRUE(RunUntilStarted());
  }
}

TEST_F(Cutscene, AVideoThatCannotPlayDoesNotHoldUpTheSong) {
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Test Song"};
  TestStage::SetSong(OneNoteChart(), TestStage::SilentClip(5));
  TestStage::config().cutVideo = {std::make_shared<engine::VideoClip>(h.dataDir() + "/missing.webm")};
  h.LoadScene(kPlayScene);
  EXPECT_TRUE(RunUntilStarted());
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "missing.webm"));
}

// The picture reaches the screen: a screenshot (not the player's own texture) shows the video's
// colour over the whole window, the touch pads and the HUD included.
TEST_F(Cutscene, TheCutscenePictureCoversTheScreen) {
  auto clip = MakeClip("color=c=0xd02818:size=160x90");
  if (!clip) GTEST_SKIP() << "ffmpeg could not make a test video";
  engine::RendererOptions ro;
  ro.headless = true;
  ASSERT_TRUE(engine::Renderer::Init(ro));
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Test Song"};
  TestStage::SetSong(OneNoteChart(), TestStage::SilentClip(5));
  TestStage::config().cutVideo = {clip};
  engine::Settings::SetInt("controlType", 0);  // the pads (without a touch screen none show by default)
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(h.RunUntil([] { return CutscenePlayer::instance && CutscenePlayer::instance->playing(); }, 120));
  h.RunFor(0.3);
  const std::string out = h.dataDir() + "/cutscene.png";
  engine::Renderer::RequestScreenshot(out);
  h.Step();
  ASSERT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  auto shot = engine::Texture::LoadFromFile(out);
  ASSERT_NE(shot, nullptr);
  // Where the touch pads lie, the middle and the corners.
  std::vector<std::pair<int, int>> points = {{640, 360}, {40, 40}, {1240, 680}, {640, 690}};
  for (const char* pad : {"Left Button", "Right Button"})
    if (engine::GameObject* b = engine::GameObject::Find(pad)) {
      const engine::Rect r = engine::RectTransform::Of(*b)->canvasRect();
      points.push_back({int(r.x + r.width / 2), int(720 - (r.y + r.height / 2))});
    }
  ASSERT_GT(points.size(), 4u) << "the touch pads are on screen";
  for (auto [x, y] : points) {
    const std::uint8_t* p = &shot->pixels()[(std::size_t(y) * shot->width() + x) * 4];
    EXPECT_NEAR(p[0], 0xd0, 24) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], 0x28, 24) << "at " << x << "," << y;
    EXPECT_NEAR(p[2], 0x18, 24) << "at " << x << "," << y;
  }
  engine::Renderer::Shutdown();
}
