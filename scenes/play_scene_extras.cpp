/*
 * Builds the parts of a play scene that the player acts on or reacts to, and hooks them to the
 * LoadSong component. BuildPlaySceneExtras fills in references that must already be set on the
 * song: its note rows, countdown and pause screen. BuildPauseMenu stands apart and returns a
 * switched-off menu. Pictures and controllers come from the content when it has them, otherwise
 * from the JSON and drawn words below. The countdown controller and the rating art sit in function
 * statics keyed by the asset root, so a change of root rebuilds them on next use.
 */
#include "scenes/play_scene_extras.h"

#include <memory>
#include <string>

#include "engine/io/asset_paths.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/vertical_layout_group.h"
#include "play/camera_controller.h"
#include "play/countdown.h"
#include "play/lane_buttons.h"
#include "play/load_song.h"
#include "play/pause_item.h"
#include "play/pause_screen.h"
#include "play/player.h"
#include "play/rate_object.h"
#include "scenes/art_button.h"
#include "scenes/menu_art.h"
#include "scenes/play_scene_art.h"
#include "scenes/stock_sounds.h"
#include "scenes/text_picture.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Turns a parse exception into a log line and a null result, so callers must test for null. Only
// std::exception and types derived from it are caught.
std::shared_ptr<engine::RuntimeAnimatorController> ControllerFromJson(const char* json, const char* name) {
  try {
    return engine::AnimatorController::FromJson(json, name);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Play scene controller \"") + name + "\": " + e.what());
    return nullptr;
  }
}

// Uses one point for both the minimum and maximum anchor, so the rectangle keeps a fixed size and
// does not stretch with its parent. `position` is measured from that anchor to the pivot.
engine::RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  auto* rt = engine::RectTransform::Of(*go);
  rt->Set(anchor, anchor, position, size, pivot);
  return rt;
}

