/*
 * Keeps the play-as-opponent toggle and Player::playAsEnemy in step: the listener writes the flag,
 * and the flag gives the toggle its starting state.
 */
#include "menus/control_option.h"

#include "engine/platform/log.h"
#include "play/player.h"

namespace Gloamreel {

void NoteControlOption::OnLayoutStart() {
  if (!myToggle) return;
  myToggle->onValueChanged.Subscribe([](bool on) {
    Player::playAsEnemy = on;
    engine::Log::Info(on ? "Toggle is ON" : "Toggle is OFF");
    engine::Log::Info(std::string("play enemy ") + (Player::playAsEnemy ? "True" : "False"));
  });
  myToggle->SetIsOn(Player::playAsEnemy);
}

}  // namespace Gloamreel
