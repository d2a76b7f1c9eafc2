// Calibration and frame pacing in the controls-and-sound panel: the offsets and the frame cap
// step with Left and Right, vsync switches, defaults restore them; the tap-along screen measures
// scripted taps on its clicks and proposes the audio offset, or proposes nothing for taps too
// uneven to tell.
#include <cmath>
#include <cstdlib>

#include "core/settings_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/render/renderer.h"
#include "menus/audio_calibration.h"
#include "menus/controls_sound_panel.h"
#include "menu_test_support.h"

namespace menu_test {
namespace {

using namespace Gloamreel;
using engine::KeyCode;
namespace keys = settings_keys;

class Calibration : public MenuTest {
 protected:
  ControlsSoundPanel& OpenPanel() {
    ToMainMenu();
    OpenEntry(2);
    Press(KeyCode::C);
    EXPECT_TRUE(Shown(options().controlsPanel));
    return *options().controlsPanel->GetComponent<ControlsSoundPanel>();
  }
  void ToRow(ControlsSoundPanel& panel, int row) {
    for (int i = 0; i < 20 && panel.selectedRow() != row; ++i) Press(KeyCode::DownArrow);
    ASSERT_EQ(panel.selectedRow(), row);
  }
  int Stored(const SettingKey& k) { return engine::Settings::GetInt(k.key, k.intDefault); }
  AudioCalibration& Screen(ControlsSoundPanel& panel) { return *panel.calibrationScreen->GetComponent<AudioCalibration>(); }

  // Taps a lane key `late` ms after each of the next `taps` clicks (the key's press stamped to
  // the millisecond), `jitter(k)` added to the k-th.
  void TapAlong(AudioCalibration& screen, int taps, double late, double (*jitter)(int)) {
    engine::AudioSource& clicks = *screen.metronome;
    const double first = std::floor(clicks.time() * 1000 / TapAlong::kBeatMs) + 1;  // the next click
    for (int k = 0; k < taps; ++k) {
      const double trackMs = (first + k) * TapAlong::kBeatMs + late + jitter(k);
      const double at = h.now() + (trackMs - clicks.time() * 1000) / 1000;
      h.input().KeyDownStampedAt(at, KeyCode::LeftArrow);
      h.input().KeyUpStampedAt(at + 0.06, KeyCode::LeftArrow);
      while (h.now() < at + 0.1) h.Step();
    }
  }
};

TEST_F(Calibration, OffsetsAndPacingStepStoreAndReset) {
  ControlsSoundPanel& panel = OpenPanel();
  ToRow(panel, ControlsSoundPanel::kAudioOffsetRow);
  Press(KeyCode::RightArrow);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Stored(keys::kAudioOffsetMs), 10);
  EXPECT_EQ(panel.audioOffsetText->text, "+10 ms");
  Press(KeyCode::DownArrow);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Stored(keys::kVisualOffsetMs), -5);
  EXPECT_EQ(panel.visualOffsetText->text, "-5 ms");
  // The offsets stay within half a second either way.
  panel.SetVisualOffset(-9000);
  EXPECT_EQ(Stored(keys::kVisualOffsetMs), -keys::kMaxOffsetMs);
  Press(KeyCode::DownArrow);
  ASSERT_EQ(panel.selectedRow(), ControlsSoundPanel::kVsyncRow);
  EXPECT_TRUE(panel.vsyncToggle->isOn()) << "on by default";
  Press(KeyCode::Return);
  EXPECT_EQ(Stored(keys::kVsync), 0);
  EXPECT_FALSE(panel.vsyncToggle->isOn());
  Press(KeyCode::DownArrow);
  EXPECT_EQ(panel.frameCapText->text, "Display");
  Press(KeyCode::RightArrow);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Stored(keys::kFrameRateCap), 60);
  EXPECT_EQ(panel.frameCapText->text, "60 a second");
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Stored(keys::kFrameRateCap), 240) << "round from the first to the last";
  Press(KeyCode::DownArrow);
  EXPECT_EQ(panel.selectedRow(), 0) << "round to the first row";
  panel.ResetDefaults();
  for (const SettingKey& k : {keys::kAudioOffsetMs, keys::kVisualOffsetMs, keys::kVsync, keys::kFrameRateCap})
    EXPECT_EQ(Stored(k), k.intDefault) << k.key;
}

