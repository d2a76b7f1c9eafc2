#include "menus/controls_sound_panel.h"

#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "core/settings_keys.h"
#include "play/player.h"

namespace Gloamreel {

namespace keys = settings_keys;
using engine::KeyCode;

namespace {
const char* const kLaneNames[4] = {"Left", "Down", "Up", "Right"};
// A binding's mark is a frame round its key button; the wider rows' marks lie over their
// label and control, so they are see-through.
constexpr engine::Color kMarkOn{1.f, 0.82f, 0.25f, 1.f};
constexpr engine::Color kRowMarkOn{1.f, 0.82f, 0.25f, 0.28f};
constexpr engine::Color kMarkOff{1.f, 1.f, 1.f, 0.f};
}  // namespace

KeyCode ControlsSoundPanel::StoredKey(int binding) {
  const SettingKey& k = keys::kLaneKeys[binding];
  return KeyCode(engine::Settings::GetInt(k.key, k.intDefault));
}

bool ControlsSoundPanel::CanBind(KeyCode key) {
  const int code = int(key);
  if (code <= 0 || code >= int(KeyCode::Mouse0)) return false;  // mouse buttons and gamepad
  return key != KeyCode::Escape && key != Player::pauseKey && key != KeyCode::F11;
}

bool ControlsSoundPanel::Rebind(int binding, KeyCode key) {
  if (binding < 0 || binding >= kBindingRows || !CanBind(key)) return false;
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
  if (code >= int(KeyCode::A) && code <= int(KeyCode::Z)) return std::string(1, char('A' + code - int(KeyCode::A)));
  if (code > 32 && code < 127) return std::string(1, char(code));
  if (code >= int(KeyCode::Keypad0) && code <= int(KeyCode::Keypad9))
    return "Num " + std::to_string(code - int(KeyCode::Keypad0));
  if (code >= int(KeyCode::F1) && code <= int(KeyCode::F12)) return "F" + std::to_string(code - int(KeyCode::F1) + 1);
  std::string name = engine::KeyCodeName(key);
  if (name.empty()) return "Key " + std::to_string(code);
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

void ControlsSoundPanel::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
  capturing_ = -1;
  refusal_.clear();
  if (volumeSlider)
    volumeListener_ = volumeSlider->onValueChanged.Subscribe(*this, [this](float v) { SetVolume(v); });
  if (ghostToggle) ghostListener_ = ghostToggle->onValueChanged.Subscribe(*this, [this](bool on) { SetGhostTapping(on); });
  Refresh();
}

void ControlsSoundPanel::OnDisable() {
  volumeListener_.Cancel();
  ghostListener_.Cancel();
  capturing_ = -1;
  MenuMenager::ReleaseKeys(this);
}

void ControlsSoundPanel::Refresh() {
  for (int b = 0; b < kBindingRows; ++b) {
    if (!keyLabels[b]) continue;
    keyLabels[b]->text = b == capturing_ ? "press a key" : KeyLabel(StoredKey(b));
  }
  const float volume = engine::Settings::GetFloat(keys::kVolume.key, keys::kVolume.floatDefault);
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(volume);
  if (volumeText) volumeText->text = std::to_string(int(std::lround(std::fmax(0.f, std::fmin(1.f, volume)) * 100))) + "%";
  if (ghostToggle)
    ghostToggle->SetIsOnWithoutNotify(engine::Settings::GetInt(keys::kGhostTapping.key, keys::kGhostTapping.intDefault) != 0);
  for (int r = 0; r < kRows; ++r)
    if (rowMarks[r]) rowMarks[r]->color = r != selected_ ? kMarkOff : r < kBindingRows ? kMarkOn : kRowMarkOn;
  ShowHint();
}

void ControlsSoundPanel::ShowHint() {
  if (!hintText) return;
  if (capturing_ >= 0) {
    const int lane = capturing_ % 4;
    hintText->text = std::string("Press the new ") + (capturing_ < 4 ? "main" : "second") + " key for " +
                     kLaneNames[lane] + "   (Esc: keep the old one)";
    if (!refusal_.empty()) hintText->text = refusal_ + "   (Esc: keep the old one)";
  } else {
    hintText->text = "Arrows: choose   Enter: change   Esc: done";
  }
}

void ControlsSoundPanel::BeginRebind(int binding) {
  if (binding < 0 || binding >= kBindingRows) return;
  capturing_ = binding;
  refusal_.clear();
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

void ControlsSoundPanel::ResetDefaults() {
  for (const SettingKey& k : keys::kLaneKeys) engine::Settings::SetInt(k.key, k.intDefault);
  engine::Settings::SetFloat(keys::kVolume.key, keys::kVolume.floatDefault);
  engine::Settings::SetInt(keys::kGhostTapping.key, keys::kGhostTapping.intDefault);
  MenuMenager::ApplySettings();
  capturing_ = -1;
  Refresh();
}

void ControlsSoundPanel::Close() { gameObject().SetActive(false); }

void ControlsSoundPanel::Choose(int row) {
  selected_ = (row % kRows + kRows) % kRows;
  if (OptionsMenu* options = OptionsMenu::instance.Get()) options->PlayScroll();
  Refresh();
}

void ControlsSoundPanel::Activate() {
  if (selected_ < kBindingRows) BeginRebind(BindingOfRow(selected_));
  else if (selected_ == kGhostRow && ghostToggle) ghostToggle->SetIsOn(!ghostToggle->isOn());
}

void ControlsSoundPanel::Update() {
  using engine::Input;
  if (engine::Time::frameCount() == openedFrame_) return;
  if (capturing_ >= 0) {
    if (Input::GetKeyDown(KeyCode::Escape)) {
      CancelRebind();
      return;
    }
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
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Close();
    return;
  }
  if (Input::GetKeyDown(KeyCode::DownArrow)) {
    if (selected_ < kBindingRows) Choose(selected_ + 2 < kBindingRows ? selected_ + 2 : kVolumeRow);
    else Choose(selected_ == kVolumeRow ? kGhostRow : 0);
  }
  if (Input::GetKeyDown(KeyCode::UpArrow)) {
    if (selected_ == kGhostRow) Choose(kVolumeRow);
    else if (selected_ == kVolumeRow) Choose(kBindingRows - 2);
    else Choose(selected_ - 2 >= 0 ? selected_ - 2 : kGhostRow);
  }
  const bool left = Input::GetKeyDown(KeyCode::LeftArrow), right = Input::GetKeyDown(KeyCode::RightArrow);
  if (left || right) {
    if (selected_ < kBindingRows) Choose(selected_ ^ 1);
    else if (selected_ == kVolumeRow && volumeSlider)
      volumeSlider->SetValue(volumeSlider->value() + (right ? kVolumeStep : -kVolumeStep));
  }
  if (Input::GetKeyDown(KeyCode::Return)) Activate();
}

}  // namespace Gloamreel
