// UI rectangles: anchors, pivots, sizes, offsets, nesting and scaling, in canvas units, and
// the window-to-canvas conversion with letterboxing.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "ui_test_util.h"

namespace {
using namespace engine;

::testing::AssertionResult SameRect(Rect got, Rect want) {
  // The tolerance is absolute, a thousandth of a canvas unit, and absorbs float rounding in the
  // anchor and scale arithmetic.
  auto close = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
  if (close(got.x, want.x) && close(got.y, want.y) && close(got.width, want.width) && close(got.height, want.height))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect (" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                       << ") is not (" << want.x << ", " << want.y << ", " << want.width << ", "
                                       << want.height << ")";
}

class UIRect : public ui_test::UIFixture {
 protected:
  // With a null parent the element goes directly under the canvas, so its anchors are fractions of
  // 1280 by 720.
  RectTransform* Make(const std::string& name, Transform* parent = nullptr) {
    return RectTransform::Of(*GameObject::Create(name, parent ? parent : root()));
  }
};

TEST_F(UIRect, AnchorsPivotPositionAndSizePlaceAnElementOnTheCanvas) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect want;
  };
  // Size is the anchor span times the parent's size, plus sizeDelta. The pivot point sits at the
  // pivot's fraction of the anchor span, plus the position, and the lower-left corner is that
  // point less pivot times size. For the off-centre pivot: 640 + 10 - 0.25 * 200 = 600 and 360 -
  // 0.75 * 100 = 285. For the top bar: width 1280 - 100 = 1180, and y = 720 - 5 - 60 = 655.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1170, 610, 100, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
      {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-100, 60}, {50, 655, 1180, 60}},
      {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {10, 0}, {200, 100}, {600, 285, 200, 100}},
      {"anchors a quarter apart", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 10}, {320, 360, 640, 10}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Make(c.what);
    // Set takes position and size before the pivot, unlike the field order in Case. All five are
    // Vector2, so swapped arguments would still compile.
    rt->Set(c.anchorMin, c.anchorMax, c.position, c.sizeDelta, c.pivot);
    EXPECT_TRUE(SameRect(rt->canvasRect(), c.want)) << c.what;
    EXPECT_FLOAT_EQ(rt->size().x, c.want.width) << c.what;
    // rect() is relative to the pivot.
    EXPECT_FLOAT_EQ(rt->rect().x, -c.pivot.x * c.want.width) << c.what;
  }
}

TEST_F(UIRect, ChildrenFollowTheirParentsRectangleAndScaleAboutThePivot) {
  RectTransform* panel = Make("panel");
  panel->Set({0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0});
  RectTransform* title = Make("title", &panel->transform());
  // Both anchors are the panel's top centre, (300, 300). Ten down puts the title's top edge at
  // 290, so its corner is (300 - 50, 290 - 20) = (250, 270).
  title->Set({0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 20}, {0.5f, 1});
  EXPECT_TRUE(SameRect(title->canvasRect(), {250, 270, 100, 20}));

  // Moving the parent moves the child.
  panel->SetAnchoredPosition({200, 100});
  EXPECT_TRUE(SameRect(title->canvasRect(), {350, 270, 100, 20}));

  // A parent scaled 2x about its centre pivot doubles itself and its children around it.
  RectTransform* big = Make("big");
  big->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  big->transform().SetLocalScale({2, 2, 1});
  RectTransform* dot = Make("dot", &big->transform());
  dot->Set({0, 0}, {0, 0}, {10, 10}, {20, 20}, {0, 0});
  // Unscaled, big spans (540, 310) to (740, 410) around its pivot (640, 360). Doubling the
  // distances from the pivot gives (440, 260). The dot's corner at (550, 320) is 90 left of and 40
  // below the pivot, so it lands at (640 - 180, 360 - 80) = (460, 280).
  EXPECT_TRUE(SameRect(big->canvasRect(), {440, 260, 400, 200}));
  EXPECT_TRUE(SameRect(dot->canvasRect(), {460, 280, 40, 40}));
  // Layout sizes stay unscaled.
  EXPECT_FLOAT_EQ(big->size().x, 200);

  // A negative x scale mirrors: same rectangle, flipped picture.
  big->transform().SetLocalScale({-1, 1, 1});
  EXPECT_TRUE(SameRect(big->canvasRect(), {540, 310, 200, 100}));
  // The flip has to be read from the frame, because the canvas rectangle keeps a positive width
  // and looks the same either way.
  EXPECT_TRUE(RectTransform::FrameOf(big->gameObject()).mirroredX());
  EXPECT_FALSE(RectTransform::FrameOf(panel->gameObject()).mirroredX());

  // An object without a RectTransform stretches over its parent and passes its space on.
  GameObject* plain = GameObject::Create("plain", &panel->transform());
  RectTransform* inner = Make("inner", &plain->transform());
  // The panel now spans (200, 100) to (600, 300). The inner element hangs from that top-right
  // corner, which it can only find if the plain object passes the panel's rectangle on.
  inner->Set({1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1});
  EXPECT_TRUE(SameRect(inner->canvasRect(), {590, 290, 10, 10}));
}

