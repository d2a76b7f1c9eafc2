#pragma once
// What plays on the menu scene's objects: animators (content controllers preferred, bops to the
// menu music's beat) and sound sources of the content's sounds.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace Gloamreel::menu_scene {

// Seconds of one beat of the menu music.
inline constexpr float kMenuBeat = 60.f / 102.f;

// An animator on `go` playing `controller` (nothing when there is no controller).
engine::Animator* Animate(engine::GameObject* go, std::shared_ptr<engine::RuntimeAnimatorController> controller);
// The content build's controller of that name when there is one, else `fallback`.
std::shared_ptr<engine::RuntimeAnimatorController> Prefer(
    const std::string& contentName, const std::function<std::shared_ptr<engine::RuntimeAnimatorController>()>& fallback);

// A bop to the menu's beat (102 per minute): the animation's frames, then its last frame held
// until the next beat.
std::shared_ptr<engine::AnimatorController> BeatLoop(const std::string& name, const std::string& animation);

// A source on `go` that plays a content sound.
engine::AudioSource* SoundSource(engine::GameObject* go, const std::string& sound, bool loop = false,
                                 bool playOnAwake = false);

}  // namespace Gloamreel::menu_scene
