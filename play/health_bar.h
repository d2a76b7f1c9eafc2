#pragma once
// HealthBar: the health value and the player's statistics of the current song, the health bar
// with the two characters' icons, the score line and the song label. Health at 0 ends the song
// with the game-over scene.
//
// Health changes are not clamped when they are made; the display step clamps once a frame, so
// within a frame, between two changes, health may lie outside 0 to 100.
#include <memory>
#include <string>

#include "core/player_stat.h"
#include "core/song_results.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class HealthBar : public engine::Component {
 public:
  static inline engine::Ref<HealthBar> instance;

  engine::Ref<engine::Slider> hpBar;
  std::shared_ptr<engine::Sprite> bf, bfDed;
  std::shared_ptr<engine::Sprite> opponent, opponentDed;
  engine::Ref<engine::Image> playerIcon, opponentIcon;
  engine::Ref<engine::RectTransform> playerRec, opponentRec;  // taken from the icons at start
  int hp = 50;
  PlayerStat playerOneStats;
  // How many of player one's hits got each rating (shown on the results card, not saved).
  RatingCounts playerOneRatings;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> songText;

  void AddHp(int amount) { hp += amount; }
  void SubtractHp(int amount) { hp -= amount; }
  // The lane-array player's fixed steps.
  void AddHp() { hp += 2; }
  void SubtractHp() { hp -= 5; }
  // Shows the player's and the opponent's normal icons.
  void Initialize();
  // Rewrites the score line (left alone while the human plays the opponent's row).
  void UpdateScoringInfo();

  // The score line for a record: "Score: .. Accuracy: ..% Combo: .. (..) Misses: ..".
  static std::string ScoreLine(const PlayerStat& stat);
  // Share of Sick ratings among judged notes, in percent with at most two decimals.
  static float Accuracy(const PlayerStat& stat);
  // "Mode:Hard, Song:Title" for the current song.
  static std::string SongLabel();
  // Health reached 0 and the game-over scene was asked for.
  bool gameOver() const { return gameOver_; }
  // Health as the last display step clamped it (what the bar shows).
  int shownHp() const { return shownHp_; }

  static void ResetAll() { instance.Reset(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(engine::Image* image, engine::RectTransform* rect, const std::shared_ptr<engine::Sprite>& sprite);
  bool gameOver_ = false;
  int shownHp_ = 50;
};

}  // namespace Gloamreel
