#pragma once
// The builders of the menu scene's five menus (title, main menu, story mode, freeplay, options)
// and what BuildMenuScene makes first and hands to each of them.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {
class MenuMenager;
}

namespace Gloamreel::menu_scene {

// What the menus share, made first.
struct Shared {
  MenuMenager* menu = nullptr;
  engine::Ref<engine::AudioSource> select, back, scroll;
  engine::Ref<engine::Animator> blackFade;
};

// The builders of the five menus, in drawing order.
engine::GameObject* BuildTitle(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildMainMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildStoryMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildFreeplayMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildOptionsMenu(engine::Transform* canvas, Shared& shared);
// The mod list's panel (opened from the main menu).
engine::GameObject* BuildModsList(engine::Transform* parent);

}  // namespace Gloamreel::menu_scene
