#pragma once
// Pieces shared by the builders of the menu scene's five menus: placing UI elements on the
// 1280 by 720 canvas, pictures from the content build with plain fallbacks, buttons, labels and
// the animations the menus share.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {
class MenuMenager;
}

namespace Gloamreel::menu_scene {

// The menu scene's palette.
namespace palette {
inline constexpr engine::Color kInk{0.07f, 0.05f, 0.12f, 1};
inline constexpr engine::Color kPanel{0.09f, 0.07f, 0.16f, 0.86f};
inline constexpr engine::Color kPanelEdge{0.36f, 0.29f, 0.62f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kSoftText{0.86f, 0.84f, 0.95f, 1};
inline constexpr engine::Color kGold{1.f, 0.82f, 0.25f, 1};
inline constexpr engine::Color kShadow{0.05f, 0.03f, 0.1f, 0.85f};
}  // namespace palette

// What the menus share, made first.
struct Shared {
  MenuMenager* menu = nullptr;
  engine::Ref<engine::AudioSource> select, back, scroll;
  engine::Ref<engine::Animator> blackFade;
};

// An object with a rectangle of `size` whose centre is at canvas point `centre` (parent
// stretched over the canvas).
engine::GameObject* Node(engine::Transform* parent, const std::string& name, engine::Vector2 centre,
                         engine::Vector2 size);
// An object stretched over its parent.
engine::GameObject* FullNode(engine::Transform* parent, const std::string& name);

// A picture: the first frame of `animation`, or a plain rectangle of `fallback` colour.
engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& animation,
                       engine::Vector2 centre, engine::Vector2 size, engine::Color fallback);
// A full-screen picture, or a gradient from `top` to `bottom` without it.
engine::Image* Backdrop(engine::Transform* parent, const std::string& name, const std::string& animation,
                        engine::Color top, engine::Color bottom);
engine::Image* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                     engine::Color color = palette::kPanel);

// A text; `shadow` puts a dark copy behind it, for text over bright pictures (static texts).
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 centre, engine::Vector2 size, engine::TextAnchor align,
                    engine::Color color = palette::kText, bool bold = true, bool shadow = false);

// A round icon button ("Button Left", "Button OK"...) or, without the picture, a labelled one.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, const std::string& animation,
                           const std::string& fallbackLabel, engine::Vector2 centre, float size,
                           std::function<void()> onClick);
// A wide text button.
engine::Button* TextButton(engine::Transform* parent, const std::string& name, const std::string& label,
                           engine::Vector2 centre, engine::Vector2 size, std::function<void()> onClick,
                           int fontSize = 26);
// A toggle with a label in the menu's look.
engine::Toggle* MenuToggle(engine::Transform* parent, const std::string& name, const std::string& label,
                           engine::Vector2 centre, engine::Vector2 size);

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

// The builders of the five menus and the fade, in drawing order.
engine::GameObject* BuildTitle(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildMainMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildStoryMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildFreeplayMenu(engine::Transform* canvas, Shared& shared);
engine::GameObject* BuildOptionsMenu(engine::Transform* canvas, Shared& shared);
engine::Animator* BuildFade(engine::Transform* canvas);

// Seconds of one beat of the menu music.
inline constexpr float kMenuBeat = 60.f / 102.f;

}  // namespace Gloamreel::menu_scene
