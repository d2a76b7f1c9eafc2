#include "play/lane_buttons.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "play/load_song.h"
#include "play/player.h"

namespace Gloamreel {

void LaneButton::Tint(const engine::Color& c) {
  if (auto* image = GetComponent<engine::Image>()) image->color = c;
}

// A finger presses on landing or sliding onto the button. The mouse presses only with its
// button down (clicking on the button, or dragging onto it): a cursor merely resting over a
// pad must not play, nor hold, its lane.
void LaneButton::OnPointerEnter(engine::PointerEventData& e) {
  if (e.isTouch || engine::Input::GetMouseButton(0)) Press(e);
}

void LaneButton::OnPointerDown(engine::PointerEventData& e) {
  if (!e.isTouch && e.IsLeft() && !held_) Press(e);
}

void LaneButton::OnPointerUp(engine::PointerEventData& e) {
  if (!e.isTouch && e.IsLeft() && held_) Release();
}

void LaneButton::OnPointerExit(engine::PointerEventData& e) {
  if (e.isTouch || held_) Release();
}

void LaneButton::Press(const engine::PointerEventData& e) {
  Player* player = Player::instance.Get();
  if (!player) return;  // the buttons belong to the play scene only
  held_ = true;
  // The press of leftHasClicked() and the others, judged when the finger or click came.
  player->PressLane(lane_, e.timestamp ? e.timestamp : engine::Input::frameTime());
  player->Clicked(lane_) = true;
  Tint(kHeldTint);
}

void LaneButton::Release() {
  held_ = false;
  Player* player = Player::instance.Get();
  LoadSong* song = LoadSong::instance.Get();
  if (!player || !song) return;
  player->Clicked(lane_) = false;
  Tint(kFreeTint);
  song->AnimateNote(Player::playAsEnemy ? 2 : 1, lane_, "Normal");
}

}  // namespace Gloamreel
