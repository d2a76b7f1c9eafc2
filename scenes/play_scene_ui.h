#pragma once
// Placing the play scene's UI elements on its canvases (1280 by 720 units, origin bottom-left):
// the HUD, the screens over it, the pause menu, the countdown pictures and the touch layouts.
#include <memory>

#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Gloamreel::play_ui {

// The play scene's canvases, drawn from the lowest order up: the story cutscene covers the
// touch pads and the dialogue box, and only the pause screen and the fade lie over it.
enum CanvasOrder : int {
  kHudOrder = 0,
  kCountdownOrder = 30,
  kTouchControlsOrder = 40,
  kDialogueOrder = 44,
  kCutsceneOrder = 46,
  kScreensOrder = 50,
};

// Gives `go` a rectangle of `size` whose pivot sits at `position` from the point `anchor` of its
// parent.
engine::RectTransform* Ui(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
// A text that clicks go through.
engine::Text* AddText(engine::GameObject* go, int size, engine::TextAnchor align,
                      engine::Color color = engine::Color::White());
// A picture (or a plain rectangle of `color` without a sprite) that clicks go through.
engine::Image* AddImage(engine::GameObject* go, engine::Color color, std::shared_ptr<engine::Sprite> sprite = nullptr);
// A bar that shows a value: background, then the fill from `direction`'s start to the value.
engine::Slider* AddBar(engine::GameObject* go, engine::Color back, engine::Color fill,
                       engine::Slider::Direction direction, std::shared_ptr<engine::Sprite> backSprite = nullptr,
                       std::shared_ptr<engine::Sprite> fillSprite = nullptr);

}  // namespace Gloamreel::play_ui
