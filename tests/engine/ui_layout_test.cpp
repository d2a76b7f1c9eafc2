// Layout groups: vertical lists whose top padding scrolls them (as the menus do), with child
// size control and alignment, laid out again when switched off and on, when children come and
// go and every frame; and grids.
#include <gtest/gtest.h>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_util.h"

namespace {
using namespace engine;

class UILayout : public ui_test::UIFixture {
 protected:
  // A container stretched over the canvas with `n` rows of 400 by 200.
  VerticalLayoutGroup* List(int n) {
    GameObject* content = GameObject::Create("contents", root());
    RectTransform::Of(*content)->Stretch();
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 8;
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->padding.left = 20;
    group->padding.top = 10;
    for (int i = 0; i < n; ++i) Row(content, i);
    group->LayoutNow();
    return group;
  }
  RectTransform* Row(GameObject* content, int i) {
    GameObject* row = GameObject::Create("row " + std::to_string(i), &content->transform());
    RectTransform* rt = RectTransform::Of(*row);
    rt->sizeDelta = {400, 200};
    return rt;
  }
  static Rect RowRect(const VerticalLayoutGroup* g, int i) {
    return RectTransform::Of(*g->gameObject().children()[std::size_t(i)])->canvasRect();
  }
  // Top edge of row i for a top padding, with rows 200 tall and 8 apart.
  static float Top(int padTop, int i) { return 720.f - float(padTop) - 208.f * float(i); }
};

TEST_F(UILayout, RowsStackFromTheTopPaddingAndFollowItsChanges) {
  VerticalLayoutGroup* g = List(3);
  for (int i = 0; i < 3; ++i) {
    const Rect r = RowRect(g, i);
    EXPECT_FLOAT_EQ(r.x, 20) << i;
    EXPECT_FLOAT_EQ(r.y + r.height, Top(10, i)) << i;
    EXPECT_FLOAT_EQ(r.width, 400) << i;
    EXPECT_FLOAT_EQ(r.height, 200) << i;
  }

  // The menus scroll by stepping the top padding: 26 steps of -8 move the list up one row.
  for (int step = 0; step < 26; ++step) g->padding.top -= 8;
  EXPECT_FLOAT_EQ(RowRect(g, 0).y + 200, Top(10, 0)) << "not laid out until asked or the next frame";
  // Switching the group off and on lays it out at once.
  g->SetEnabled(false);
  g->SetEnabled(true);
  EXPECT_EQ(g->padding.top, 10 - 208);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(RowRect(g, i).y + 200, Top(10 - 208, i)) << i;
  // Row 1 now sits where row 0 was.
  EXPECT_FLOAT_EQ(RowRect(g, 1).y + 200, Top(10, 0));

  // A change the next frame lays out by itself.
  g->padding.top = 10 - 208 * 2;
  Frame();
  EXPECT_FLOAT_EQ(RowRect(g, 2).y + 200, Top(10, 0));

  // Off, changed, on: the new padding shows straight away.
  g->gameObject().SetActive(false);
  g->padding.top = 50;
  g->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(RowRect(g, 0).y + 200, Top(50, 0));
}

TEST_F(UILayout, AddedRemovedAndHiddenRowsAreLaidOutAgain) {
  VerticalLayoutGroup* g = List(2);
  GameObject& content = g->gameObject();
  Row(&content, 2);
  Frame();
  EXPECT_FLOAT_EQ(RowRect(g, 2).y + 200, Top(10, 2));

  // A hidden row leaves no gap.
  content.children()[1]->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(RowRect(g, 2).y + 200, Top(10, 1));

  // A destroyed row is gone after its frame; the next frame closes the gap.
  content.children()[1]->SetActive(true);
  Destroy(content.children()[0].get());
  Frame();
  Frame();
  ASSERT_EQ(content.children().size(), 2u);
  EXPECT_FLOAT_EQ(RowRect(g, 0).y + 200, Top(10, 0));
  EXPECT_FLOAT_EQ(RowRect(g, 1).y + 200, Top(10, 1));

  // A row that ignores layout keeps its own place.
  auto* le = content.children()[0]->AddComponent<LayoutElement>();
  le->ignoreLayout = true;
  RectTransform::Of(*content.children()[0])->SetAnchoredPosition({0, 0});
  Frame();
  EXPECT_FLOAT_EQ(RowRect(g, 1).y + 200, Top(10, 0));
}

TEST_F(UILayout, SizeControlExpansionAndAlignment) {
  GameObject* box = GameObject::Create("box", root());
  RectTransform::Of(*box)->Set({0, 0}, {0, 0}, {100, 100}, {500, 600}, {0, 0});  // x 100..600, y 100..700
  auto* g = box->AddComponent<VerticalLayoutGroup>();
  g->padding = {10, 30, 20, 0};  // left, right, top, bottom
  RectTransform* a = RectTransform::Of(*GameObject::Create("a", &box->transform()));
  a->sizeDelta = {100, 100};
  RectTransform* b = RectTransform::Of(*GameObject::Create("b", &box->transform()));
  b->sizeDelta = {200, 50};
  auto* le = b->gameObject().AddComponent<LayoutElement>();
  le->preferredHeight = 80;

  struct Case {
    const char* what;
    bool controlW, controlH, expandW, expandH;
    TextAnchor align;
    Rect wantA, wantB;
  };
  // Inner area: x 110..570 (460 wide), y 100..680 (580 tall).
  const Case cases[] = {
      {"own sizes, upper left", false, false, false, false, TextAnchor::UpperLeft, {110, 580, 100, 100}, {110, 530, 200, 50}},
      {"width filled", true, false, true, false, TextAnchor::UpperLeft, {110, 580, 460, 100}, {110, 530, 460, 50}},
      {"preferred heights", false, true, false, false, TextAnchor::UpperLeft, {110, 580, 100, 100}, {110, 500, 200, 80}},
      {"centred block", false, false, false, false, TextAnchor::MiddleCenter, {290, 365, 100, 100}, {240, 315, 200, 50}},
      // 580 - 150 = 430 shared: slots of 315 and 265, children at the top of theirs.
      {"expanded slots", false, false, false, true, TextAnchor::UpperLeft, {110, 580, 100, 100}, {110, 315, 200, 50}},
      // Preferred 100 and 80 leave 400: heights grow by 200 each.
      {"expanded heights", false, true, false, true, TextAnchor::UpperLeft, {110, 380, 100, 300}, {110, 100, 200, 280}},
      {"lower right", false, false, false, false, TextAnchor::LowerRight, {470, 150, 100, 100}, {370, 100, 200, 50}},
  };
  for (const Case& c : cases) {
    g->childControlWidth = c.controlW;
    g->childControlHeight = c.controlH;
    g->childForceExpandWidth = c.expandW;
    g->childForceExpandHeight = c.expandH;
    g->childAlignment = c.align;
    a->sizeDelta = {100, 100};
    b->sizeDelta = {200, 50};
    g->LayoutNow();
    const Rect ra = a->canvasRect(), rb = b->canvasRect();
    EXPECT_EQ(ra, c.wantA) << c.what << ": a at " << ra.x << ", " << ra.y << " size " << ra.width << " x " << ra.height;
    EXPECT_EQ(rb, c.wantB) << c.what << ": b at " << rb.x << ", " << rb.y << " size " << rb.width << " x " << rb.height;
  }
  // Its preferred size: the widest child and the heights, with padding and spacing.
  g->childControlHeight = false;
  g->childControlWidth = false;
  g->spacing = 5;
  EXPECT_EQ(g->PreferredSize(), (Vector2{240, 175}));
}

TEST_F(UILayout, GridCellsFillRowsByTheConstraint) {
  GameObject* grid = GameObject::Create("grid", root());
  RectTransform::Of(*grid)->Stretch();
  for (int i = 0; i < 14; ++i) RectTransform::Of(*GameObject::Create("cell " + std::to_string(i), &grid->transform()));
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  g->padding.left = 20;
  g->padding.top = 30;
  auto cell = [&](int i) { return RectTransform::Of(*grid->children()[std::size_t(i)])->canvasRect(); };

  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Corner corner;
    TextAnchor align;
    int columns, rows;
    int probe;
    Rect want;
  };
  using C = GridLayoutGroup::Constraint;
  using A = GridLayoutGroup::Axis;
  using Co = GridLayoutGroup::Corner;
  const Case cases[] = {
      // (1260 + 10) / 110 = 11 columns; cell 12 is column 1 of row 1.
      {"as many as fit", C::Flexible, 0, A::Horizontal, Co::UpperLeft, TextAnchor::UpperLeft, 11, 2, 12, {130, 585, 100, 50}},
      {"three columns", C::FixedColumnCount, 3, A::Horizontal, Co::UpperLeft, TextAnchor::UpperLeft, 3, 5, 4, {130, 585, 100, 50}},
      // A block 320 wide centred in the 1260 inside the padding starts at 20 + 470.
      {"three columns centred", C::FixedColumnCount, 3, A::Horizontal, Co::UpperLeft, TextAnchor::UpperCenter, 3, 5, 0, {490, 640, 100, 50}},
      {"two rows, down first", C::FixedRowCount, 2, A::Vertical, Co::UpperLeft, TextAnchor::UpperLeft, 7, 2, 3, {130, 585, 100, 50}},
      {"from the upper right", C::FixedColumnCount, 3, A::Horizontal, Co::UpperRight, TextAnchor::UpperLeft, 3, 5, 0, {240, 640, 100, 50}},
  };
  for (const Case& c : cases) {
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startAxis = c.axis;
    g->startCorner = c.corner;
    g->childAlignment = c.align;
    g->LayoutNow();
    int cols, rows;
    g->GridSize(14, cols, rows);
    EXPECT_EQ(cols, c.columns) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
    const Rect r = cell(c.probe);
    EXPECT_EQ(r, c.want) << c.what << ": cell at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
  }
  // Switched off, the grid leaves its cells where they are; on again, it places them.
  g->SetEnabled(false);
  RectTransform::Of(*grid->children()[0])->SetAnchoredPosition({999, 999});
  Frame();
  EXPECT_FLOAT_EQ(cell(0).x, 999 - 50);  // pinned to the left edge, centre pivot
  g->SetEnabled(true);
  EXPECT_EQ(cell(0), (Rect{240, 640, 100, 50}));
}

}  // namespace
