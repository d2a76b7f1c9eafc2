/*
 * Lets the player edit the controls, sound and frame pacing settings from the keyboard or the
 * widgets. The stored settings are the only copy of each value: a setter writes there, passes the
 * change on where needed, and Refresh redraws the panel from what is stored. Update sends a
 * frame's keys to one of three states: calibration open, waiting for a new binding, or moving
 * through the rows. Rows and bindings number the lane keys differently, so BindingOfRow must
 * convert a row before it is used as a binding.
 */
#include "menus/controls_sound_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/time/time.h"
#include "engine/render/renderer.h"
#include "menus/audio_calibration.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "core/settings_keys.h"
#include "play/player.h"

namespace Gloamreel {

namespace keys = settings_keys;
using engine::KeyCode;

namespace {
// In lane order; ShowHint indexes it with the binding modulo 4.
const char* const kLaneNames[4] = {"Left", "Down", "Up", "Right"};
// A binding's mark is a frame round its key button; the wider rows' marks lie over their
// label and control, so they are see-through.
constexpr engine::Color kMarkOn{1.f, 0.82f, 0.25f, 1.f};
constexpr engine::Color kRowMarkOn{1.f, 0.82f, 0.25f, 0.28f};
constexpr engine::Color kMarkOff{1.f, 1.f, 1.f, 0.f};
}  // namespace

// The binding is used as an index unchecked, so callers must keep it within 0-7.
KeyCode ControlsSoundPanel::StoredKey(int binding) {
  const SettingKey& k = keys::kLaneKeys[binding];
  return KeyCode(engine::Settings::GetInt(k.key, k.intDefault));
}

bool ControlsSoundPanel::CanBind(KeyCode key) {
  const int code = int(key);
  // The upper limit matches the key scan in Update, which also stops before Mouse0.
  if (code <= 0 || code >= int(KeyCode::Mouse0)) return false;  // mouse buttons and gamepad
  return key != KeyCode::Escape && key != Player::pauseKey && key != KeyCode::F11;
}

bool ControlsSoundPanel::Rebind(int binding, KeyCode key) {
  if (binding < 0 || binding >= kBindingRows || !CanBind(key)) return false;
  // Read before anything is written, because the swap needs it. With Left on A and Down on S,
  // giving S to Left finds Down holding S, stores A there, and then stores S for Left.
  const KeyCode old = StoredKey(binding);
  for (int other = 0; other < kBindingRows; ++other)
    if (other != binding && StoredKey(other) == key) engine::Settings::SetInt(keys::kLaneKeys[other].key, int(old));
  engine::Settings::SetInt(keys::kLaneKeys[binding].key, int(key));
  MenuMenager::ApplySettings();
  return true;
}

std::string ControlsSoundPanel::KeyLabel(KeyCode key) {
  switch (key) {
    case KeyCode::LeftArrow: return "\xE2\x86\x90";   // ←
    case KeyCode::DownArrow: return "\xE2\x86\x93";   // ↓
    case KeyCode::UpArrow: return "\xE2\x86\x91";     // ↑
    case KeyCode::RightArrow: return "\xE2\x86\x92";  // →
    case KeyCode::Space: return "Space";
    case KeyCode::Tab: return "Tab";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::Return: return "Enter";
    case KeyCode::Escape: return "Esc";
    default: break;
  }
  const int code = int(key);
  // Counted from KeyCode::A, so C is two further on and shows as "C", a capital whatever the
  // codes' own values are.
  if (code >= int(KeyCode::A) && code <= int(KeyCode::Z)) return std::string(1, char('A' + code - int(KeyCode::A)));
  // The remaining printable ASCII codes, 33 to 126, show as their own character.
  if (code > 32 && code < 127) return std::string(1, char(code));
  if (code >= int(KeyCode::Keypad0) && code <= int(KeyCode::Keypad9))
    return "Num " + std::to_string(code - int(KeyCode::Keypad0));
  if (code >= int(KeyCode::F1) && code <= int(KeyCode::F12)) return "F" + std::to_string(code - int(KeyCode::F1) + 1);
  // Anything else takes the engine's name with its first letter raised, or its number, such as
  // "Key 300", when there is no name.
  std::string name = engine::KeyCodeName(key);
  if (name.empty()) return "Key " + std::to_string(code);
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

// The chosen row is not reset, so the panel reopens where the player left it, but a wait for a key
// never carries over.
void ControlsSoundPanel::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
  capturing_ = -1;
  refusal_.clear();
  // Each opening subscribes afresh, so OnDisable cancels these handles; otherwise listeners could
  // pile up.
  if (volumeSlider)
    volumeListener_ = volumeSlider->onValueChanged.Subscribe(*this, [this](float v) { SetVolume(v); });
  if (ghostToggle) ghostListener_ = ghostToggle->onValueChanged.Subscribe(*this, [this](bool on) { SetGhostTapping(on); });
  if (vsyncToggle) vsyncListener_ = vsyncToggle->onValueChanged.Subscribe(*this, [this](bool on) { SetVsync(on); });
  Refresh();
}

void ControlsSoundPanel::OnDisable() {
  volumeListener_.Cancel();
  ghostListener_.Cancel();
  vsyncListener_.Cancel();
  // Must come before ReleaseKeys: the calibration screen's OnDisable takes the keys for this
  // panel, and in the other order they would stay with a closed panel.
  if (calibrationScreen) calibrationScreen->SetActive(false);
  capturing_ = -1;
  MenuMenager::ReleaseKeys(this);
}

void ControlsSoundPanel::Refresh() {
  for (int b = 0; b < kBindingRows; ++b) {
    if (!keyLabels[b]) continue;
    keyLabels[b]->text = b == capturing_ ? "press a key" : KeyLabel(StoredKey(b));
  }
  const float volume = engine::Settings::GetFloat(keys::kVolume.key, keys::kVolume.floatDefault);
  // Set without notifying, because the listener calls SetVolume, which calls Refresh again. The
  // toggles below follow the same rule.
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(volume);
  // Limited to 0-1 before rounding, so an out-of-range stored value still reads as 0% to 100%;
  // 0.55 reads "55%".
  if (volumeText) volumeText->text = std::to_string(int(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * 100))) + "%";
  if (ghostToggle)
    ghostToggle->SetIsOnWithoutNotify(engine::Settings::GetInt(keys::kGhostTapping.key, keys::kGhostTapping.intDefault) != 0);
  auto ms = [](const SettingKey& k) {
    const int v = engine::Settings::GetInt(k.key, k.intDefault);
    return (v > 0 ? "+" : "") + std::to_string(v) + " ms";
  };
  if (audioOffsetText) audioOffsetText->text = ms(keys::kAudioOffsetMs);
  if (visualOffsetText) visualOffsetText->text = ms(keys::kVisualOffsetMs);
  if (vsyncToggle) vsyncToggle->SetIsOnWithoutNotify(engine::Settings::GetInt(keys::kVsync.key, keys::kVsync.intDefault) != 0);
  if (frameCapText) {
    const int cap = engine::Settings::GetInt(keys::kFrameRateCap.key, keys::kFrameRateCap.intDefault);
    frameCapText->text = cap > 0 ? std::to_string(cap) + " a second" : "Display";
  }
  for (int r = 0; r < kRows; ++r)
    if (rowMarks[r]) rowMarks[r]->color = r != selected_ ? kMarkOff : r < kBindingRows ? kMarkOn : kRowMarkOn;
  ShowHint();
}

