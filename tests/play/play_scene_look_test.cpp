// The play scene as a player sees it: a screenshot of a song in progress on the test stage,
// drawn headless, with its receptors, notes and HUD where the layout puts them.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/io/files.h"
#include <cstdlib>
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const engine::Texture& t, int x, int y) {
  const std::uint8_t* p = &t.pixels()[(std::size_t(y) * t.width() + x) * 4];
  return {p[0], p[1], p[2]};
}

class PlaySceneLook : public PlayTest {
 protected:
  PlaySceneLook() : PlayTest(1.0 / 60) {
    engine::RendererOptions ro;
    ro.headless = true;
    drawing_ = engine::Renderer::Init(ro);
  }
  ~PlaySceneLook() override { engine::Renderer::Shutdown(); }
  bool drawing_ = false;
};

TEST_F(PlaySceneLook, ASongInProgressShowsBothRowsNotesAndTheHud) {
  ASSERT_TRUE(drawing_);
  Section mine{true, {}}, theirs{false, {}};
  for (int i = 0; i < 16; ++i) {
    theirs.notes.push_back(N(std::to_string(2000 + 125 * i), std::to_string(i % 4), i % 5 == 0 ? "375" : "0"));
    mine.notes.push_back(N(std::to_string(2100 + 125 * i), std::to_string(i % 4), i % 6 == 0 ? "500" : "0"));
  }
  Play(Chart(120, 2, {theirs, mine}), 10);
  ASSERT_TRUE(RunUntilStopwatch(1700));
  const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/play_scene.png";
  engine::Renderer::RequestScreenshot(out);
  h.Step();
  ASSERT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  auto shot = engine::Texture::LoadFromFile(out);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 1280);
  // 720 pixels show 10.8 units: the receptor rows sit 4.45 units above the centre (row 63),
  // the player's at x = 4.8 and the opponent's at x = -4.8, lanes 1.1 apart.
  const float ppu = 720 / 10.8f;
  for (float rowX : {4.8f, -4.8f})
    for (int lane = 0; lane < 4; ++lane) {
      const int x = int(640 + (rowX + (lane - 1.5f) * 1.1f) * ppu), y = int(360 - 4.45f * ppu);
      const Rgb p = PixelAt(*shot, x, y);
      EXPECT_NEAR(p.r, 140, 12) << "receptor at " << x << "," << y;
      EXPECT_NEAR(p.g, 140, 12);
    }
  // The health bar at the bottom: half the opponent's red, half the player's green.
  EXPECT_GT(PixelAt(*shot, 640 - 150, 720 - 88).r, 150);
  EXPECT_GT(PixelAt(*shot, 640 + 150, 720 - 88).g, 150);
  // Notes on their way up below the rows: some lane colour below the opponent's left lane.
  bool noteSeen = false;
  for (int y = 100; y < 600 && !noteSeen; y += 4) {
    const Rgb p = PixelAt(*shot, int(640 + (-4.8f - 1.65f) * ppu), y);
    noteSeen = p.r > 150 && p.b > 200 && p.g < 120;  // the left lane's purple
  }
  EXPECT_TRUE(noteSeen);
}

// With the content build's notes sheet (when this build has made it), the same song shows the
// drawn receptors and arrows instead of the plain shapes.
TEST_F(PlaySceneLook, WithContentTheNotesSheetIsUsed) {
  ASSERT_TRUE(drawing_);
  const char* env = std::getenv("GLOAMREEL_ASSET_DIR");
  const std::string assets = env && *env ? env : std::string(GLOAMREEL_BUILD_DIR) + "/assets";
  if (!engine::Files::IsFile(assets + "/sprites/notes.xml")) GTEST_SKIP() << "no notes sheet in " << assets;
  engine::AssetPaths::SetRoot(assets);
  PlaySceneArt::ResetCache();
  Section mine{true, {}}, theirs{false, {}};
  for (int i = 0; i < 16; ++i) {
    theirs.notes.push_back(N(std::to_string(2000 + 125 * i), std::to_string(i % 4), i % 5 == 0 ? "375" : "0"));
    mine.notes.push_back(N(std::to_string(2100 + 125 * i), std::to_string(i % 4), i % 6 == 0 ? "500" : "0"));
  }
  Play(Chart(120, 2, {theirs, mine}), 10);
  ASSERT_TRUE(RunUntilStopwatch(1700));
  EXPECT_TRUE(PlaySceneArt::Get().fromSheet);
  const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/play_scene_content.png";
  engine::Renderer::RequestScreenshot(out);
  h.Step();
  ASSERT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  auto shot = engine::Texture::LoadFromFile(out);
  ASSERT_NE(shot, nullptr);
  // Every receptor is drawn (not the camera's background) where the layout puts it.
  const float ppu = 720 / 10.8f;
  const Rgb background = PixelAt(*shot, 640, 200);
  for (float rowX : {4.8f, -4.8f})
    for (int lane = 0; lane < 4; ++lane) {
      const int x = int(640 + (rowX + (lane - 1.5f) * 1.1f) * ppu), y = int(360 - 4.45f * ppu);
      int differing = 0;
      for (int dy = -20; dy <= 20; dy += 5)
        for (int dx = -20; dx <= 20; dx += 5) {
          const Rgb p = PixelAt(*shot, x + dx, y + dy);
          differing += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60;
        }
      EXPECT_GT(differing, 10) << "receptor at " << x << "," << y;
    }
}

}  // namespace
}  // namespace play_test
