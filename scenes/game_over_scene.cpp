/*
 * Builds the game-over screen: a camera, the fallen character, the words and buttons, and a black
 * cover for leaving. Animations are described as JSON text and parsed by Controller; a
 * solid-colour figure with plain fades stands in when the content has no frames for it.
 * BuildGameOverScene creates the objects and stores in BfDed the references it works with, such as
 * the animator, music, texts, lock and cover, while the buttons only call BfDed's handlers. The
 * content's character controller is held in function statics between builds and looked up again
 * when the asset root changes.
 */
#include "scenes/game_over_scene.h"

#include <memory>
#include <string>

#include "engine/io/asset_paths.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "play/bf_ded.h"
#include "scenes/art_button.h"
#include "scenes/menu_art.h"
#include "scenes/stock_sounds.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr const char* kBfSheet = "sprites/bf.xml";

// The character's three states: falling ("Bf-Ded", which starts the music as it ends),
// the loop while the player decides, and the confirm. From the player character's sheet when
// it has the frames; otherwise a plain figure that flashes on confirm.
std::string DeadControllerJson(bool sheet) {
  std::string clips;
  if (sheet) {
    // The event time equals the clip's length, 0.75 s, so PlayMusic comes at the very end of the
    // fall. A change to one of the two numbers needs the same change to the other, here and in the
    // plain version below.
    clips = R"("Intro": {"sheet": "bf", "prefix": "BF Dead", "fps": 24, "length": 0.75,
                 "events": [{"time": 0.75, "call": "PlayMusic"}]},
               "Loop": {"sheet": "bf", "prefix": "BF Dead Loop", "fps": 24, "loop": true},
               "Press": {"sheet": "bf", "prefix": "BF Dead Confirm", "fps": 24})";
  } else {
    // Without a sheet the clips drive the sprite's colour instead of its frames. Intro fades in
    // over 0.5 s and then holds until 0.75; Loop dips blue to 0.8 and ends on the value it began
    // with, so the repeat shows no jump.
    clips = R"("Intro": {"length": 0.75, "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]}],
                 "events": [{"time": 0.75, "call": "PlayMusic"}]},
               "Loop": {"length": 1.0, "loop": true,
                 "tracks": [{"property": "color.b", "keys": [[0, 1], [0.5, 0.8], [1, 1]]}]},
               "Press": {"length": 0.5, "tracks": [{"property": "color.g", "keys": [[0, 1], [0.1, 0.4], [0.5, 1]]}]})";
  }
  // The state names are the same with and without the sheet, so code that plays a state by name
  // need not know which version it has. No transition leads to "Bf-Ded-Press": it has to be played
  // from code, while the fall passes into the loop by itself.
  return std::string(R"({"name": "game over", )") +
         (sheet ? std::string(R"("sheets": {"bf": ")") + kBfSheet + R"("}, )" : std::string()) +
         R"("clips": {)" + clips + R"(},
    "states": [{"name": "Bf-Ded", "clip": "Intro"}, {"name": "Bf-Ded-Loop", "clip": "Loop"},
               {"name": "Bf-Ded-Press", "clip": "Press"}],
    "defaultState": "Bf-Ded",
    "transitions": [{"from": "Bf-Ded", "to": "Bf-Ded-Loop", "hasExitTime": true, "exitTime": 1}]})";
}

// Clear holds alpha at 0, and Out raises it to 1 over one second. The transition starts from
// "Any", so the Change trigger works whichever state is playing.
const char* kTransitionJson = R"({
  "name": "game over transition",
  "parameters": [{"name": "Change", "type": "trigger"}],
  "clips": {"Clear": {"length": 0.1, "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
            "Out": {"length": 1.0, "tracks": [{"property": "alpha", "keys": [[0, 0], [1.0, 1]]}]}},
  "states": [{"name": "Clear", "clip": "Clear"}, {"name": "Out", "clip": "Out"}],
  "transitions": [{"from": "Any", "to": "Out", "conditions": [{"param": "Change", "op": "if"}]}]
})";

