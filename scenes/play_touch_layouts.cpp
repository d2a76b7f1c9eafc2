#include "scenes/play_touch_layouts.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "play/lane_buttons.h"
#include "scenes/menu_art.h"
#include "scenes/play_scene_art.h"
#include "scenes/play_scene_ui.h"

namespace Gloamreel {
namespace {
using engine::GameObject;
using engine::Vector2;
using play_ui::Ui;
}  // namespace

std::vector<engine::Ref<GameObject>> BuildTouchLayouts() {
  const PlaySceneArt& art = PlaySceneArt::Get();
  GameObject* canvas = GameObject::Create("Touch Controls");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kTouchControlsOrder;
  std::vector<engine::Ref<GameObject>> layouts;

  static const char* kLaneWord[4] = {"Left", "Down", "Up", "Right"};
  // A pad or a strip of the content's UI sheet, or the lane's note arrow without it.
  auto button = [&](GameObject* layout, int lane, bool strip, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* b = GameObject::Create(std::string(kLaneWord[lane]) + " Button", &layout->transform());
    Ui(b, anchor, position, size);
    auto* image = b->AddComponent<engine::Image>();
    const std::string picture = std::string(strip ? "Touch Strip " : "Touch ") + kLaneWord[lane];
    image->sprite = menu_art::HasAnim(picture) ? menu_art::Frame(picture) : art.note[lane];
    image->preserveAspect = !strip;
    image->color = LaneButton::kFreeTint;
    switch (lane) {
      case 0: b->AddComponent<LeftBtnScripte>(); break;
      case 1: b->AddComponent<DownBtnScripte>(); break;
      case 2: b->AddComponent<UpBtnScripte>(); break;
      case 3: b->AddComponent<RightBtnScripte>(); break;
    }
  };
  for (int type = 0; type < kTouchLayoutCount; ++type) {
    GameObject* layout = GameObject::Create(std::string("Layout ") + kTouchLayoutNames[type], &canvas->transform());
    engine::RectTransform::Of(*layout)->Stretch();
    switch (type) {
      case 0:  // four pads in a row at the lower right, above the health bar and its icons
        for (int lane = 0; lane < 4; ++lane)
          button(layout, lane, false, {1, 0}, {-64.f - (3 - lane) * 124.f, 230}, {112, 112});
        break;
      case 1:  // four strips side by side over the lower part of the screen
        for (int lane = 0; lane < 4; ++lane)
          button(layout, lane, true, {0.5f, 0}, {(lane - 1.5f) * 320.f, 270}, {316, 540});
        break;
      case 2:  // left and down at the lower left, up and right at the lower right
        button(layout, 0, false, {0, 0}, {120, 130}, {190, 190});
        button(layout, 1, false, {0, 0}, {320, 130}, {190, 190});
        button(layout, 2, false, {1, 0}, {-320, 130}, {190, 190});
        button(layout, 3, false, {1, 0}, {-120, 130}, {190, 190});
        break;
      default:  // keyboard only
        break;
    }
    layout->SetActive(false);
    layouts.push_back(layout);
  }
  return layouts;
}

}  // namespace Gloamreel
