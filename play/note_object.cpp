#include "play/note_object.h"

#include "core/songdata.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "play/load_song.h"
#include "play/player.h"
#include "play/stage_settings.h"

namespace Gloamreel {

float NoteObject::HoldStretch(float s, float S) {
  const float stepScaled = s / 100.f;
  const float product = static_cast<float>(static_cast<double>(stepScaled) * 1.8 * static_cast<double>(S));
  return static_cast<float>(2.0 * (static_cast<double>(product) / -1.76));
}

float NoteObject::EndPieceLift(float s, float S) {
  const float stepScaled = s / 100.f;
  const float product = static_cast<float>(static_cast<double>(stepScaled) * 1.8 * static_cast<double>(S));
  const float F = static_cast<float>(static_cast<double>(product) / 1.76);
  return (S / 100.f) * F;
}

float NoteObject::PlayingY(float E, float T, float S) {
  const float rate = (S / 100.f) * -0.45f;
  return 4.45f + (E - T) * rate;
}

float NoteObject::StartedY(float E, float T, float S) {
  const float rate = (S / 100.f) * -0.45f;
  return 4.45f + rate * (E - (T + 1964.f));
}

void NoteObject::GenerateHold(NoteObject* prevNote) { GenerateHold(prevNote, Songdata::susStepCrotchet); }

void NoteObject::GenerateHold(NoteObject* /*prevNote*/, float stepMs) {
  if (lastSusNote) return;
  const float g = HoldStretch(stepMs, ScrollSpeed());
  engine::Vector3 s = transform().localScale();
  s.y *= g;
  transform().SetLocalScale(s);
}

void NoteObject::Start() { Activate(); }

void NoteObject::Activate() {
  if (activated_) return;
  activated_ = true;
  if (engine::Camera* cam = engine::Camera::main()) {
    cameraTransform = &cam->transform();
    camera_ = cam;
  }
  _song = LoadSong::instance;
  _sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  oldX = transform().position().x;
  if (!dummyNote) CullSprite();
}

void NoteObject::CullSprite() {
  engine::SpriteRenderer* sr = _sprite.Get();
  engine::Camera* cam = camera_.Get();
  if (!sr || !cam) return;
  // Generous: a stretched hold piece reaches a few units beyond its position.
  constexpr float kMargin = 4.f;
  const float dy = transform().position().y - cam->transform().position().y;
  const bool near = dy < cam->orthographicSize + kMargin && dy > -cam->orthographicSize - kMargin;
  if (sr->enabled() != near) sr->SetEnabled(near);
}

void NoteObject::Step() {
  if (dummyNote) return;
  LoadSong* song = _song.Get();
  if (!song) return;
  const float S = ScrollSpeed();
  const float T = strumTime + Player::visualOffset;
  // Where the note is drawn: the player's visual offset moves its picture only.
  const float drawnT = T - song->visualOffsetMs;
  engine::Transform& tr = transform();

  // Once the song has started: the rule that also holds while paused and after the music.
  if (song->songStarted) {
    const float E = static_cast<float>(song->stopwatch.ElapsedMilliseconds());
    float y = StartedY(E, drawnT, S);
    if (lastSusNote) y += EndPieceLift(Songdata::susStepCrotchet, S);
    const engine::Vector3 p = tr.position();
    tr.SetPosition({p.x, y, p.z});
  }

  // While the music plays: scroll towards the receptor row, following the camera.
  if (!song->inst || !song->inst->isPlaying()) {
    if (song->songStarted) CullSprite();
    return;
  }
  {
    const float E = static_cast<float>(song->stopwatch.ElapsedMilliseconds());
    float y = PlayingY(E, drawnT, S);
    if (lastSusNote) y += EndPieceLift(Songdata::susStepCrotchet, S);
    engine::Vector3 cam{0, 0, 0};
    if (engine::Transform* ct = cameraTransform.Get()) cam = ct->position();
    tr.SetPosition({oldX + cam.x, y + cam.y, 0});
  }

  CullSprite();

  // Automatic play and late misses; a note already taken out of play this frame (a press judged
  // at its own, earlier time may take a note that the frame's time finds late) does neither.
  if (gameObject().destroyRequested()) return;
  const float E = static_cast<float>(song->stopwatch.ElapsedMilliseconds());
  if (mustHit) {
    if (Player::demoMode || Player::playAsEnemy) {
      if (E > T) {
        song->NoteHit(this);
        song->AnimateNote(1, type, "Hit");
        LoadSong::CameraTransition(false);
      }
    } else if (T - E < Player::maxHitRoom) {
      song->NoteMiss(this);
      LoadSong::CameraTransition(false);
      song->RemoveFromLane(true, type, this);
      LoadSong::GirlfriendCry();
      engine::Destroy(&gameObject());
    }
  } else {
    if (Player::playAsEnemy) {
      if (T - E < Player::maxHitRoom) {
        song->NoteMiss(this);
        LoadSong::CameraTransition(true);
        song->RemoveFromLane(false, type, this);
        engine::Destroy(&gameObject());
      }
    } else if (E > T) {
      song->NoteHit(this);
      song->AnimateNote(2, type, "Hit");
      LoadSong::CameraTransition(true);
    }
  }
}

}  // namespace Gloamreel
