#include "mods/runtime_level_object.h"

#include "core/songdata.h"
#include "engine/scene/game_object.h"
#include "mods/frame_animations.h"

namespace Gloamreel {

void RuntimeLevelObject::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void RuntimeLevelObject::Start() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// Subscribed whenever it is switched on (not only when it first starts), so an object switched
// off and on again still bops.
void RuntimeLevelObject::OnEnable() {
  beat_ = Songdata::OnBeat.Subscribe(*this, [this] { Bop(); });
}

void RuntimeLevelObject::OnDisable() { beat_.Cancel(); }

void RuntimeLevelObject::Bop() { Play(defAnim); }

void RuntimeLevelObject::Play(int anim) {
  lastRoutine.Stop();
  if (anim < 0 || anim >= int(anims.size())) return;
  auto it = sprites.find(anims[std::size_t(anim)]);
  if (it == sprites.end()) return;
  lastRoutine.Play(spriteRenderer.Get(), it->second, /*loop=*/false);
}

void RuntimeLevelObject::OrderAnimations() {
  const FrameAnimations groups = FrameAnimations::Order(frames, frameNames);
  nAnims = int(groups.size());
  nFramesPerAnim = groups.Counts();
  anims = groups.names;
  animations = groups.Grid(frames);
  sprites = groups.ByName(frames);
  frames.clear();
  frameNames.clear();
}

}  // namespace Gloamreel