void ControlsSoundPanel::ShowHint() {
  if (!hintText) return;
  if (capturing_ >= 0) {
    // Binding 6 is lane 2, Up, and being 4 or more it is the second key.
    const int lane = capturing_ % 4;
    hintText->text = std::string("Press the new ") + (capturing_ < 4 ? "main" : "second") + " key for " +
                     kLaneNames[lane] + "   (Esc: keep the old one)";
    // A refusal replaces the prompt and stays until a key is accepted or the wait is given up.
    if (!refusal_.empty()) hintText->text = refusal_ + "   (Esc: keep the old one)";
  } else if (selected_ == kAudioOffsetRow) {
    hintText->text = "\xE2\x86\x90 \xE2\x86\x92: change   Enter: tap along to measure it   Esc: done";
  } else if (selected_ == kVisualOffsetRow || selected_ == kFrameCapRow || selected_ == kVolumeRow) {
    hintText->text = "\xE2\x86\x90 \xE2\x86\x92: change   Arrows: choose   Esc: done";
  } else {
    hintText->text = "Arrows: choose   Enter: change   Esc: done";
  }
}

void ControlsSoundPanel::BeginRebind(int binding) {
  if (binding < 0 || binding >= kBindingRows) return;
  capturing_ = binding;
  refusal_.clear();
  // Finds the row by trying each one, the reverse of BindingOfRow: binding 5 is on row 3, since 3
  // / 2 + 4 is 5. The mark then moves there even if the call did not come from the chosen row.
  for (int r = 0; r < kBindingRows; ++r)
    if (BindingOfRow(r) == binding) selected_ = r;
  Refresh();
}

