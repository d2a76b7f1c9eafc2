#pragma once
// PauseScreen: the pause menu (continue, restart, quit). LoadSong shows it while the song is
// paused. The highlighted item stays at one place on screen: moving the highlight scrolls the
// list by one item (26 steps of 8 units, one every 0.01 s, on the layout's top padding), and
// going past either end wraps round to the other.
//
// Keys: up and down arrows move the highlight (so does a gamepad's d-pad); Space or a gamepad's
// A confirms the highlighted item, as the on-screen OK button does. Return, the pause key, and
// Escape continue whatever is highlighted (LoadSong handles them). While the menu shows, the
// lane keys are not judged.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

namespace Gloamreel {

class PauseItem;

class PauseScreen : public engine::Component {
 public:
  static constexpr int kScrollSteps = 26;
  static constexpr float kScrollStepSeconds = 0.01f;
  static constexpr int kScrollUnits = 8;  // per step: one item is 26 x 8 = 208 units

  engine::Ref<engine::Animator> blackFade;
  engine::Ref<engine::GameObject> contents;
  engine::Ref<engine::VerticalLayoutGroup> layoutGroup;  // taken from contents when it starts
  engine::Ref<engine::AudioSource> scrollSound;
  engine::Ref<engine::Text> SongText, ModeText;
  std::vector<engine::Ref<PauseItem>> items;
  int selectedItem = 0;
  int lenght = 0;
  // The item that last reported itself highlighted; ClickOk acts on it.
  static inline int btnId = 0;

  // On-screen buttons.
  void ClickUp();
  void ClickDown();
  void ClickOk();

  static void ResetAll() { btnId = 0; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Move(int by, int operation);
  engine::Routine Scroll(int operation);
};

}  // namespace Gloamreel
