/*
 * Builds the spoken and pictured countdown that runs before a song. Building and wiring are
 * separate steps: the first makes a bare Countdown object, the second hangs four audio sources and
 * an animated picture under it and stores them in its fields, so wiring must follow building. The
 * animator's controller comes from the content when its pictures are there, and otherwise from the
 * JSON below with word pictures drawn from text. That controller is kept between calls and shared
 * by later countdowns.
 */
#include "scenes/play_countdown.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/io/asset_paths.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "play/countdown.h"
#include "play/load_song.h"
#include "scenes/menu_art.h"
#include "scenes/play_scene_art.h"
#include "scenes/play_scene_ui.h"
#include "scenes/stock_sounds.h"
#include "scenes/text_picture.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using play_ui::Ui;

// Three is heard without a picture; each trigger shows its word, which fades within the beat.
// The same states as the content's "countdown" controller, which is used when it is there.
const char* kCountdownJson = R"({
  "name": "countdown",
  "parameters": [{"name": "IsActive", "type": "bool"}, {"name": "Ready?", "type": "trigger"},
                 {"name": "Set", "type": "trigger"}, {"name": "Go", "type": "trigger"}],
  "clips": {"Hidden": {"length": 0.1, "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
            "Ready": {"length": 0.45}, "Set": {"length": 0.45}, "Go": {"length": 0.45}},
  "states": [{"name": "Hidden", "clip": "Hidden"}, {"name": "Active", "clip": "Hidden"},
             {"name": "Ready?", "clip": "Ready"}, {"name": "Set", "clip": "Set"}, {"name": "Go", "clip": "Go"}],
  "defaultState": "Hidden",
  "transitions": [
    {"from": "Hidden", "to": "Active", "conditions": [{"param": "IsActive", "op": "if"}]},
    {"from": "Any", "to": "Ready?", "conditions": [{"param": "Ready?", "op": "if"}]},
    {"from": "Any", "to": "Set", "conditions": [{"param": "Set", "op": "if"}]},
    {"from": "Any", "to": "Go", "conditions": [{"param": "Go", "op": "if"}]},
    {"from": "Go", "to": "Hidden", "hasExitTime": true, "exitTime": 1,
     "conditions": [{"param": "IsActive", "op": "ifnot"}]}]
})";

// Makes a clip that holds a single picture and animates only its alpha and scale. Each key is a
// time and a value: the word starts at 1.15 times its size, settles to 1 by 0.12 s, stays opaque
// until 0.25 s and is gone at 0.45 s, exactly the clip's length.
std::shared_ptr<const engine::AnimationClip> WordClip(const std::string& name, std::shared_ptr<engine::Sprite> word) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->frames = {std::move(word)};
  clip->length = 0.45f;
  clip->tracks.push_back({engine::AnimatedProperty::ColorA, false, {{0.f, 1.f}, {0.25f, 1.f}, {0.45f, 0.f}}});
  clip->tracks.push_back({engine::AnimatedProperty::ScaleX, false, {{0.f, 1.15f}, {0.12f, 1.f}}});
  clip->tracks.push_back({engine::AnimatedProperty::ScaleY, false, {{0.f, 1.15f}, {0.12f, 1.f}}});
  return clip;
}

std::shared_ptr<engine::RuntimeAnimatorController> CountdownController() {
  if (menu_art::HasAnim("Countdown Ready"))
    if (auto content = menu_art::ContentController("countdown")) return content;
  // The cast gives null both when nothing was loaded and when the controller is of another kind.
  // Null is passed on, and the caller then has an animator without a controller.
  auto base = std::dynamic_pointer_cast<engine::AnimatorController>(PlaySceneController(kCountdownJson, "countdown"));
  if (!base) return nullptr;
  auto over = std::make_shared<engine::AnimatorOverrideController>(base);
  const Color gold{1.f, 0.86f, 0.35f, 1}, go{0.45f, 1.f, 0.55f, 1};
  // The first argument must match a clip name in the JSON, not a state or trigger: the state
  // "Ready?" plays the clip "Ready". "Hidden" gets no override and keeps its alpha of 0.
  over->SetOverride("Ready", WordClip("Ready", TextPicture("Ready?", 110, gold, 6)));
  over->SetOverride("Set", WordClip("Set", TextPicture("Set", 120, gold, 6)));
  over->SetOverride("Go", WordClip("Go", TextPicture("Go!", 150, go, 7)));
  return over;
}

}  // namespace

// The object has no voices or pictures until WireCountdown has run on it.
Countdown* BuildCountdownObject() { return GameObject::Create(Countdown::kObjectName)->AddComponent<Countdown>(); }

void BuildCountdown(LoadSong& song) { song.countdown = BuildCountdownObject(); }

void WireCountdown(LoadSong& song) {
  // A song without a countdown object is passed over silently, so BuildCountdown has to come
  // first.
  if (Countdown* countdown = song.countdown.Get()) WireCountdown(*countdown);
}

void WireCountdown(Countdown& c) {
  Countdown* countdown = &c;
  GameObject& root = countdown->gameObject();
  // Each voice gets its own child and source, so one line can still be sounding when the next
  // starts. Nothing is played here.
  auto voice = [&](const char* name, const char* sound) {
    auto* src = GameObject::Create(name, &root.transform())->AddComponent<engine::AudioSource>();
    src->SetClip(StockSound(sound, 0.4));
    return src;
  };
  countdown->three = voice("Three", "countdown_three");
  countdown->two = voice("Two", "countdown_two");
  countdown->one = voice("One", "countdown_one");
  countdown->go = voice("Go", "countdown_go");

  GameObject* canvas = GameObject::Create("Countdown Pictures", &root.transform());
  // The pictures have their own canvas, so this one number settles whether they lie above or below
  // the other play canvases.
  canvas->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kCountdownOrder;
  GameObject* picture = GameObject::Create("Picture", &canvas->transform());
  Ui(picture, {0.5f, 0.5f}, {0, 40}, {640, 260});
  auto* image = picture->AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  // White leaves the pictures' own colours unchanged. If no controller could be made, the zero
  // alpha also keeps an empty white rectangle off the stage.
  image->color = Color{1, 1, 1, 0};  // nothing until the first word
  auto* anim = picture->AddComponent<engine::Animator>();
  // Made once per asset root: every play scene shares the pictures.
  static std::string cachedRoot;
  static std::shared_ptr<engine::RuntimeAnimatorController> cached;
  // A null result is not treated as cached, so a failed attempt is tried again at the next wiring.
  // A changed asset root forces a rebuild, since the pictures may then come from other content.
  if (!cached || cachedRoot != engine::AssetPaths::root()) {
    cachedRoot = engine::AssetPaths::root();
    cached = CountdownController();
  }
  anim->runtimeAnimatorController = cached;
  // Despite its name, this field holds the picture's animator.
  countdown->countdown = anim;
}

}  // namespace Gloamreel