// A definition that cannot be parsed ends here: the error is logged with the controller's name and
// null is returned, which both callers assign to their animator as it is.
std::shared_ptr<engine::RuntimeAnimatorController> Controller(const std::string& json, const char* name) {
  try {
    return engine::AnimatorController::FromJson(json, name);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Game-over controller \"") + name + "\": " + e.what());
    return nullptr;
  }
}

// From the content's manifest: no picture is decoded to find out.
bool SheetHasDeadFrames() {
  // All three are required together. With one prefix missing, a state would have no frames, so the
  // whole character falls back to the plain figure.
  return menu_art::HasAnim("BF Dead") && menu_art::HasAnim("BF Dead Loop") && menu_art::HasAnim("BF Dead Confirm");
}

// The one anchor serves as both corners of the anchor range, so the rectangle keeps its given size
// instead of stretching with the parent. With the default pivot, `position` is where its centre
// lies relative to that anchor.
engine::RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  auto* rt = engine::RectTransform::Of(*go);
  rt->Set(anchor, anchor, position, size, pivot);
  return rt;
}

// The box is placed by its centre, which matters for left-aligned text. Raycasts are off so that a
// label lying over a button does not take its clicks.
engine::Text* Label(engine::Transform* parent, const char* name, const std::string& text, int size,
                    engine::TextAnchor align, Vector2 anchor, Vector2 position, Vector2 box,
                    Color color = Color::White()) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, anchor, position, box);
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

}  // namespace