TEST_F(Calibration, TapsOnTheClicksProposeTheAudioOffset) {
  ControlsSoundPanel& panel = OpenPanel();
  ToRow(panel, ControlsSoundPanel::kAudioOffsetRow);
  Press(KeyCode::Return);
  AudioCalibration& screen = Screen(panel);
  ASSERT_TRUE(Shown(panel.calibrationScreen));
  ASSERT_TRUE(screen.metronome->isPlaying()) << "the clicks play";
  h.RunFor(0.7);
  // 40 ms late, give or take 5: four taps to settle in, sixteen counted.
  TapAlong(screen, TapAlong::kWarmUp + TapAlong::kNeeded, 40, [](int k) { return double((k * 7) % 11 - 5); });
  ASSERT_TRUE(screen.taps().done());
  ASSERT_TRUE(screen.proposal().has_value());
  EXPECT_EQ(*screen.proposal(), 40);
  EXPECT_NE(screen.resultText->text.find("40 ms after the clicks"), std::string::npos) << screen.resultText->text;
  EXPECT_EQ(Stored(keys::kAudioOffsetMs), 0) << "nothing stored before it is taken";
  // The panel did not take the taps: the lane key's row is unchanged and nothing was rebound.
  EXPECT_EQ(panel.selectedRow(), ControlsSoundPanel::kAudioOffsetRow);
  Press(KeyCode::Return);
  EXPECT_EQ(Stored(keys::kAudioOffsetMs), 40);
  EXPECT_FALSE(Shown(panel.calibrationScreen));
  EXPECT_TRUE(Shown(options().controlsPanel)) << "back on the panel, which kept the Return";
  EXPECT_EQ(panel.audioOffsetText->text, "+40 ms");
  EXPECT_EQ(screen.metronome->clip(), nullptr) << "the clicks go with the screen";
}

TEST_F(Calibration, TapsTooUnevenProposeNothing) {
  ControlsSoundPanel& panel = OpenPanel();
  ToRow(panel, ControlsSoundPanel::kAudioOffsetRow);
  Press(KeyCode::Return);
  AudioCalibration& screen = Screen(panel);
  h.RunFor(0.7);
  TapAlong(screen, TapAlong::kWarmUp + TapAlong::kNeeded, 0, [](int k) { return k % 2 ? 130.0 : -130.0; });
  ASSERT_TRUE(screen.taps().done());
  EXPECT_FALSE(screen.proposal().has_value());
  EXPECT_NE(screen.resultText->text.find("too uneven"), std::string::npos);
  Press(KeyCode::Return);
  EXPECT_TRUE(Shown(panel.calibrationScreen)) << "nothing to use";
  Press(KeyCode::Escape);
  EXPECT_FALSE(Shown(panel.calibrationScreen));
  EXPECT_TRUE(Shown(options().controlsPanel)) << "Escape leaves the screen only";
  EXPECT_EQ(Stored(keys::kAudioOffsetMs), 0);
}

// The panel and the tap-along screen as drawn, written next to the build when asked for
// (GLOAMREEL_SCREENSHOTS=1), with the content build's pictures where there are any.
TEST_F(Calibration, Look) {
  const char* wanted = std::getenv("GLOAMREEL_SCREENSHOTS");
  if (!wanted || std::string(wanted) != "1") GTEST_SKIP() << "screenshots not asked for (GLOAMREEL_SCREENSHOTS=1)";
  const std::string assets = std::string(GLOAMREEL_BUILD_DIR) + "/assets";
  if (engine::Files::IsDirectory(assets)) engine::AssetPaths::SetRoot(assets);
  engine::RendererOptions ro;
  ro.headless = true;
  ASSERT_TRUE(engine::Renderer::Init(ro));
  const std::string shots = std::string(GLOAMREEL_BUILD_DIR) + "/menu_shots";
  engine::Files::CreateDirectories(shots);
  ControlsSoundPanel& panel = OpenPanel();
  ToRow(panel, ControlsSoundPanel::kAudioOffsetRow);
  engine::Renderer::RequestScreenshot(shots + "/controls_panel.png");
  h.Step();
  Press(KeyCode::Return);
  h.RunFor(0.7);
  TapAlong(Screen(panel), TapAlong::kWarmUp + TapAlong::kNeeded, 40, [](int k) { return double((k * 7) % 11 - 5); });
  engine::Renderer::RequestScreenshot(shots + "/tap_along.png");
  h.Step();
  EXPECT_TRUE(engine::Renderer::lastScreenshotOk());
  engine::Renderer::Shutdown();
}

}  // namespace
}  // namespace menu_test
