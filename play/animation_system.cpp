/*
 * Finds a custom character's frames by number and name, then either runs them through the one
 * FramePlayer or puts a single frame on a renderer. Every lookup by name goes through FramesOf,
 * whose null means there is nothing to show. PlayFrame and GetNumberOfFrames are static and never
 * touch the running animation.
 */
#include "play/animation_system.h"

#include "core/global_data_sfutt.h"
#include "core/vantry_character.h"
#include "engine/platform/log.h"

namespace Gloamreel {

void AnimationSystem::Start() { instance = this; }

// The result points into the character's own `animations` map, so use it at once rather than keep
// it.
const std::vector<std::shared_ptr<engine::Sprite>>* AnimationSystem::FramesOf(const std::string& animName,
                                                                              int character) {
  auto& characters = GlobalDataSfutt::customCharacters;
  if (character < 0 || character >= int(characters.size()) || !characters[character]) return nullptr;
  // A mod character's sheet is decoded when it first plays.
  if (!characters[character]->LoadFrames()) return nullptr;
  const auto& animations = characters[character]->animations;
  auto it = animations.find(animName);
  return it == animations.end() ? nullptr : &it->second;
}

void AnimationSystem::Play(engine::SpriteRenderer* renderer, const std::string& animName, int character,
                           bool shouldLoop) {
  const auto* frames = FramesOf(animName, character);
  if (!frames) {
    const std::string key = std::to_string(character) + "/" + animName;
    // insert reports true only for a new key such as "2/Idle", which keeps a repeated request from
    // filling the log.
    if (warned_.insert(key).second)
      engine::Log::Warning("Custom character " + std::to_string(character) + " has no animation \"" + animName + "\"");
    lastRoutine.Stop();
    return;
  }
  // The frames are copied into the by-value parameter, so playback does not depend on the map
  // entry.
  Play(renderer, *frames, shouldLoop);
}

void AnimationSystem::Play(engine::SpriteRenderer* renderer, std::vector<std::shared_ptr<engine::Sprite>> frames,
                           bool shouldLoop) {
  lastRoutine.Play(renderer, std::move(frames), shouldLoop);
}

void AnimationSystem::PlayFrame(engine::SpriteRenderer* renderer, const std::string& animName, int character,
                                int frame) {
  const auto* frames = FramesOf(animName, character);
  if (!renderer || !frames || frame < 0 || frame >= int(frames->size())) return;
  renderer->sprite = (*frames)[frame];
}

int AnimationSystem::GetNumberOfFrames(const std::string& animName, int character) {
  const auto* frames = FramesOf(animName, character);
  // Twelve frames give 11; an animation with an empty frame list gives -1, the same as a missing
  // one.
  return frames ? int(frames->size()) - 1 : -1;
}

}  // namespace Gloamreel