// Raycasts are switched off so that a label lying over a button does not take the click meant for
// it.
engine::Text* Label(GameObject* go, const std::string& text, int size, engine::TextAnchor align,
                    Color color = Color::White()) {
  auto* t = go->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

// ---- The player's input component and the camera ----

void AddPlayerInput() {
  GameObject* go = GameObject::Create("Player");
  go->AddComponent<Player>();
}

// The two sides are found differently: the right one is the player1Notes object itself, the left
// one is the parent of player2Left, that is, the row holding that lane. A missing reference leaves
// the matching field as CameraController set it.
void AddCameraController(GameObject& camera, LoadSong& song) {
  auto* cc = camera.AddComponent<CameraController>();
  if (engine::Transform* one = song.player1Notes.Get()) cc->rightNote = &one->gameObject();
  if (engine::Transform* twoLeft = song.player2Left.Get())
    if (GameObject* row = twoLeft->gameObject().parentObject()) cc->leftNote = row;
}

// ---- Countdown: voice lines and the "Ready?", "Set", "Go!" pictures ----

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

// One word's animation: a single frame that stays opaque until 0.25 s and reaches zero alpha at
// 0.45 s, while its scale settles from 1.15 to 1 in the first 0.12 s. The length equals that of
// the JSON clip it replaces, so the exit time of the "Go" state still falls at the end of the
// fade.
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

// The content's controller is taken only if the content also has the countdown pictures; if it
// then fails to load, control falls through to the built-in one. That one is the JSON state
// machine with its three empty word clips overridden by drawn words. Null means the JSON itself
// could not be used.
std::shared_ptr<engine::RuntimeAnimatorController> CountdownController() {
  if (menu_art::HasAnim("Countdown Ready"))
    if (auto content = menu_art::ContentController("countdown")) return content;
  // The cast is needed because the override controller is built on a concrete AnimatorController.
  // A null from the parser stays null through the cast, so the single test below covers both
  // cases.
  auto base = std::dynamic_pointer_cast<engine::AnimatorController>(ControllerFromJson(kCountdownJson, "countdown"));
  if (!base) return nullptr;
  auto over = std::make_shared<engine::AnimatorOverrideController>(base);
  const Color gold{1.f, 0.86f, 0.35f, 1}, go{0.45f, 1.f, 0.55f, 1};
  // Overrides are keyed by clip name, not by state or trigger name: the state "Ready?" plays the
  // clip "Ready", so "Ready" is the key here. Renaming a clip in the JSON means renaming it here
  // too.
  over->SetOverride("Ready", WordClip("Ready", TextPicture("Ready?", 110, gold, 6)));
  over->SetOverride("Set", WordClip("Set", TextPicture("Set", 120, gold, 6)));
  over->SetOverride("Go", WordClip("Go", TextPicture("Go!", 150, go, 7)));
  return over;
}

// Gives the countdown its four voices and the animator that shows the words. Without a countdown
// on the song nothing is created. Everything made here is parented under the countdown's own
// object.
void WireCountdown(LoadSong& song) {
  Countdown* countdown = song.countdown.Get();
  if (!countdown) return;
  GameObject& root = countdown->gameObject();
  // Each voice gets a child object and an AudioSource of its own, so the four clips are assigned
  // once here and need no swapping during the count.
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
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 30;
  GameObject* picture = GameObject::Create("Picture", &canvas->transform());
  Place(picture, {0.5f, 0.5f}, {0, 40}, {640, 260});
  auto* image = picture->AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  image->color = Color{1, 1, 1, 0};  // nothing until the first word
  auto* anim = picture->AddComponent<engine::Animator>();
  // Made once per asset root: every play scene shares the pictures.
  static std::string cachedRoot;
  static std::shared_ptr<engine::RuntimeAnimatorController> cached;
  // A null controller is not treated as cached: the next scene tries again, and logs again if it
  // fails. A different asset root also forces a rebuild, since the pictures may come from that
  // root's content.
  if (!cached || cachedRoot != engine::AssetPaths::root()) {
    cachedRoot = engine::AssetPaths::root();
    cached = CountdownController();
  }
  anim->runtimeAnimatorController = cached;
  countdown->countdown = anim;
}

// ---- Rating popup ----

const char* kRatingJson = R"({
  "name": "rating popup",
  "clips": {"Pop": {"length": 0.6,
    "tracks": [{"property": "scale.x", "keys": [[0, 0.62], [0.1, 0.55], [0.6, 0.52]]},
               {"property": "scale.y", "keys": [[0, 0.62], [0.1, 0.55], [0.6, 0.52]]},
               {"property": "alpha", "keys": [[0, 1], [0.35, 1], [0.6, 0]]}],
    "events": [{"time": 0.6, "call": "DestroyThing"}]}},
  "states": [{"name": "Pop", "clip": "Pop"}]
})";

// The four rating pictures and the popup's animation, kept together so that they are replaced as a
// set when the asset root changes.
struct RatingArt {
  std::shared_ptr<engine::Sprite> sick, good, bad, shit;
  std::shared_ptr<engine::RuntimeAnimatorController> controller;
};

// Returns a reference to a static that a later call may overwrite after a change of root, so take
// what you need from it rather than holding on to it. The controller doubles as the "already
// built" mark: while it is null, every call builds the art again.
const RatingArt& Ratings() {
  // Made once per asset root.
  static std::string root;
  static RatingArt art;
  if (art.controller && root == engine::AssetPaths::root()) return art;
  root = engine::AssetPaths::root();
  art = [] {
    // The content's pictures and popup animation when they are there; words otherwise.
    RatingArt a;
    // Chosen picture by picture, so content with only some of the ratings gets drawn words for the
    // rest.
    auto picture = [](const char* anim, const char* word, Color c) {
      return menu_art::HasAnim(anim) ? menu_art::Frame(anim) : TextPicture(word, 90, c, 6);
    };
    a.sick = picture("Rating Sick", "Sick!!", Color{0.4f, 0.95f, 1.f, 1});
    a.good = picture("Rating Good", "Good", Color{0.5f, 1.f, 0.45f, 1});
    a.bad = picture("Rating Bad", "Bad", Color{1.f, 0.62f, 0.25f, 1});
    a.shit = picture("Rating Shit", "Shit", Color{0.7f, 0.55f, 0.45f, 1});
    if (menu_art::HasAnim("Rating Sick")) a.controller = menu_art::ContentController("rating");
    // Reached both when the content has no "Rating Sick" picture and when its controller gave
    // null. The result can still be null; RatingPopupPrefab handles that case.
    if (!a.controller) a.controller = ControllerFromJson(kRatingJson, "rating popup");
    return a;
  }();
  return art;
}

