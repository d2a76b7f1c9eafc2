#pragma once
// The menu scene's content: sprite frames and animations from the content build's sprite
// manifest ("sprites/manifest.json"), the menu music and sounds, the intro text, and the
// animator controllers the menus play, made from those animations.
//
// Nothing here is required: a missing file or animation is logged once per process and the
// menus fall back to plain shapes and text, so a build without content (or a test) still
// gets working menus.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace Gloamreel::menu_art {

// One animation of the manifest.
struct Anim {
  std::string sheet;                // sheet path relative to the asset root ("sprites/title.xml")
  std::vector<std::string> frames;  // frame names in play order
  float fps = 24;
  bool loop = false;
  engine::Vector2 size;             // untrimmed frame size, pixels
  engine::Vector2 pivot{0.5f, 0.5f};
};

// The animation of that name, or nullptr (logged once) when the content build lacks it.
const Anim* FindAnim(std::string_view name);
// Whether the animation exists (no log line).
bool HasAnim(std::string_view name);
// The names of the animations that start with `prefix`, in name order.
std::vector<std::string> AnimNamesWithPrefix(std::string_view prefix);
// Frame `index` of an animation as a sprite (nullptr when missing).
std::shared_ptr<engine::Sprite> Frame(std::string_view animation, int index = 0);

// A decoded clip of the content build ("sounds/menu_scroll.ogg"), shared between visits;
// nullptr (logged once) when missing.
std::shared_ptr<engine::AudioClip> Sound(const std::string& relativePath);
// The title's intro lines ("text/intro.txt"), or a built-in line when the file is missing.
std::string IntroText();

// An animator controller of the content build ("controllers/<name>.json"), or nullptr (logged
// once) when it is not there.
std::shared_ptr<engine::RuntimeAnimatorController> ContentController(const std::string& name);

// Every sprite sheet used between BeginScene and TakeHeldSheets (while a scene is built) is
// loaded once and kept; the scene then takes them (ContentKeeper), so they live exactly as long
// as the scene that shows them. Outside a build, sheets are shared while something uses them.
void BeginScene();
std::vector<std::shared_ptr<engine::SpriteSheet>> TakeHeldSheets();

// Keeps a scene's sprite sheets alive while the scene is loaded.
class ContentKeeper : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::SpriteSheet>> sheets;
};

// Logs a missing piece of content once per process.
void ReportMissing(const std::string& what);

// Builds animator controllers in code. Clips can take their frames from manifest animations;
// a clip whose animation is missing keeps only its tracks and events.
class ControllerBuilder {
 public:
  explicit ControllerBuilder(std::string name);
  ControllerBuilder& Bool(const std::string& name, bool value = false);
  ControllerBuilder& Int(const std::string& name, int value = 0);
  ControllerBuilder& Trigger(const std::string& name);
  // A clip: `animation` "" for none. fps <= 0 keeps the manifest's; length <= 0 leaves the
  // clip's own length.
  ControllerBuilder& Clip(const std::string& clip, const std::string& animation, bool loop, float fps = 0,
                          float length = 0, nlohmann::json tracks = nlohmann::json::array(),
                          nlohmann::json events = nlohmann::json::array());
  ControllerBuilder& State(const std::string& state, const std::string& clip, float speed = 1);
  ControllerBuilder& Transition(nlohmann::json transition);
  ControllerBuilder& Default(const std::string& state);
  // Nothing (logged) when the description is wrong.
  std::shared_ptr<engine::AnimatorController> Build() const;
  // Whether every clip found its animation.
  bool complete() const { return complete_; }

 private:
  std::string name_;
  nlohmann::json doc_;
  bool complete_ = true;
};

// A track of constant-or-linear keys for a property ("alpha", "scale.x"...).
nlohmann::json Track(const std::string& property, std::vector<std::pair<float, float>> keys, bool constant = false);

// A picture of a word in a fill colour with a dark outline, for a missing picture.
std::shared_ptr<engine::Sprite> TextBadge(const std::string& text, int fontSize, engine::Color fill,
                                          engine::Color outline = {0.08f, 0.05f, 0.12f, 1});
// A vertical gradient picture (stretched over a whole menu when its background is missing).
std::shared_ptr<engine::Sprite> Gradient(engine::Color top, engine::Color bottom);

}  // namespace Gloamreel::menu_art
