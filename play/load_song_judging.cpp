// Judging: what a hit and a miss do to the song (singing, rating, health, score, statistics,
// the popup and splash, the vocal track, the miss sound) and the receptor animations. Reading
// the input is Player's; the notes that play themselves come through here too.
#include <cmath>

#include "engine/platform/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "play/bf_animations.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/opponent_animations.h"
#include "play/player.h"
#include "play/rate_object.h"
#include "play/stage_settings.h"

namespace Gloamreel {
namespace {

const char* const kSingNames[4] = {"Sing Left", "Sing Down", "Sing Up", "Sing Right"};

const char* RatingName(LoadSong::Rating r) {
  switch (r) {
    case LoadSong::Rating::Sick: return "Sick";
    case LoadSong::Rating::Good: return "Good";
    case LoadSong::Rating::Bad: return "Bad";
    case LoadSong::Rating::Shit: return "Shit";
  }
  return "Shit";
}

BfAnimations* Boyfriend() {
  StageSettings* stage = StageSettings::instance.Get();
  return stage ? stage->boyfriendAnimation.Get() : nullptr;
}

opponentAnimations* Opponent() {
  StageSettings* stage = StageSettings::instance.Get();
  return stage ? stage->enemyAnimation.Get() : nullptr;
}

// The rating of a hit `elapsedMs` into the song of a note at `strumTime`.
LoadSong::Rating RateTiming(float strumTime, float elapsedMs) {
  // e in single precision as the game always computed it; the limits in double.
  const float e = std::fabs(strumTime - elapsedMs + Player::visualOffset + Player::inputOffset);
  const double zone = Player::safeZoneOffset;
  if (e > 0.75 * zone) return LoadSong::Rating::Shit;
  if (e > 0.55 * zone) return LoadSong::Rating::Bad;
  if (e > 0.35 * zone) return LoadSong::Rating::Good;
  return LoadSong::Rating::Sick;
}

// A copy of the rating popup showing `rating`.
void ShowRating(const engine::Prefab& ratingObject, LoadSong::Rating rating) {
  if (!ratingObject) return;
  engine::GameObject* popup = engine::Instantiate(ratingObject);
  if (RateObject* r = popup ? popup->GetComponentInChildren<RateObject>(true) : nullptr) r->SetSprite(int(rating));
}

}  // namespace

void LoadSong::NoteHit(NoteObject* note) { NoteHit(note, stopwatch.ElapsedMilliseconds()); }

void LoadSong::NoteHit(NoteObject* note, long long atMs) {
  // A note already taken out of play this frame (by another binding of its lane, say) is not
  // judged twice.
  if (!note || note->gameObject().destroyRequested()) return;
  judgedAtMs_ = atMs;
  if (hasVoicesLoaded && voices) voices->SetMute(false);

  // The singer sings.
  if (note->type >= 0 && note->type < 4) {
    if (note->mustHit) {
      if (BfAnimations* bf = Boyfriend()) bf->BoyfriendPlayAnimation(kSingNames[note->type]);
    } else if (opponentAnimations* enemy = Opponent()) {
      enemy->PlayAnimation(kSingNames[note->type]);
    }
  }

  // The timing (reported for every note; the chart player marks pieces as holds).
  const Rating rating = RateTiming(note->strumTime, static_cast<float>(atMs));
  ReportJudgement(*note, RatingName(rating));

  // Hold pieces are not rated: no popup, statistics, health or score line.
  if (!note->susNote) {
    HealthBar* hb = HealthBar::instance.Get();
    if (note->mustHit) {
      ShowRating(ratingObject, rating);
      if (hb) {
        PlayerStat& s = hb->playerOneStats;
        s.totalNoteHits += 1;
        hb->playerOneRatings.Count(int(rating));
        switch (rating) {
          case Rating::Sick:
            hb->AddHp(5);
            s.currentSickCombo += 1;
            s.totalSickHits += 1;
            s.currentScore += 10;
            if (note->type >= 0 && note->type < 4)
              if (engine::Animator* splash = player1NotesSplashAnimators[note->type].Get())
                splash->SetBool("Hit", !splash->GetBool("Hit"));
            break;
          case Rating::Good:
            hb->AddHp(2);
            s.currentSickCombo += 1;
            s.currentScore += 5;
            break;
          case Rating::Bad:
            hb->AddHp(1);
            s.currentSickCombo += 1;
            s.currentScore += 1;
            break;
          case Rating::Shit:
            hb->SubtractHp(2);
            s.currentSickCombo = 0;
            break;
        }
        if (s.currentSickCombo > s.highestSickCombo) s.highestSickCombo = s.currentSickCombo;
        s.hitNotes += 1;
      }
    }
    if (hb) hb->UpdateScoringInfo();
  }

  // The note leaves play.
  RemoveFromLane(note->mustHit, note->type, note);
  engine::Destroy(&note->gameObject());
}

void LoadSong::NoteMiss(NoteObject* note) { NoteMiss(note, stopwatch.ElapsedMilliseconds()); }

void LoadSong::NoteMiss(NoteObject* note, long long atMs) {
  if (!note) return;
  judgedAtMs_ = atMs;
  if (hasVoicesLoaded && voices) voices->SetMute(true);
  if (oopsSource && !noteMissClip.empty()) {
    const auto& clip = noteMissClip[engine::Random::Range(0, int(noteMissClip.size()))];
    if (clip) {
      oopsSource->SetClip(clip);
      oopsSource->Play();
    }
  }
  ReportJudgement(*note, "Miss");

  HealthBar* hb = HealthBar::instance.Get();
  if (note->mustHit) {
    if (hb) hb->SubtractHp(5);
    if (note->type >= 0 && note->type < 4)
      if (BfAnimations* bf = Boyfriend()) bf->BoyfriendPlayAnimation(std::string(kSingNames[note->type]) + " Miss");
    ShowRating(ratingObject, Rating::Shit);
  }
  if (!hb) return;
  // Whoever's note it was (a placeholder too): score, combo and the miss count.
  PlayerStat& s = hb->playerOneStats;
  s.currentScore -= 5;
  s.currentSickCombo = 0;
  s.missedHits += 1;
  s.totalNoteHits += 1;
  hb->UpdateScoringInfo();
}

void LoadSong::AnimateNote(int player, int type, const std::string& animName) {
  if (type < 0 || type > 3 || (player != 1 && player != 2)) return;
  engine::Animator* receptor = (player == 1 ? player1NotesAnimators : player2NotesAnimators)[type].Get();
  if (receptor) PlayFromFirstFrame(*receptor, animName);
  // One reset slot per lane, shared by both rows: a later request cancels the earlier one.
  if (player == 2) {
    StopRoutine(corutines[type]);
    corutines[type] = StartRoutine(DumbThing(type));
  } else if (Player::demoMode) {
    StopRoutine(corutines[type]);
    corutines[type] = StartRoutine(DumbThingSinger(type));
  }
}

}  // namespace Gloamreel