// ---- Pause menu ----

constexpr float kItemHeight = 208;  // one scroll move: 26 steps of 8 units
// The position in this array becomes the PauseItem id and the index in menu->items, so reordering
// the labels changes which id each one carries.
const char* kPauseItems[3] = {"Resume", "Restart Song", "Exit to Menu"};

// The anchor is the parent's lower right corner, so x offsets are negative. The second size
// matches the one given to ArtButton. With 96-unit buttons, Up at y 330 and Down at y 220 leave a
// 14-unit gap, and OK at 275 sits midway between them.
engine::Button* SmallButton(GameObject* parent, const char* name, const char* label, const char* picture,
                            Vector2 position) {
  auto* b = ArtButton(&parent->transform(), name, label, picture, {96, 96});
  Place(&b->gameObject(), {1, 0}, position, {96, 96});
  return b;
}

}  // namespace

// Builds the whole menu as children of one stretched object, so switching that object on or off
// shows or hides all of it. SongText and ModeText start empty and are only handed to the
// PauseScreen here.
GameObject* BuildPauseMenu(engine::Transform& parent, LoadSong& song) {
  GameObject* pause = GameObject::Create("Pause Screen", &parent);
  engine::RectTransform::Of(*pause)->Stretch();
  auto* dim = pause->AddComponent<engine::Image>();
  dim->color = Color{0.02f, 0.01f, 0.05f, 0.7f};
  dim->raycastTarget = false;
  auto* menu = pause->AddComponent<PauseScreen>();
  menu->blackFade = song.blackFade;

  GameObject* title = GameObject::Create("Paused", &pause->transform());
  // With anchor and pivot both at the upper right corner, the box grows left and down from its
  // position. The title covers 30 to 100 units below the top edge, so the song line at 104 and the
  // mode line at 142 clear it and each other.
  Place(title, {1, 1}, {-40, -30}, {500, 70}, {1, 1});
  Label(title, "PAUSED", 54, engine::TextAnchor::UpperRight, Color{1, 0.86f, 0.35f, 1});
  GameObject* songText = GameObject::Create("Song Text", &pause->transform());
  Place(songText, {1, 1}, {-40, -104}, {700, 36}, {1, 1});
  menu->SongText = Label(songText, "", 26, engine::TextAnchor::UpperRight);
  GameObject* modeText = GameObject::Create("Mode Text", &pause->transform());
  Place(modeText, {1, 1}, {-40, -142}, {700, 36}, {1, 1});
  menu->ModeText = Label(modeText, "", 26, engine::TextAnchor::UpperRight);

  // The list: the highlighted item sits at mid-height; the top padding scrolls the others by.
  GameObject* contents = GameObject::Create("Contents", &pause->transform());
  engine::RectTransform::Of(*contents)->Stretch(90, 0, 500, 0);
  auto* layout = contents->AddComponent<engine::VerticalLayoutGroup>();
  // Puts the first row's centre at half of the 720-unit canvas height: 360 - 208 / 2 = 256, so the
  // row spans 256 to 464 from the top with its centre at 360. Changing kItemHeight moves this
  // along with it.
  layout->padding.top = int(360 - kItemHeight / 2);
  // The layout group must leave row heights alone: each row sets its own to kItemHeight below, and
  // the scroll distance relies on that spacing.
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  layout->childAlignment = engine::TextAnchor::UpperLeft;
  menu->contents = contents;
  menu->layoutGroup = layout;
  for (int id = 0; id < 3; ++id) {
    GameObject* row = GameObject::Create(kPauseItems[id], &contents->transform());
    engine::RectTransform::Of(*row)->sizeDelta = {600, kItemHeight};
    auto* item = row->AddComponent<PauseItem>();
    item->freeplay = menu;
    item->id = id;
    item->text = Label(row, kPauseItems[id], 52, engine::TextAnchor::MiddleLeft);
    item->text->bold = true;
    menu->items.push_back(item);
  }

  auto* scroll = pause->AddComponent<engine::AudioSource>();
  scroll->SetClip(StockSound("menu_scroll", 0.1));
  menu->scrollSound = scroll;

  // On-screen buttons for touch and mouse.
  engine::Ref<PauseScreen> ref = menu;
  // The listeners capture a Ref by value and test it before the call, so a click does nothing if
  // the PauseScreen is gone.
  SmallButton(pause, "Up Button", "Up", "Button Up", {-180, 330})->onClick.AddListener([ref] {
    if (ref) ref->ClickUp();
  });
  SmallButton(pause, "Down Button", "Down", "Button Down", {-180, 220})->onClick.AddListener([ref] {
    if (ref) ref->ClickDown();
  });
  SmallButton(pause, "Ok Button", "OK", "Button OK", {-70, 275})->onClick.AddListener([ref] {
    if (ref) ref->ClickOk();
  });
  GameObject* hint = GameObject::Create("Keys", &pause->transform());
  Place(hint, {0, 1}, {40, -30}, {900, 30}, {0, 1});
  Label(hint, "Up/Down: choose    Space: select    Return: resume", 20, engine::TextAnchor::UpperLeft,
        Color{0.8f, 0.8f, 0.88f, 1});

  // Switched off last, once all children and references are in place.
  pause->SetActive(false);
  return pause;
}

