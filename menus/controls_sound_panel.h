#pragma once
// ControlsSoundPanel: the options menu's panel for the keys of the eight lane bindings, the
// volume, ghost tapping, the calibration (audio and visual offsets, with the tap-along screen)
// and the frame pacing (vsync, frame-rate cap). Choosing a binding and pressing a new key
// rebinds that lane (a key already bound elsewhere swaps places with the old one, so no lane is
// left without a key); Escape gives up waiting. Every change is stored at once and applied to
// the game as the menu scene's start-up applies the stored settings.
//
// While the panel is open it takes the keys: Up/Down/Left/Right choose, Return changes the
// chosen binding or switch (on the audio offset's row it opens the tap-along screen),
// Left/Right set the volume, the offsets and the frame cap on their rows, Escape closes the
// panel.
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class ControlsSoundPanel : public engine::Component {
 public:
  // Rows of the panel: the eight bindings (lane by lane, main key then second key), then the
  // volume, ghost tapping, the audio and visual offsets, vsync and the frame cap.
  static constexpr int kBindingRows = 8;
  static constexpr int kVolumeRow = 8;
  static constexpr int kGhostRow = 9;
  static constexpr int kAudioOffsetRow = 10;
  static constexpr int kVisualOffsetRow = 11;
  static constexpr int kVsyncRow = 12;
  static constexpr int kFrameCapRow = 13;
  static constexpr int kRows = 14;
  static constexpr float kVolumeStep = 0.05f;
  static constexpr int kOffsetStep = 5;  // ms a Left or Right moves an offset
  // The frame caps Left and Right step through (0: the display's rate).
  static constexpr std::array<int, 9> kFrameCaps = {0, 30, 60, 75, 90, 120, 144, 165, 240};

  // Indexed by binding (settings_keys::kLaneKeys order: main keys of lanes 0-3, then second
  // keys of lanes 0-3).
  std::array<engine::Ref<engine::Text>, 8> keyLabels;
  // Indexed by row (see above): what shows the chosen row.
  std::array<engine::Ref<engine::Graphic>, kRows> rowMarks;
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Text> volumeText;
  engine::Ref<engine::Toggle> ghostToggle;
  engine::Ref<engine::Text> audioOffsetText, visualOffsetText, frameCapText;
  engine::Ref<engine::Toggle> vsyncToggle;
  engine::Ref<engine::GameObject> calibrationScreen;  // carries an AudioCalibration
  engine::Ref<engine::Text> hintText;

  // Waits for the next key for a binding (0-7).
  void BeginRebind(int binding);
  void CancelRebind();
  bool waitingForKey() const { return capturing_ >= 0; }
  void SetVolume(float volume);
  void SetGhostTapping(bool on);
  // Offsets in ms (kept within ±settings_keys::kMaxOffsetMs), vsync, the frame cap in frames a
  // second (0: the display's rate). Each is stored and takes effect at once (the offsets from
  // the next song).
  void SetAudioOffset(int ms);
  void SetVisualOffset(int ms);
  void SetVsync(bool on);
  void SetFrameCap(int fps);
  void OpenCalibration();
  bool calibrating() const;
  // Puts every binding, the volume, ghost tapping, the offsets and the pacing back to their
  // defaults.
  void ResetDefaults();
  void Close();
  int selectedRow() const { return selected_; }

  // Stores `key` for a binding; a binding that already had that key gets the old key of this
  // one. False (nothing stored) for keys a lane cannot take.
  static bool Rebind(int binding, engine::KeyCode key);
  // Keys a lane cannot take: Escape (gives up), the pause key, F11 (full screen), the mouse and
  // the gamepad's own buttons.
  static bool CanBind(engine::KeyCode key);
  // How a key is shown: "←", "A", "Space", "F5"...
  static std::string KeyLabel(engine::KeyCode key);
  // The binding shown in row `row` (0-7): rows go lane by lane, main then second.
  static int BindingOfRow(int row) { return row / 2 + 4 * (row % 2); }
  static engine::KeyCode StoredKey(int binding);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
  void Choose(int row);
  void Activate();
  void ShowHint();

  int selected_ = 0;
  int capturing_ = -1;
  engine::Subscription volumeListener_;
  engine::Subscription ghostListener_;
  engine::Subscription vsyncListener_;
  bool wasCalibrating_ = false;
  std::string refusal_;
  std::int64_t openedFrame_ = -1;  // the key that opened the panel is not read again
};

}  // namespace Gloamreel