void ControlsSoundPanel::CancelRebind() {
  capturing_ = -1;
  refusal_.clear();
  Refresh();
}

void ControlsSoundPanel::SetVolume(float volume) {
  // The limits below would turn a NaN into full volume, as fmin returns its other argument.
  if (std::isnan(volume)) return;
  volume = std::fmax(0.f, std::fmin(1.f, volume));
  engine::Settings::SetFloat(keys::kVolume.key, volume);
  MenuMenager::ApplySettings();
  Refresh();
}

void ControlsSoundPanel::SetGhostTapping(bool on) {
  engine::Settings::SetInt(keys::kGhostTapping.key, on ? 1 : 0);
  MenuMenager::ApplySettings();
  Refresh();
}

void ControlsSoundPanel::SetAudioOffset(int ms) {
  // Stored without ApplySettings, unlike the volume. At the limit, a further step leaves the
  // offset where it is.
  engine::Settings::SetInt(keys::kAudioOffsetMs.key, std::clamp(ms, -keys::kMaxOffsetMs, keys::kMaxOffsetMs));
  Refresh();
}

void ControlsSoundPanel::SetVisualOffset(int ms) {
  engine::Settings::SetInt(keys::kVisualOffsetMs.key, std::clamp(ms, -keys::kMaxOffsetMs, keys::kMaxOffsetMs));
  Refresh();
}

void ControlsSoundPanel::SetVsync(bool on) {
  engine::Settings::SetInt(keys::kVsync.key, on ? 1 : 0);
  // Handed to the renderer directly instead of through ApplySettings.
  engine::Renderer::SetVSync(on);
  Refresh();
}

void ControlsSoundPanel::SetFrameCap(int fps) {
  // A negative cap becomes 0, which means the display's rate.
  engine::Settings::SetInt(keys::kFrameRateCap.key, std::max(0, fps));
  Refresh();
}

void ControlsSoundPanel::OpenCalibration() {
  if (!calibrationScreen) return;
  // Set before the screen opens, so that closing it gives the keys back to this panel.
  if (auto* c = calibrationScreen->GetComponent<AudioCalibration>()) c->returnKeysTo = this;
  calibrationScreen->SetActive(true);
}

bool ControlsSoundPanel::calibrating() const { return calibrationScreen && calibrationScreen->activeSelf(); }

// Writes the settings directly instead of calling the setters, so the game is updated and the
// panel redrawn once, after all values are in place. A wait for a key is dropped too.
void ControlsSoundPanel::ResetDefaults() {
  for (const SettingKey& k : keys::kLaneKeys) engine::Settings::SetInt(k.key, k.intDefault);
  engine::Settings::SetFloat(keys::kVolume.key, keys::kVolume.floatDefault);
  engine::Settings::SetInt(keys::kGhostTapping.key, keys::kGhostTapping.intDefault);
  for (const SettingKey& k : {keys::kAudioOffsetMs, keys::kVisualOffsetMs, keys::kVsync, keys::kFrameRateCap})
    engine::Settings::SetInt(k.key, k.intDefault);
  engine::Renderer::SetVSync(keys::kVsync.intDefault != 0);
  MenuMenager::ApplySettings();
  capturing_ = -1;
  Refresh();
}

void ControlsSoundPanel::Close() { gameObject().SetActive(false); }

void ControlsSoundPanel::Choose(int row) {
  // Wraps at both ends: -1 becomes 13 and 14 becomes 0. The second addition is needed because %
  // keeps the minus sign.
  selected_ = (row % kRows + kRows) % kRows;
  if (OptionsMenu* options = OptionsMenu::instance.Get()) options->PlayScroll();
  Refresh();
}

// The switches are flipped through their widgets, whose listeners do the storing. On the volume,
// visual offset and frame cap rows Return does nothing.
void ControlsSoundPanel::Activate() {
  if (selected_ < kBindingRows) BeginRebind(BindingOfRow(selected_));
  else if (selected_ == kGhostRow && ghostToggle) ghostToggle->SetIsOn(!ghostToggle->isOn());
  else if (selected_ == kVsyncRow && vsyncToggle) vsyncToggle->SetIsOn(!vsyncToggle->isOn());
  else if (selected_ == kAudioOffsetRow) OpenCalibration();
}

