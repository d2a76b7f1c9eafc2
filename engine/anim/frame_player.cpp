#include "engine/anim/frame_player.h"

namespace engine {

FramePlayer::FramePlayer(Component& owner, float frameSeconds) : owner_(&owner), frameSeconds_(frameSeconds) {}

void FramePlayer::Play(SpriteRenderer* renderer, std::vector<std::shared_ptr<Sprite>> frames, bool loop) {
  Component* owner = owner_.Get();
  if (!owner) return;  // the owner is being removed: nothing runs on it any more
  owner->StopRoutine(last_);
  last_ = {};
  if (frames.empty()) return;
  last_ = owner->StartRoutine(Run(renderer, std::move(frames), loop, frameSeconds_));
}

void FramePlayer::Stop() {
  if (Component* owner = owner_.Get()) owner->StopRoutine(last_);
  last_ = {};
}

Routine FramePlayer::Run(Ref<SpriteRenderer> renderer, std::vector<std::shared_ptr<Sprite>> frames, bool loop,
                         float frameSeconds) {
  do {
    for (const auto& frame : frames) {
      SpriteRenderer* r = renderer.Get();
      if (!r) co_return;  // the renderer went away with its object
      r->sprite = frame;
      co_await WaitForSeconds{frameSeconds};
    }
  } while (loop);
}

}  // namespace engine
