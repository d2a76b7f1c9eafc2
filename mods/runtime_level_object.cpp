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
  nAnims = 1;
  std::vector<std::string> names = frameNames;
  if (names.size() != frames.size()) {
    names.clear();
    for (const auto& f : frames) names.push_back(f ? f->name() : std::string());
  }
  const FrameAnimations groups = FrameAnimations::Order(names);
  nAnims = int(groups.size());
  nFramesPerAnim.clear();
  anims = groups.names;
  // The grid: a row per animation, as many columns as the longest.
  const std::size_t columns = groups.LongestRun();
  animations.assign(groups.size(), std::vector<std::shared_ptr<engine::Sprite>>(columns));
  for (std::size_t k = 0; k < groups.size(); ++k) {
    nFramesPerAnim.push_back(int(groups.runs[k].count));
    for (std::size_t c = 0; c < groups.runs[k].count; ++c) animations[k][c] = frames[groups.runs[k].first + c];
  }
  frames.clear();
  frameNames.clear();
  sprites.clear();
  for (std::size_t k = 0; k < groups.size(); ++k) {
    std::vector<std::shared_ptr<engine::Sprite>> row(animations[k].begin(),
                                                     animations[k].begin() + std::ptrdiff_t(nFramesPerAnim[k]));
    sprites.emplace(anims[k], std::move(row));  // a name used again keeps its first run
  }
}

}  // namespace Gloamreel