// The body runs for each popup made from the prefab, not when the prefab is built. The art's asset
// root and the camera's position are therefore looked up afresh every time.
engine::Prefab RatingPopupPrefab() {
  return engine::Prefab{"Rating", [](GameObject& root) {
                          const RatingArt& art = Ratings();
                          // Beside the centre of the view, wherever the camera has glided to.
                          engine::Vector3 at{1.6f, 0.9f, 0};
                          // With the camera at (2, 1) the popup lands at (3.6, 1.9). Depth is set
                          // to 0 rather than copied from the camera. With no main camera the
                          // offset is used as a world position.
                          if (engine::Camera* cam = engine::Camera::main()) {
                            const engine::Vector3 c = cam->transform().position();
                            at = {c.x + at.x, c.y + at.y, 0};
                          }
                          root.transform().SetPosition(at);
                          // A resting size for when no controller runs; the built-in popup clip
                          // drives the x and y scale itself, from 0.62 down to 0.52.
                          root.transform().SetLocalScale({0.55f, 0.55f, 1});
                          auto* sr = root.AddComponent<engine::SpriteRenderer>();
                          sr->sortingOrder = 140;
                          auto* rate = root.AddComponent<RateObject>();
                          rate->sick = art.sick;
                          rate->good = art.good;
                          rate->bad = art.bad;
                          rate->shit = art.shit;
                          rate->spriteRenderer = sr;
                          root.AddComponent<engine::Animator>()->runtimeAnimatorController = art.controller;
                          // Without its animation (a controller that failed to load) it still goes.
                          if (!art.controller) engine::Destroy(&root, 0.6f);
                        }};
}

