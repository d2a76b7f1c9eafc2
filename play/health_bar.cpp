/*
 * Clamps the health value once a frame and shows it, together with the score line, the song label
 * and two character icons. Start publishes the component through instance and caches the icon
 * rectangles, which Update resizes to the sprite being shown. Changes to hp appear at the next
 * Update, changes to playerOneStats only when UpdateScoringInfo is called.
 */
#include "play/health_bar.h"

#include <cmath>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "play/number_format.h"
#include "play/player.h"

namespace Gloamreel {
namespace {

const char* DifficultyName(Diffuculty d) {
  switch (d) {
    case Diffuculty::Easy: return "Easy";
    case Diffuculty::Normal: return "Normal";
    case Diffuculty::Hard: return "Hard";
  }
  return "Hard";
}

}  // namespace

std::string HealthBar::SongLabel() {
  std::string title = GlobalDataSfutt::songNameToLoad;
  if (GlobalDataSfutt::isStoryMode) {
    const int i = GlobalDataSfutt::currentWeekSong;
    // An index outside the week's list gives an empty title, so the label ends after "Song:".
    title = i >= 0 && i < int(GlobalDataSfutt::weekSongs.size()) ? GlobalDataSfutt::weekSongs[i] : "";
  }
  return std::string("Mode:") + DifficultyName(GlobalDataSfutt::selectedDifficulty) + ", Song:" + title;
}

float HealthBar::Accuracy(const PlayerStat& s) {
  // Guards the division below. With 2 Sick hits out of 3, the ratio 0.66667 rounds to 0.6667 and
  // the result is 66.67.
  if (s.totalNoteHits == 0) return 0;
  const float ratio = static_cast<float>(s.totalSickHits) / static_cast<float>(s.totalNoteHits);
  // Four decimal places, halves to even, on the ratio widened to double.
  const double rounded = std::nearbyint(static_cast<double>(ratio) * 10000.0) / 10000.0;
  return static_cast<float>(rounded) * 100.f;
}

std::string HealthBar::ScoreLine(const PlayerStat& s) {
  return "Score: " + std::to_string(s.currentScore) + " Accuracy: " + FormatGeneral(Accuracy(s)) +
         "% Combo: " + std::to_string(s.currentSickCombo) + " (" + std::to_string(s.highestSickCombo) +
         ") Misses: " + std::to_string(s.missedHits);
}

void HealthBar::Start() {
  instance = this;
  if (playerIcon) playerRec = playerIcon->rectTransform();
  if (opponentIcon) opponentRec = opponentIcon->rectTransform();
  if (songText) songText->text = SongLabel();
}

void HealthBar::Initialize() {
  if (playerIcon) playerIcon->sprite = bf;
  if (opponentIcon) opponentIcon->sprite = opponent;
}

void HealthBar::UpdateScoringInfo() {
  if (Player::playAsEnemy && !Player::demoMode) return;
  if (scoreText) scoreText->text = ScoreLine(playerOneStats);
}

void HealthBar::Show(engine::Image* image, engine::RectTransform* rect, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!image) return;
  image->sprite = sprite;
  if (rect && sprite) rect->sizeDelta = sprite->frameSizePixels();
}

void HealthBar::Update() {
  // Clamped first, so the bar, the icons and the check for 0 all use the same value.
  if (hp > 100) hp = 100;
  if (hp < 0) hp = 0;
  shownHp_ = hp;
  if (hpBar) hpBar->SetValue(static_cast<float>(hp));
  // At exactly 30 the normal icon still shows, at 29 the other one; the opponent's changes from 71
  // upwards.
  Show(playerIcon.Get(), playerRec.Get(), hp < 30 && bf ? bfDed : bf);
  Show(opponentIcon.Get(), opponentRec.Get(), hp > 70 && opponent ? opponentDed : opponent);
  // The flag limits the scene request, or the error, to once while health stays at 0.
  if (hp <= 0 && !gameOver_) {
    gameOver_ = true;
    if (engine::SceneManager::Exists(kGameOverScene))
      engine::SceneManager::LoadScene(kGameOverScene);
    else
      engine::Log::Error("Health ran out, but the game-over scene is not in this build");
  }
}

}  // namespace Gloamreel
