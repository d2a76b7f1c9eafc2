/*
 * Equips the menu's game objects with animators and sound sources, drawing controllers and clips
 * from menu_art and passing its nulls on when content is missing.
 */
#include "scenes/menu_playback.h"

#include "scenes/menu_art.h"

namespace Gloamreel::menu_scene {

using engine::GameObject;

std::shared_ptr<engine::RuntimeAnimatorController> Prefer(
    const std::string& contentName, const std::function<std::shared_ptr<engine::RuntimeAnimatorController>()>& fallback) {
  if (auto c = menu_art::ContentController(contentName)) return c;
  // The fallback runs only when no content controller came back; an empty function gives null.
  return fallback ? fallback() : nullptr;
}

engine::Animator* Animate(GameObject* go, std::shared_ptr<engine::RuntimeAnimatorController> controller) {
  if (!controller) return nullptr;
  auto* animator = go->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = std::move(controller);
  return animator;
}

std::shared_ptr<engine::AnimatorController> BeatLoop(const std::string& name, const std::string& animation) {
  if (!menu_art::HasAnim(animation)) {
    menu_art::ReportMissing("the animation \"" + animation + "\"");
    return nullptr;
  }
  menu_art::ControllerBuilder b(name);
  // A beat is 60 / 102, about 0.588 s: ten frames at 24 per second end at 0.417 s, and the last
  // one holds for the remaining 0.171 s.
  b.Clip("Bop", animation, true, 24, kMenuBeat).State("Bop", "Bop");
  return b.Build();
}

engine::AudioSource* SoundSource(GameObject* go, const std::string& sound, bool loop, bool playOnAwake) {
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetClip(menu_art::Sound(sound));
  source->SetLoop(loop);
  source->playOnAwake = playOnAwake;
  return source;
}

}  // namespace Gloamreel::menu_scene
