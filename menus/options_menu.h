#pragma once
// OptionsMenu: the options list. Captions top to bottom with one highlighted (shown larger);
// OK opens the panel of the highlighted caption: the touch layout, the note layout, and (the
// third caption, a desktop addition) controls and sound. The highlight is kept for the whole
// run of the game.
//
// Beyond the captions: the keys move the highlight (Up, Down) and open its panel (Return); C
// opens the controls-and-sound panel at once. Only one panel shows at a time, and the panels
// close when the options menu does, so that it always opens on its list.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class OptionsMenu : public engine::Component {
 public:
  static constexpr float kHighlightScale = 1.4f;
  static constexpr engine::Color kHighlightColour{1.f, 0.82f, 0.25f, 1.f};
  static constexpr engine::Color kPlainColour{1.f, 1.f, 1.f, 1.f};

  std::vector<engine::Ref<engine::GameObject>> TextObject;   // the captions
  std::vector<engine::Ref<engine::GameObject>> PanelObject;  // panel i belongs to caption i
  static inline int intControl = 0;
  engine::Ref<engine::AudioSource> scrolAudio;  // taken from this object when it starts
  engine::Ref<engine::GameObject> btnAds, btnsWeek;  // kept for the scene
  // The controls-and-sound panel.
  engine::Ref<engine::GameObject> controlsPanel;

  static inline engine::Ref<OptionsMenu> instance;

  void UpButton();
  void DownButton();
  void OkButton();
  // A click on caption i: it becomes the highlighted one and its panel opens.
  void OpenCaption(int i);
  void OpenControlsPanel();
  void CloseControlsPanel();
  // Plays the scroll sound (the panels use it too).
  void PlayScroll();

  static void ResetAll() {
    intControl = 0;
    instance.Reset();
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Rescale();
};

}  // namespace Gloamreel
