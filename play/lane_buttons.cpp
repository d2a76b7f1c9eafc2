#include "play/lane_buttons.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "play/load_song.h"
#include "play/player.h"

namespace Gloamreel {

void LaneButton::Tint(const engine::Color& c) {
  if (auto* image = GetComponent<engine::Image>()) image->color = c;
}

void LaneButton::OnPointerEnter(engine::PointerEventData&) {
  Player* player = Player::instance.Get();
  if (!player) return;  // the buttons belong to the play scene only
  switch (lane_) {
    case 0: player->leftHasClicked(); break;
    case 1: player->downHasClicked(); break;
    case 2: player->upHasClicked(); break;
    case 3: player->rightHasClicked(); break;
  }
  player->Clicked(lane_) = true;
  Tint(kHeldTint);
}

void LaneButton::OnPointerExit(engine::PointerEventData&) {
  Player* player = Player::instance.Get();
  LoadSong* song = LoadSong::instance.Get();
  if (!player || !song) return;
  player->Clicked(lane_) = false;
  Tint(kFreeTint);
  song->AnimateNote(Player::playAsEnemy ? 2 : 1, lane_, "Normal");
}

}  // namespace Gloamreel
