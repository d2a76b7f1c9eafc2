#pragma once
// BfDed: the game-over screen (scene 2). Retry plays the same song again, back returns to the
// menu scene, and skip (once the player has failed often enough in a week) lets the bot play
// the song after a rewarded advert. Every choice plays the confirm sound and the screen's
// transition before the next scene loads.
//
// Keys: Return retries (so do a gamepad's Start and A); Escape or a gamepad's B goes back to
// the menu.
#include <memory>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class BfDed : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> dedMusic;
  std::shared_ptr<engine::AudioClip> selectSound;
  engine::Ref<engine::GameObject> transition;
  engine::Ref<engine::Animator> transitionAnim;  // taken from transition when it starts
  engine::Ref<engine::Animator> animator;        // the screen's own (taken when not wired)
  engine::Ref<engine::GameObject> lockSkipe;
  engine::Ref<engine::Text> deadText;
  engine::Ref<engine::Text> SongText, ModeText;

  // Buttons.
  void retryBtn();
  void backBtn();
  void skipeBtn();
  // Starts the game-over music (the game-over animation calls it).
  void PlayMusic();

  enum class Choice { Retry, Menu, Skip };

 protected:
  void Start() override;
  void Update() override;
  bool OnMessage(std::string_view name) override;

 private:
  engine::Routine Confirm(Choice choice);
};

}  // namespace Gloamreel
