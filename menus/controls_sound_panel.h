#pragma once
// ControlsSoundPanel: the options menu's panel for the keys of the eight lane bindings, the
// volume and ghost tapping. Choosing a binding and pressing a new key rebinds that lane (a key
// already bound elsewhere swaps places with the old one, so no lane is left without a key);
// Escape gives up waiting. Every change is stored at once and applied to the game as the menu
// scene's start-up applies the stored settings.
//
// While the panel is open it takes the keys: Up/Down/Left/Right choose, Return changes the
// chosen binding or switch, Left/Right set the volume on its row, Escape closes the panel.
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
  // volume and ghost tapping.
  static constexpr int kBindingRows = 8;
  static constexpr int kVolumeRow = 8;
  static constexpr int kGhostRow = 9;
  static constexpr int kRows = 10;
  static constexpr float kVolumeStep = 0.05f;

  // Indexed by binding (settings_keys::kLaneKeys order: main keys of lanes 0-3, then second
  // keys of lanes 0-3).
  std::array<engine::Ref<engine::Text>, 8> keyLabels;
  // Indexed by row (see above): what shows the chosen row.
  std::array<engine::Ref<engine::Graphic>, kRows> rowMarks;
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Text> volumeText;
  engine::Ref<engine::Toggle> ghostToggle;
  engine::Ref<engine::Text> hintText;

  // Waits for the next key for a binding (0-7).
  void BeginRebind(int binding);
  void CancelRebind();
  bool waitingForKey() const { return capturing_ >= 0; }
  void SetVolume(float volume);
  void SetGhostTapping(bool on);
  // Puts every binding, the volume and ghost tapping back to their defaults.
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
  std::string refusal_;
  std::int64_t openedFrame_ = -1;  // the key that opened the panel is not read again
};

}  // namespace Gloamreel