TEST_F(UIRect, OffsetsInsetsAndSizesEditTheSameModel) {
  RectTransform* rt = Make("r");
  // The margins go left, bottom, right, top: the right edge is 1280 - 30 = 1250 and the top edge
  // 720 - 40 = 680. On the right and top an inset is a negative offsetMax.
  rt->Stretch(10, 20, 30, 40);
  EXPECT_TRUE(SameRect(rt->canvasRect(), {10, 20, 1240, 660}));
  EXPECT_FLOAT_EQ(rt->offsetMin().x, 10);
  EXPECT_FLOAT_EQ(rt->offsetMax().y, -40);
  rt->SetOffsetMax({-100, 0});
  EXPECT_TRUE(SameRect(rt->canvasRect(), {10, 20, 1170, 700}));

  // The anchors still span the full width here, so the requested 1000 is the final size and not a
  // sizeDelta. The other axis keeps its 700.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
  EXPECT_FLOAT_EQ(rt->size().x, 1000);
  EXPECT_FLOAT_EQ(rt->size().y, 700);

  // Pinned 30 below the top edge, 50 tall, whatever the pivot.
  RectTransform* row = Make("row");
  row->pivot = {0.2f, 0.7f};
  // Each call settles one axis and leaves the other alone, so Top and Left combine: y = 720 - 30 -
  // 50 = 640. The later Right and Bottom calls replace them: x = 1280 - 5 - 100 = 1175.
  row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 50);
  row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 100);
  EXPECT_TRUE(SameRect(row->canvasRect(), {5, 640, 100, 50}));
  row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 100);
  row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 10);
  EXPECT_TRUE(SameRect(row->canvasRect(), {1175, 0, 100, 10}));

  // The anchored position lives in the Transform, so movers of objects move UI elements.
  row->SetAnchoredPosition({7, 8});
  EXPECT_EQ(row->transform().localPosition().xy(), (Vector2{7, 8}));
  row->transform().SetLocalPosition({1, 2, 0});
  EXPECT_EQ(row->anchoredPosition(), (Vector2{1, 2}));
}

TEST_F(UIRect, ARootCanvasAlwaysCoversTheReferenceCanvas) {
  RectTransform* crt = RectTransform::Of(canvas->gameObject());
  // These values would give a 10 by 10 square at (500, 500) on an ordinary element. On the root
  // canvas they have no effect on the rectangle, and children still stretch over the whole canvas.
  crt->Set({0, 0}, {0, 0}, {500, 500}, {10, 10});
  EXPECT_TRUE(SameRect(crt->canvasRect(), {0, 0, 1280, 720}));
  RectTransform* child = Make("child");
  child->Stretch();
  EXPECT_TRUE(SameRect(child->canvasRect(), {0, 0, 1280, 720}));
}

TEST_F(UIRect, WindowPointsMapOntoTheLetterboxedCanvas) {
  InputState& s = Input::state();
  struct Case {
    int w, h;
    Vector2 window, canvasPoint;
  };
  // The scale is the smaller of w / 1280 and h / 720, and the space left over is split evenly into
  // two bars. At 1600 by 720 the scale is 1 and 320 pixels are spare, so the canvas starts at x =
  // 160. At 640 by 360 the scale is 0.5, so (320, 180) becomes (640, 360).
  const Case cases[] = {
      {1280, 720, {100, 200}, {100, 200}},
      {1920, 1080, {960, 540}, {640, 360}},  // 1.5x, no bars
      {1600, 720, {160, 0}, {0, 0}},         // bars left and right
      {1280, 1000, {0, 140}, {0, 0}},        // bars top and bottom
      {640, 360, {320, 180}, {640, 360}},
  };
  for (const Case& c : cases) {
    s.screenWidth = c.w;
    s.screenHeight = c.h;
    const Vector2 p = UI::ScreenToCanvas(c.window);
    EXPECT_NEAR(p.x, c.canvasPoint.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.canvasPoint.y, 1e-3) << c.w << "x" << c.h;
  }
  // The input state is global and outlives this test, so the usual window size is put back.
  s.screenWidth = 1280;
  s.screenHeight = 720;
}

}  // namespace
