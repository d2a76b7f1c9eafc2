// UI elements driven by the animation layer: sprite frames and colour fades on images and
// texts, position tracks and tweens moving UI rectangles.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/tween.h"
#include "ui_test_util.h"

namespace {
using namespace engine;

// Runs animators and tweens on UI elements and checks the sprite, colour and rectangle that
// result. The fixture writes a sprite sheet and this controller to an asset folder, then loads the
// controller that the animators share. "Blink" changes only the picture, while "Fade In" changes
// only alpha and height, which lets a test see whether one clip disturbs what the other set.
constexpr const char* kController = R"({
  "sheets": {"icons": "sprites/icons.xml"},
  "clips": {
    "Blink": {"sheet": "icons", "frames": ["icon0000", "icon0001", "icon0002"], "fps": 10},
    "Fade In": {"length": 1.0, "tracks": [{"property": "alpha", "keys": [[0, 0], [1.0, 1]]},
                                          {"property": "position.y", "keys": [[0, 0], [1.0, 100]]}]}
  },
  "states": [{"name": "Blink", "clip": "Blink"}, {"name": "Fade In", "clip": "Fade In"}]
})";

class UIAnimation : public ui_test::UIFixture {
 protected:
  // The files must be written before Load reads the controller. A failed ASSERT here also keeps
  // the test body from running with a null controller.
  void SetUp() override {
    UIFixture::SetUp();
    assets.WriteSheet("sprites/icons.xml", {"icon0000", "icon0001", "icon0002"});
    assets.Write("controllers/icons.json", kController);
    controller = AnimatorController::Load("controllers/icons.json");
    ASSERT_TRUE(controller);
  }
  animtest::AssetFolder assets;
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(UIAnimation, AnimatorsShowFramesAndFadeAndMoveUIElements) {
  Image* icon = Box("icon", {100, 100, 50, 50});
  auto* anim = icon->gameObject().AddComponent<Animator>();
  anim->runtimeAnimatorController = controller;
  Frame();
  ASSERT_TRUE(icon->sprite);
  EXPECT_EQ(icon->sprite->name(), "icon0000");
  // At 10 fps a frame lasts 0.1 s, so this moves on by one picture.
  h.RunFor(0.1);
  EXPECT_EQ(icon->sprite->name(), "icon0001");

  anim->Play("Fade In", -1, 0);
  Frame();
  EXPECT_NEAR(icon->color.a, 0, 1e-4);
  h.RunFor(0.5);
  EXPECT_NEAR(icon->color.a, 0.5f, 0.02f);
  // The position track moves the element's anchored position, so its rectangle moves.
  EXPECT_NEAR(RectTransform::Of(icon->gameObject())->anchoredPosition().y, 50, 2);
  // The track sets the position rather than adding to it: the box began at y = 100 and halfway
  // through stands at 50, not 150.
  EXPECT_NEAR(RectTransform::Of(icon->gameObject())->canvasRect().y, 50, 2);
  EXPECT_EQ(icon->sprite->name(), "icon0001") << "a clip without frames leaves the picture alone";

  // A text fades the same way.
  engine::Text* label = UIFactory::CreateText(root(), "label", "Ready?");
  auto* textAnim = label->gameObject().AddComponent<Animator>();
  textAnim->runtimeAnimatorController = controller;
  textAnim->Play("Fade In", -1, 0);
  h.RunFor(0.25);
  EXPECT_NEAR(label->color.a, 0.25f, 0.03f);
}

TEST_F(UIAnimation, TweensMoveUIElementsUp) {
  Image* bar = Box("bar", {0, 0, 100, 20});
  Tween::MoveLocalY(&bar->gameObject(), 200, 0.5f);
  h.RunFor(0.25);
  EXPECT_NEAR(bar->rectTransform()->canvasRect().y, 100, 8);
  // 0.75 s have now passed for a 0.5 s tween, so it must have stopped exactly on its target
  // without overshooting.
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(bar->rectTransform()->canvasRect().y, 200);
}

}  // namespace