// BfDed is added before the interface is built, because the labels, lock and cover are stored in
// it as they are made and the button handlers hold a reference to it.
void BuildGameOverScene(engine::Scene&) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 0, -10});
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->backgroundColor = {0.03f, 0.02f, 0.06f, 1};

  // The character, whose animator is the screen's own and whose events reach BfDed.
  const bool sheet = SheetHasDeadFrames();
  if (!sheet) engine::Log::Info("The player character's sheet has no game-over frames: the screen draws a plain figure");
  // Standing on the buttons' top edge, a little smaller than on stage.
  GameObject* bf = GameObject::Create("Dead Player");
  bf->transform().SetLocalPosition({0, -1.95f, 0});
  bf->transform().SetLocalScale({0.8f, 0.8f, 1});
  auto* sr = bf->AddComponent<engine::SpriteRenderer>();
  if (!sheet) {
    // The pivot is the middle of the bottom edge, so the figure stands on the object's position
    // instead of being centred on it.
    auto tex = engine::Texture::Solid(140, 260, 0x31A8E0FF, "dead player");
    sr->sprite = engine::Sprite::Create(tex, engine::Rect{0, 0, 140, 260}, {0.5f, 0.f});
  }
  auto* anim = bf->AddComponent<engine::Animator>();
  // The content's controller when it is there, else the same states made here.
  // Kept for later game overs: the controller holds the decoded sheet.
  static std::string cachedRoot;
  static std::shared_ptr<engine::RuntimeAnimatorController> cached;
  // The content is asked once per asset root. A null answer is remembered as well, and then each
  // build makes its controller from JSON below.
  if (cachedRoot != engine::AssetPaths::root()) {
    cachedRoot = engine::AssetPaths::root();
    cached = sheet ? menu_art::ContentController("gameover") : nullptr;
  }
  if (sheet) anim->runtimeAnimatorController = cached;
  // Reached in two cases: there is no sheet, or there is one but the content supplied no
  // controller.
  if (!anim->runtimeAnimatorController) anim->runtimeAnimatorController = Controller(DeadControllerJson(sheet), "game over");
  auto* ded = bf->AddComponent<BfDed>();
  ded->animator = anim;

  auto* music = bf->AddComponent<engine::AudioSource>();
  music->SetClip(StockAudioFile("music/game_over_loop.ogg"));
  music->SetLoop(true);
  ded->dedMusic = music;
  ded->selectSound = StockAudioFile("music/game_over_confirm.ogg");
  if (!ded->selectSound) ded->selectSound = StockSound("menu_confirm", 0.5);

  // The screen's words and buttons.
  auto* canvas = engine::UIFactory::CreateCanvas("Game Over UI", 0);
  engine::Transform* ui = &canvas->transform();
  Label(ui, "Title", "GAME OVER", 72, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -70}, {900, 100},
        Color{0.95f, 0.3f, 0.38f, 1})
      ->bold = true;
  // The box is 480 wide with its centre 260 from the left edge, so the text begins 20 in.
  ded->SongText = Label(ui, "Song Text", "", 26, engine::TextAnchor::MiddleLeft, {0, 1}, {260, -150}, {480, 36});
  ded->ModeText = Label(ui, "Mode Text", "", 26, engine::TextAnchor::MiddleLeft, {0, 1}, {260, -188}, {480, 36});

  // The handlers hold a Ref and test it before each call, so a click that comes after the
  // component is gone does nothing.
  engine::Ref<BfDed> screen = ded;
  // Buttons are 230 wide with centres 280 apart, which leaves 50 between neighbours.
  auto button = [&](const char* name, const char* label, const char* picture, float x) {
    auto* b = ArtButton(ui, name, label, picture, {230, 77});
    Place(&b->gameObject(), {0.5f, 0}, {x, 100}, {230, 77});
    return b;
  };
  button("Retry Button", "Retry", "Button Retry", -280)->onClick.Subscribe([screen] {
    if (screen) screen->retryBtn();
  });
  button("Menu Button", "Menu", "Button Menu", 0)->onClick.Subscribe([screen] {
    if (screen) screen->backBtn();
  });
  auto* skip = button("Skip Button", "Skip (bot)", "Button Skip", 280);
  skip->onClick.Subscribe([screen] {
    if (screen) screen->skipeBtn();
  });

  // The lock over the skip button while skipping is not yet allowed: the button dimmed, the
  // padlock at its right end, clear of its text.
  GameObject* lock = GameObject::Create("Lock", &skip->transform());
  // As a stretched child of the button the lock follows its size and place, and hiding this one
  // object removes both the tint and the padlock or text.
  engine::RectTransform::Of(*lock)->Stretch();
  lock->AddComponent<engine::Image>()->color = Color{0.08f, 0.06f, 0.1f, 0.6f};
  if (menu_art::HasAnim("Lock")) {
    GameObject* padlock = GameObject::Create("Padlock", &lock->transform());
    // Anchored to the right edge: with its centre 26 in and a width of 34, it covers the strip
    // from 43 to 9 units inside that edge.
    Place(padlock, {1, 0.5f}, {-26, 0}, {34, 40});
    auto* img = padlock->AddComponent<engine::Image>();
    img->sprite = menu_art::Frame("Lock");
    img->preserveAspect = true;
  } else {
    // Centred 14 above the button's top edge and 24 high, the word sits from 2 to 26 units above
    // the button.
    Label(&lock->transform(), "Lock Text", "LOCKED", 16, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, 14},
          {230, 24}, Color{0.75f, 0.72f, 0.8f, 1});
  }
  ded->lockSkipe = lock;
  ded->deadText = Label(ui, "Dead Text", "", 22, engine::TextAnchor::MiddleCenter, {0.5f, 0}, {280, 44}, {460, 32},
                        Color{1, 0.86f, 0.45f, 1});
  Label(ui, "Keys", "Return: retry    Escape: menu", 20, engine::TextAnchor::MiddleCenter, {0.5f, 0}, {0, 16},
        {700, 30}, Color{0.75f, 0.75f, 0.82f, 1});

  // The transition that covers the screen before the next scene.
  auto* overlay = engine::UIFactory::CreateCanvas("Transition", 10);
  // The cover's canvas has order 10 against 0 for the interface, so it draws over the buttons and
  // texts.
  GameObject* transition = GameObject::Create("Transition", &overlay->transform());
  engine::RectTransform::Of(*transition)->Stretch();
  auto* black = transition->AddComponent<engine::Image>();
  black->color = Color{0, 0, 0, 0};
  transition->AddComponent<engine::Animator>()->runtimeAnimatorController =
      Controller(kTransitionJson, "game over transition");
  // Left inactive so that the full-screen image does not lie over the buttons while the player
  // decides. It has to be made active before the Change trigger can show anything.
  transition->SetActive(false);
  ded->transition = transition;
}

}  // namespace Gloamreel
