#pragma once
// HudPlacement: keeps the song HUD clear of the notes.
//
// The receptor rows stand where the note layout put them (a row that plays itself may be off
// screen), and the notes scroll up the whole height of the screen in the rows' columns. So the
// HUD (time bar, bot marker, health bar with its icons, score line, song label) lives in one
// column of its own: the widest stretch of the screen that no row on screen crosses. It is
// laid out for that width, bottom up: the song label, the score line, the health bar with the
// icons on its ends, the bot marker above them; the time bar at the top. In a narrow stretch
// (between the two rows) the bar is shorter, the texts, icons and marker a little smaller, and
// the texts wrap.
//
// The column follows the rows: it is placed again whenever they move on screen or the song
// label changes.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class HudPlacement : public engine::Component {
 public:
  // A stretch of the canvas along x.
  struct Span {
    float left = 0, right = 0;
    float width() const { return right - left; }
    bool operator==(const Span&) const = default;
  };
  static constexpr float kCanvasWidth = 1280;
  static constexpr float kRowMargin = 6;   // kept clear on either side of a row
  static constexpr float kEdgeMargin = 8;   // inside the column
  static constexpr float kWideBar = 636;    // the health bar where there is room for it
  static constexpr float kTimeBar = 420;
  // Narrower than this, the HUD takes its smaller sizes.
  static constexpr float kNarrow = 700;

  // Wired by the play scene: the column and what it holds.
  engine::Ref<engine::RectTransform> column;
  engine::Ref<engine::RectTransform> timeFrame, timeBar, botMarker;
  engine::Ref<engine::RectTransform> healthFrame, healthBar, playerIcon, opponentIcon;
  engine::Ref<engine::Text> scoreText, songText;

  // The canvas x stretches of the receptor rows now on screen (each widened by kRowMargin),
  // from the play scene's receptors and camera.
  std::vector<Span> RowSpans() const;
  // The widest stretch of [0, width] that none of `taken` overlaps (the whole width when
  // nothing is taken; the leftmost of equal ones).
  static Span WidestFree(std::vector<Span> taken, float width = kCanvasWidth);
  // Where the column stands now ({0, 0} before the first placing).
  Span placed() const { return placed_; }
  // Lays the HUD out in `free`.
  void LayOut(Span free);

 protected:
  void LateUpdate() override;

 private:
  // The sizes the scene gave (the wide ones), taken at the first placing.
  void TakeWideSizes();
  // Evens out the score line's lines in its width.
  void WrapScore();
  Span placed_;
  std::string laidOutLabel_;
  bool haveWide_ = false;
  engine::Vector2 botSize_;
  int scoreFont_ = 0, labelFont_ = 0;
  float iconScale_ = 1;
  float scoreWidth_ = 0;
  std::string wrappedScore_;
};

}  // namespace Gloamreel
