#include "engine/anim/animation.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Alive exactly as long as the engine keeps our system: Engine::Shutdown drops the system and
// with it the only owner of the token.
std::weak_ptr<int>& SystemToken() {
  static std::weak_ptr<int> token;
  return token;
}

}  // namespace

void Animation::Init() {
  if (!SystemToken().expired() || !Engine::initialized()) return;
  auto token = std::make_shared<int>(0);
  SystemToken() = token;
  Tween::CancelAll();  // whatever an earlier engine run left behind
  Engine::Subscribe(FrameSlot::Animators, [token] {
    const float dt = Time::deltaTime();
    Animator::AdvanceAll(dt);
    Tween::AdvanceAll(dt);
  });
}

}  // namespace engine
