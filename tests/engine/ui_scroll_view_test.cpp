// The scroll view: the offset stays in range as the content changes, ScrollToShow moves as
// little as it can, the wheel over any row scrolls, and the scrollbar shows the part on show
// and scrolls when dragged or clicked beside its handle.
#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "ui_test_util.h"

namespace {
using namespace engine;
using ui_test::K;

class ScrollViewTest : public ui_test::UIFixture {
 protected:
  // A 400 by 300 view whose lower-left corner is at (100, 100), with `rows` rows of 30.
  ScrollView* MakeView(int rows) {
    ScrollView* v = UIFactory::CreateScrollView(root(), "List", {400, 300});
    RectTransform::Of(v->gameObject())->Set({0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
    for (int i = 0; i < rows; ++i) {
      GameObject* row = GameObject::Create("Row " + std::to_string(i), &v->content->transform());
      RectTransform::Of(*row)->Set({0, 1}, {1, 1}, {0, -30.f * i}, {0, 30}, {0.5f, 1});
      row->AddComponent<Image>();
      Listen(*row, "row " + std::to_string(i));
    }
    v->SetContentHeight(30.f * rows);
    v->scrollSensitivity = 30;
    Frame();
    return v;
  }
  // Canvas y of the top edge of row `i`.
  float RowTop(int i) { return RectTransform::Of(*GameObject::Find("Row " + std::to_string(i)))->canvasRect().y + 30; }
  void Wheel(Vector2 at, float notches) {
    Do(K::MouseMove, at);
    ScriptedEvent e;
    e.kind = K::Scroll;
    e.atFrame = Time::frameCount() + 1;
    e.position = {0, notches};
    h.input().Add(e);
    Frame();
  }
};

TEST_F(ScrollViewTest, TheOffsetStaysInRangeAndScrollToShowMovesAsLittleAsItCan) {
  ScrollView* v = MakeView(20);  // 600 of content in 300 of view
  EXPECT_FLOAT_EQ(v->maxOffset(), 300);
  EXPECT_FLOAT_EQ(RowTop(0), 400);
  std::vector<float> heard;
  v->onValueChanged.Subscribe([&](float o) { heard.push_back(o); });

  v->SetOffset(-50);
  EXPECT_FLOAT_EQ(v->offset(), 0);
  v->SetOffset(1000);
  EXPECT_FLOAT_EQ(v->offset(), 300);
  EXPECT_FLOAT_EQ(RowTop(19), 130) << "the last row ends at the view's bottom edge";
  v->SetOffset(std::nanf(""));
  EXPECT_FLOAT_EQ(v->offset(), 0);
  EXPECT_EQ(heard, (std::vector<float>{300, 0}));

  // Row 12 (360 to 390 down the content) is below the view: it comes up to the bottom edge.
  v->ScrollToShow(360, 30);
  EXPECT_FLOAT_EQ(v->offset(), 90);
  v->ScrollToShow(200, 30);  // already in sight
  EXPECT_FLOAT_EQ(v->offset(), 90);
  v->ScrollToShow(60, 30);  // above: its top goes to the view's top
  EXPECT_FLOAT_EQ(v->offset(), 60);
  v->ScrollToShow(100, 400);  // taller than the view: its top shows
  EXPECT_FLOAT_EQ(v->offset(), 100);
  EXPECT_FLOAT_EQ(v->visibleRange().top, 100);
  EXPECT_FLOAT_EQ(v->visibleRange().bottom, 400);

  // Shrinking the content pulls the offset back in range; content that fits cannot scroll.
  v->SetOffset(300);
  v->SetContentHeight(450);
  EXPECT_FLOAT_EQ(v->offset(), 150);
  v->SetContentHeight(200);
  EXPECT_FLOAT_EQ(v->offset(), 0);
  EXPECT_FLOAT_EQ(v->normalizedPosition(), 0);
}

TEST_F(ScrollViewTest, TheWheelOverARowScrollsTheViewAndClicksReachTheRowsShown) {
  ScrollView* v = MakeView(20);
  Wheel({300, 350}, -2);  // towards the user: down the list
  EXPECT_FLOAT_EQ(v->offset(), 60);
  Wheel({300, 350}, 1);
  EXPECT_FLOAT_EQ(v->offset(), 30);
  Wheel({300, 350}, -100);
  EXPECT_FLOAT_EQ(v->offset(), 300);
  Wheel({700, 350}, 5);  // beside the view: nothing
  EXPECT_FLOAT_EQ(v->offset(), 300);
  // Rows scrolled out of the view are clipped: a click at the view's top hits row 10.
  log.clear();
  Click({300, 395});
  EXPECT_NE(std::find(log.begin(), log.end(), "row 10 click"), log.end());
  // A click just above the view reaches no row (row 9 lies there, masked).
  log.clear();
  Click({300, 410});
  EXPECT_EQ(std::find(log.begin(), log.end(), "row 9 click"), log.end());
}

TEST_F(ScrollViewTest, TheScrollbarShowsThePartOnShowAndScrollsWhenDraggedOrClicked) {
  ScrollView* v = MakeView(4);  // fits: no scrollbar
  EXPECT_FALSE(v->scrollbarTrack->gameObject().activeSelf());
  v->SetContentHeight(600);
  ASSERT_TRUE(v->scrollbarTrack->gameObject().activeSelf());
  Frame();
  const Rect track = v->scrollbarTrack->canvasRect();
  Rect handle = v->scrollbarHandle->canvasRect();
  EXPECT_NEAR(handle.height, track.height / 2, 0.5f) << "half the content shows";
  EXPECT_NEAR(handle.y + handle.height, track.y + track.height, 0.5f);

  // Dragging the handle down by a quarter of the track scrolls half of the way.
  const Vector2 grab{handle.x + handle.width / 2, handle.y + handle.height - 10};
  Do(K::MouseMove, grab);
  Do(K::MouseDown, grab);
  Do(K::MouseMove, {grab.x, grab.y - track.height / 4});
  Do(K::MouseUp, {grab.x, grab.y - track.height / 4});
  EXPECT_NEAR(v->offset(), 150, 1);
  handle = v->scrollbarHandle->canvasRect();
  EXPECT_NEAR(handle.y + handle.height, track.y + track.height * 0.75f, 1);

  // A click on the track below the handle pages down (a view less one notch).
  Click({grab.x, track.y + 5});
  EXPECT_NEAR(v->offset(), 300, 1);
  Click({grab.x, track.y + track.height - 5});
  EXPECT_NEAR(v->offset(), 30, 1);
}

}  // namespace