// The index in the returned vector is the layout type, so an entry is pushed for the keyboard type
// too, though it holds no buttons. A caller can then index by the setting without a special case.
std::vector<engine::Ref<GameObject>> BuildTouchLayouts() {
  const PlaySceneArt& art = PlaySceneArt::Get();
  GameObject* canvas = GameObject::Create("Touch Controls");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 40;
  std::vector<engine::Ref<GameObject>> layouts;

  static const char* kLaneWord[4] = {"Left", "Down", "Up", "Right"};
  // A pad or a strip of the content's UI sheet, or the lane's note arrow without it.
  auto button = [&](GameObject* layout, int lane, bool strip, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* b = GameObject::Create(std::string(kLaneWord[lane]) + " Button", &layout->transform());
    Place(b, anchor, position, size);
    auto* image = b->AddComponent<engine::Image>();
    // Lane 0 gives "Touch Strip Left" as a strip and "Touch Left" as a pad; these names must match
    // the animations in the content's sheet.
    const std::string picture = std::string(strip ? "Touch Strip " : "Touch ") + kLaneWord[lane];
    image->sprite = menu_art::HasAnim(picture) ? menu_art::Frame(picture) : art.note[lane];
    // Pads keep their picture's proportions; strips are stretched to fill the whole rectangle.
    image->preserveAspect = !strip;
    image->color = LaneButton::kFreeTint;
    switch (lane) {
      case 0: b->AddComponent<LeftBtnScripte>(); break;
      case 1: b->AddComponent<DownBtnScripte>(); break;
      case 2: b->AddComponent<UpBtnScripte>(); break;
      case 3: b->AddComponent<RightBtnScripte>(); break;
    }
  };
  for (int type = 0; type < kTouchLayoutCount; ++type) {
    GameObject* layout = GameObject::Create(std::string("Layout ") + kTouchLayoutNames[type], &canvas->transform());
    engine::RectTransform::Of(*layout)->Stretch();
    switch (type) {
      case 0:  // four pads in a row at the lower right, above the health bar and its icons
        // Lane 3 is centred 64 units from the right edge and each lower lane 124 further left, so
        // lane 0 is at -436. Pads 112 wide leave gaps of 12.
        for (int lane = 0; lane < 4; ++lane)
          button(layout, lane, false, {1, 0}, {-64.f - (3 - lane) * 124.f, 230}, {112, 112});
        break;
      case 1:  // four strips side by side over the lower part of the screen
        // Centres run from -480 to 480 in steps of 320, a quarter of the 1280-unit width. The
        // 316-unit width leaves a 4-unit gap, and a centre at 270 with height 540 rests the strip
        // on the bottom edge.
        for (int lane = 0; lane < 4; ++lane)
          button(layout, lane, true, {0.5f, 0}, {(lane - 1.5f) * 320.f, 270}, {316, 540});
        break;
      case 2:  // left and down at the lower left, up and right at the lower right
        // The pair spans 25 to 215 and 225 to 415 from the left edge; the right-hand pair mirrors
        // it with negative offsets.
        button(layout, 0, false, {0, 0}, {120, 130}, {190, 190});
        button(layout, 1, false, {0, 0}, {320, 130}, {190, 190});
        button(layout, 2, false, {1, 0}, {-320, 130}, {190, 190});
        button(layout, 3, false, {1, 0}, {-120, 130}, {190, 190});
        break;
      default:  // keyboard only
        break;
    }
    layout->SetActive(false);
    layouts.push_back(layout);
  }
  return layouts;
}

// Call it once the song's note rows, countdown, pause screen and fade are set, because the
// references are read immediately and anything missing is skipped.
void BuildPlaySceneExtras(GameObject& camera, LoadSong& song, GameObject& /*hud*/) {
  AddPlayerInput();
  AddCameraController(camera, song);
  WireCountdown(song);
  song.ratingObject = RatingPopupPrefab();
  song.ControlType = BuildTouchLayouts();
  // The fade is made after the pause menu.
  if (GameObject* pause = song.pauseScreen.Get())
    if (auto* menu = pause->GetComponent<PauseScreen>()) menu->blackFade = song.blackFade;
}

}  // namespace Gloamreel
