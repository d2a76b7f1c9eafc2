#include "play/hud_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "play/load_song.h"

namespace Gloamreel {
namespace {

using engine::Vector2;

// A long score line of a long song (what the column makes room for; a longer one grows upwards).
constexpr const char* kLongScore = "Score: 99999 Accuracy: 99.99% Combo: 999 (999) Misses: 999";
constexpr float kIconSize = 120;   // an icon's rectangle before its scale
constexpr float kIconRaise = 8;    // icons sit a little above the bar's middle
constexpr float kIconOutset = 32;  // icon centres beyond the bar's ends, where there is room
// The narrow sizes, as parts of the wide ones.
constexpr float kNarrowText = 0.86f, kNarrowIcon = 0.8f, kNarrowMarker = 0.75f;

float CanvasX(const engine::Camera& camera, engine::Vector3 world) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(world);
  return engine::UI::ScreenToCanvas({screen.x, screen.y}).x;
}

void Place(engine::RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  if (rt) rt->Set(anchor, anchor, position, size, pivot);
}

// Height of `text` wrapped at `width`, or of `sample` in its place.
float TextHeight(engine::Text* text, float width, const char* sample = nullptr) {
  if (!text) return 0;
  if (!sample) return text->PreferredSize(width).y;
  const std::string shown = text->text;
  text->text = sample;
  const float h = text->PreferredSize(width).y;
  text->text = shown;
  return h;
}

// The width at which `text` wraps into as few lines as at `width`, but with lines of about
// even length (no single word left on a line of its own).
float BalancedWidth(engine::Text* text, float width) {
  if (!text || width <= 0) return width;
  const float oneLine = text->PreferredSize(0).x;
  if (oneLine <= width) return width;
  const float height = text->PreferredSize(width).y;
  const int lines = int(std::ceil(oneLine / width));
  const float even = std::min(width, std::ceil(oneLine / float(lines)) + 24);
  return text->PreferredSize(even).y <= height ? even : width;
}

}  // namespace

std::vector<HudPlacement::Span> HudPlacement::RowSpans() const {
  std::vector<Span> spans;
  LoadSong* song = LoadSong::instance.Get();
  engine::Camera* camera = engine::Camera::main();
  if (!song || !camera) return spans;
  const engine::Ref<engine::Transform>* rows[2][4] = {
      {&song->player1Left, &song->player1Down, &song->player1Up, &song->player1Right},
      {&song->player2Left, &song->player2Down, &song->player2Up, &song->player2Right}};
  for (const auto& row : rows) {
    float left = 1e9f, right = -1e9f;
    float previous = NAN, halfLane = 0;
    for (const engine::Ref<engine::Transform>* lane : row) {
      engine::Transform* t = lane->Get();
      if (!t) continue;
      const float x = CanvasX(*camera, t->position());
      // Half a note: half the gap to the next lane, or half the receptor, whichever is wider.
      if (!std::isnan(previous)) halfLane = std::max(halfLane, std::fabs(x - previous) / 2);
      previous = x;
      if (auto* sr = t->gameObject().GetComponent<engine::SpriteRenderer>()) {
        const engine::Rect b = sr->frameBounds();
        const float l = CanvasX(*camera, {b.x, b.y, 0}), r = CanvasX(*camera, {b.x + b.width, b.y, 0});
        halfLane = std::max(halfLane, std::fabs(r - l) / 2);
      }
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left > right) continue;
    const Span span{left - halfLane - kRowMargin, right + halfLane + kRowMargin};
    if (span.right > 0 && span.left < kCanvasWidth) spans.push_back(span);
  }
  return spans;
}

