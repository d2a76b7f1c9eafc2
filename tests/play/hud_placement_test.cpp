// The HUD keeps clear of the notes: in every note layout, playing either row, nothing of it
// (time bar, bot marker, health bar, icons, score line, song label) overlaps a receptor row on
// screen or the columns its notes scroll up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_keys.h"
#include "engine/io/settings.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "play/hud_placement.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;
using Span = HudPlacement::Span;

TEST(HudColumn, TheWidestStretchNoRowCrosses) {
  struct Case {
    std::vector<Span> taken;
    Span widest;
  } cases[] = {
      {{}, {0, 1280}},
      {{{160, 480}, {800, 1120}}, {480, 800}},        // both rows: the middle
      {{{800, 1120}}, {0, 800}},                       // my row on the right
      {{{450, 760}}, {760, 1280}},                     // my row near the middle
      {{{-300, 40}, {1200, 1500}}, {40, 1200}},        // rows half off screen
      {{{100, 500}, {300, 700}, {650, 900}}, {900, 1280}},  // overlapping rows make one
      {{{0, 1280}}, {0, 0}},                           // nothing free
  };
  for (const Case& c : cases) {
    const Span got = HudPlacement::WidestFree(c.taken);
    EXPECT_FLOAT_EQ(got.left, c.widest.left) << c.taken.size();
    EXPECT_FLOAT_EQ(got.right, c.widest.right) << c.taken.size();
  }
}

class HudClear : public PlayTest {
 protected:
  HudClear() : PlayTest(1.0 / 60) {}

  // What each receptor draws, in canvas x.
  static std::vector<Span> Receptors() {
    std::vector<Span> out;
    engine::Camera* camera = engine::Camera::main();
    LoadSong* s = LoadSong::instance.Get();
    for (auto* t : {&s->player1Left, &s->player1Down, &s->player1Up, &s->player1Right, &s->player2Left,
                    &s->player2Down, &s->player2Up, &s->player2Right}) {
      const engine::Rect b = t->Get()->gameObject().GetComponent<engine::SpriteRenderer>()->bounds();
      auto x = [&](float wx) {
        const engine::Vector3 p = camera->WorldToScreenPoint({wx, b.y, 0});
        return engine::UI::ScreenToCanvas({p.x, p.y}).x;
      };
      const Span span{x(b.x), x(b.x + b.width)};
      if (span.right > 0 && span.left < 1280) out.push_back(span);
    }
    return out;
  }
  // Every graphic of the HUD's column that shows, with its canvas rectangle.
  static void CollectGraphics(engine::GameObject& go, std::vector<std::pair<std::string, engine::Rect>>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* g = go.GetComponent<engine::Graphic>()) out.push_back({go.name(), g->rectTransform()->canvasRect()});
    for (const auto& child : go.children()) CollectGraphics(*child, out);
  }
};

TEST_F(HudClear, NothingOfTheHudCrossesTheNotesInAnyLayoutPlayingEitherRow) {
  const std::string chart = ChartJson(120, {{true, {{2000, 0}, {2200, 3}}}, {false, {{2400, 1}}}});
  for (int layout = 0; layout < 4; ++layout)
    for (bool asEnemy : {false, true}) {
      SCOPED_TRACE("layout " + std::to_string(layout) + (asEnemy ? ", playing the opponent" : ""));
      engine::Settings::SetInt(settings_keys::kNoteControlType.key, layout);
      Player::playAsEnemy = asEnemy;
      Player::demoMode = true;  // the bot marker shows too
      StartSong(chart);
      h.Step(3);

      const std::vector<Span> rows = Receptors();
      EXPECT_EQ(rows.size(), layout == 0 ? 8u : 4u) << "receptors on screen";
      engine::GameObject* column = engine::GameObject::Find("HUD Column");
      ASSERT_NE(column, nullptr);
      std::vector<std::pair<std::string, engine::Rect>> parts;
      CollectGraphics(*column, parts);
      std::vector<std::string> names;
      for (const auto& [name, rect] : parts) names.push_back(name);
      for (const char* needed : {"Fill", "Player Icon", "Opponent Icon", "Score", "Song Label", "Time Left", "Bot Mode"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;

      for (const auto& [name, rect] : parts) {
        EXPECT_GE(rect.x, -0.5f) << name;
        EXPECT_LE(rect.x + rect.width, 1280.5f) << name;
        for (const Span& r : rows)
          EXPECT_TRUE(rect.x + rect.width <= r.left || rect.x >= r.right)
              << name << " spans " << rect.x << ".." << rect.x + rect.width << ", a receptor " << r.left << ".."
              << r.right;
      }
      Player::playAsEnemy = false;
      Player::demoMode = false;
    }
}

TEST_F(HudClear, TheHudTextsHaveAnOutline) {
  StartSong(ChartJson(120, {{true, {{2000, 0}}}}));
  for (engine::Text* t : {hud()->scoreText.Get(), hud()->songText.Get()}) {
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->outlineWidth, 0);
    EXPECT_GT(t->outlineColor.a, 0.5f);
    EXPECT_LT(t->outlineColor.r + t->outlineColor.g + t->outlineColor.b, 0.5f) << "a dark outline round light text";
  }
}

}  // namespace
}  // namespace play_test
