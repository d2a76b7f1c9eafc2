/*
 * Places the two note rows once at start, then moves the camera between stage anchors. RowsFor
 * turns the stored layout and the side being played into two x positions, which PlaceRow applies.
 * Transition records a start and a target, and LateUpdate interpolates between them each frame
 * until fraction reaches 1.
 */
#include "play/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/settings_keys.h"
#include "engine/io/settings.h"
#include "engine/time/time.h"
#include "play/player.h"
#include "play/stage_settings.h"

namespace Gloamreel {
namespace {
// NaN is unequal even to itself, so PlaceRow has to test for it with std::isnan.
constexpr float kStay = std::numeric_limits<float>::quiet_NaN();
}

CameraController::RowPlacement CameraController::RowsFor(int type, bool playAsEnemy) {
  // Layouts 1 to 3 send the row that plays itself off screen (x = -20 or 20) and put the
  // human's row at a fixed x.
  switch (type) {
    case 1: return playAsEnemy ? RowPlacement{4.f, 20.f} : RowPlacement{-20.f, kStay};
    case 2: return playAsEnemy ? RowPlacement{-0.5f, 20.f} : RowPlacement{-20.f, -0.5f};
    case 3: return playAsEnemy ? RowPlacement{-5.f, 20.f} : RowPlacement{-20.f, -5.f};
    default: return {kStay, kStay};
  }
}

void CameraController::PlaceRow(engine::GameObject* row, float x) {
  if (!row || std::isnan(x)) return;
  const engine::Vector3 p = row->transform().position();
  // The layout chooses x alone: y is kept and z becomes 0.
  row->transform().SetPosition({x, p.y, 0.f});
}

void CameraController::Start() {
  instance = this;
  const SettingKey& layout = settings_keys::kNoteControlType;
  const RowPlacement rows = RowsFor(engine::Settings::GetInt(layout.key, layout.intDefault), Player::playAsEnemy);
  PlaceRow(leftNote.Get(), rows.left);
  PlaceRow(rightNote.Get(), rows.right);
}

void CameraController::Transition(bool lookAtEnemy) {
  StageSettings* stage = StageSettings::instance.Get();
  engine::GameObject* anchor = stage ? (lookAtEnemy ? stage->enemyCam : stage->playerCam).Get() : nullptr;
  if (!anchor) return;  // a stage without anchors keeps the camera where it is
  start = transform().position();
  des = anchor->transform().position();
  fraction = 0;
}

void CameraController::LateUpdate() {
  engine::Transform& t = transform();
  if (fraction < 1) {
    fraction += engine::Time::deltaTime() * speed;
    // The last step can overshoot: at speed 1.5, fraction is 0.9 after 0.6 s, and another 0.1 s
    // makes it 1.05, which is clamped to land exactly on des.
    const float f = std::min(std::max(fraction, 0.f), 1.f);
    t.SetPosition({start.x + (des.x - start.x) * f, start.y + (des.y - start.y) * f, start.z + (des.z - start.z) * f});
  }
  // Runs without a glide too, so a depth of -5 is pulled back to -10 at any time.
  const engine::Vector3 p = t.position();
  if (p.z > kMaxDepth) t.SetPosition({p.x, p.y, kMaxDepth});
}

}  // namespace Gloamreel