void ControlsSoundPanel::Update() {
  using engine::Input;
  if (engine::Time::frameCount() == openedFrame_) return;
  // The tap-along screen has the keys while it is open, and the frame it closed in.
  if (calibrating()) {
    wasCalibrating_ = true;
    return;
  }
  if (wasCalibrating_) {
    wasCalibrating_ = false;
    Refresh();  // it may have stored a new audio offset
    auto* c = calibrationScreen ? calibrationScreen->GetComponent<AudioCalibration>() : nullptr;
    // Without this, the Escape that closed the calibration screen could close the panel in the
    // same frame.
    if (c && c->closedFrame() == engine::Time::frameCount()) return;
  }
  if (capturing_ >= 0) {
    // Checked before the scan, which would otherwise only refuse Escape and go on waiting.
    if (Input::GetKeyDown(KeyCode::Escape)) {
      CancelRebind();
      return;
    }
    // Takes the lowest code if several keys go down together, and handles one key a frame.
    for (int code = 1; code < int(KeyCode::Mouse0); ++code) {
      const KeyCode key = KeyCode(code);
      if (!Input::GetKeyDown(key)) continue;
      const int binding = capturing_;
      if (Rebind(binding, key)) {
        capturing_ = -1;
        refusal_.clear();
      } else {
        refusal_ = KeyLabel(key) + " cannot play a lane: press another key";
      }
      Refresh();
      return;
    }
    // Nothing below runs while waiting, so arrows and Return can be offered as bindings without
    // moving the choice.
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Close();
    return;
  }
  // Down goes through the bindings a lane at a time, then row by row; Up the other way.
  if (Input::GetKeyDown(KeyCode::DownArrow)) {
    // Steps of two stay in the same column: row 1 goes to 3, and both 6 and 7 go on to the volume.
    if (selected_ < kBindingRows) Choose(selected_ + 2 < kBindingRows ? selected_ + 2 : kVolumeRow);
    else Choose(selected_ + 1 < kRows ? selected_ + 1 : 0);
  }
  if (Input::GetKeyDown(KeyCode::UpArrow)) {
    // The volume leads back to row 6, the last lane's main key; rows 0 and 1 wrap round to the
    // frame cap.
    if (selected_ > kVolumeRow) Choose(selected_ - 1);
    else if (selected_ == kVolumeRow) Choose(kBindingRows - 2);
    else Choose(selected_ - 2 >= 0 ? selected_ - 2 : kRows - 1);
  }
  const bool left = Input::GetKeyDown(KeyCode::LeftArrow), right = Input::GetKeyDown(KeyCode::RightArrow);
  if (left || right) {
    const int step = right ? 1 : -1;
    auto stored = [](const SettingKey& k) { return engine::Settings::GetInt(k.key, k.intDefault); };
    // Flipping the lowest bit switches between a lane's two keys, rows 4 and 5 for example. The
    // volume below is changed through the slider, whose listener stores it.
    if (selected_ < kBindingRows) Choose(selected_ ^ 1);
    else if (selected_ == kVolumeRow && volumeSlider)
      volumeSlider->SetValue(volumeSlider->value() + float(step) * kVolumeStep);
    else if (selected_ == kAudioOffsetRow) SetAudioOffset(stored(keys::kAudioOffsetMs) + step * kOffsetStep);
    else if (selected_ == kVisualOffsetRow) SetVisualOffset(stored(keys::kVisualOffsetMs) + step * kOffsetStep);
    else if (selected_ == kFrameCapRow) {
      const int cap = stored(keys::kFrameRateCap);
      const auto it = std::find(kFrameCaps.begin(), kFrameCaps.end(), cap);
      // A stored cap that is not in the list counts as the first entry, so Right moves it to 30.
      // Left from the first entry wraps to the last, 240.
      const int at = it == kFrameCaps.end() ? 0 : int(it - kFrameCaps.begin());
      const int n = int(kFrameCaps.size());
      SetFrameCap(kFrameCaps[std::size_t(((at + step) % n + n) % n)]);
    }
  }
  // Read last, so Return acts on the row chosen in this same frame.
  if (Input::GetKeyDown(KeyCode::Return)) Activate();
}

}  // namespace Gloamreel