HudPlacement::Span HudPlacement::WidestFree(std::vector<Span> taken, float width) {
  std::sort(taken.begin(), taken.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
  Span best{0, 0};
  float from = 0;
  auto consider = [&](float to) {
    const Span gap{from, std::min(to, width)};
    if (gap.width() > best.width()) best = gap;
  };
  for (const Span& s : taken) {
    if (s.left > from) consider(s.left);
    from = std::max(from, s.right);
  }
  consider(width);
  return best;
}

void HudPlacement::LateUpdate() {
  const Span free = WidestFree(RowSpans());
  const std::string label = songText ? songText->text : std::string();
  const bool moved = std::fabs(free.left - placed_.left) > 0.5f || std::fabs(free.right - placed_.right) > 0.5f;
  if (moved || label != laidOutLabel_) LayOut(free);
  // The score line changes with every hit: its lines are evened out again.
  if (scoreText && scoreText->text != wrappedScore_) WrapScore();
}

void HudPlacement::WrapScore() {
  wrappedScore_ = scoreText->text;
  engine::RectTransform* rt = scoreText->rectTransform();
  if (!rt) return;
  rt->sizeDelta.x = BalancedWidth(scoreText.Get(), scoreWidth_);
}

void HudPlacement::TakeWideSizes() {
  if (haveWide_) return;
  haveWide_ = true;
  if (botMarker) botSize_ = botMarker->sizeDelta;
  if (scoreText) scoreFont_ = scoreText->fontSize;
  if (songText) labelFont_ = songText->fontSize;
  if (playerIcon) iconScale_ = playerIcon->transform().localScale().x;
}

void HudPlacement::LayOut(Span free) {
  TakeWideSizes();
  placed_ = free;
  laidOutLabel_ = songText ? songText->text : std::string();
  const float w = std::max(0.f, free.width() - 2 * kEdgeMargin);
  const bool narrow = w < kNarrow;
  if (column) column->Set({0, 0}, {0, 1}, {(free.left + free.right) / 2, 0}, {w, 0});
  if (scoreText) scoreText->fontSize = narrow ? int(std::lround(float(scoreFont_) * kNarrowText)) : scoreFont_;
  if (songText) songText->fontSize = narrow ? int(std::lround(float(labelFont_) * kNarrowText)) : labelFont_;
  const float iconScale = narrow ? iconScale_ * kNarrowIcon : iconScale_;
  const float iconHalf = kIconSize * iconScale / 2;

  // Top: the time bar.
  const float timeWidth = std::min(kTimeBar, w);
  if (timeBar) Place(timeBar.Get(), {0.5f, 1}, {0, -26}, {timeWidth, timeBar->sizeDelta.y});
  if (timeFrame) Place(timeFrame.Get(), {0.5f, 1}, {0, -26}, {timeWidth + 16, timeFrame->sizeDelta.y});

  // Bottom up: song label, score line, health bar and icons, bot marker.
  const float labelHeight = std::max(20.f, TextHeight(songText.Get(), w));
  float y = 6;
  if (songText) Place(songText->rectTransform(), {0.5f, 0}, {0, y}, {w, labelHeight}, {0.5f, 0});
  y += labelHeight + 2;
  const float scoreHeight = std::max(26.f, TextHeight(scoreText.Get(), w, kLongScore));
  if (scoreText) Place(scoreText->rectTransform(), {0.5f, 0}, {0, y}, {w, scoreHeight}, {0.5f, 0});
  scoreWidth_ = w;
  if (scoreText) WrapScore();
  if (songText) songText->rectTransform()->sizeDelta.x = BalancedWidth(songText.Get(), w);
  y += scoreHeight;

  const float barCentre = y + iconHalf - kIconRaise + 4;
  const float barWidth = std::max(60.f, std::min(kWideBar, w - 60));
  if (healthBar) Place(healthBar.Get(), {0.5f, 0}, {0, barCentre}, {barWidth, healthBar->sizeDelta.y});
  if (healthFrame) Place(healthFrame.Get(), {0.5f, 0}, {0, barCentre}, {barWidth + 20, healthFrame->sizeDelta.y});
  const float iconX = std::max(0.f, std::min(barWidth / 2 + kIconOutset, w / 2 - iconHalf));
  const float iconY = barCentre + kIconRaise;
  for (auto* icon : {playerIcon.Get(), opponentIcon.Get()}) {
    if (!icon) continue;
    icon->transform().SetLocalScale({iconScale, iconScale, 1});
    Place(icon, {0.5f, 0}, {icon == playerIcon.Get() ? iconX : -iconX, iconY}, icon->sizeDelta);
  }

  if (botMarker) {
    const float k = narrow ? kNarrowMarker : 1.f;
    const Vector2 size{std::min(botSize_.x * k, w), botSize_.y * k};
    Place(botMarker.Get(), {0.5f, 0}, {0, iconY + iconHalf + 4 + size.y / 2}, size);
  }
}

}  // namespace Gloamreel
