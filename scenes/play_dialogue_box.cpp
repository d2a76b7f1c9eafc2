#include "scenes/play_dialogue_box.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/menu_art.h"
#include "scenes/play_scene_art.h"
#include "scenes/play_scene_ui.h"
#include "scenes/stock_sounds.h"

namespace Gloamreel {
namespace {
using engine::Color;
using engine::GameObject;
using play_ui::AddImage;
using play_ui::AddText;
using play_ui::Ui;

// Serves both to search the content and to be cut off again: "Portrait bf" is listed as "bf". The
// trailing space is part of it.
constexpr const char* kPortraitPrefix = "Portrait ";
constexpr Color kInk{0.12f, 0.09f, 0.16f, 1};

// The box's states without content: "disappear" fades the panel out and calls PlaySong.
constexpr const char* kPlainBoxJson = R"({
  "name": "plain dialogue box",
  "parameters": [{"name": "disappear", "type": "trigger"}],
  "clips": {
    "Shown": {"length": 0.1, "tracks": [{"property": "alpha", "keys": [[0, 0.96]]}]},
    "Gone": {"length": 0.25, "tracks": [{"property": "alpha", "keys": [[0, 0.96], [0.25, 0]]}],
             "events": [{"time": 0.25, "call": "PlaySong"}]}
  },
  "states": [
    {"name": "appear", "clip": "Shown"}, {"name": "Left", "clip": "Shown"}, {"name": "Right", "clip": "Shown"},
    {"name": "Left Alt", "clip": "Shown"}, {"name": "Right Alt", "clip": "Shown"}, {"name": "disappear", "clip": "Gone"}
  ],
  "defaultState": "appear",
  "transitions": [{"from": "Any", "to": "disappear", "conditions": [{"param": "disappear", "op": "if"}]}]
})";

// A null clip is accepted by the caller's design: the theme player is made without a tune and only
// gets its volume.
engine::AudioSource* Player(GameObject& parent, const char* name, std::shared_ptr<engine::AudioClip> clip, float volume) {
  auto* s = GameObject::Create(name, &parent.transform())->AddComponent<engine::AudioSource>();
  s->SetClip(std::move(clip));
  s->SetVolume(volume);
  return s;
}

}  // namespace

DialogueBox* BuildDialogueBox(bool testMode, bool withArt) {
  GameObject* root = GameObject::Create("Dialogue");
  root->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kDialogueOrder;
  auto* dialogue = root->AddComponent<DialogueBox>();
  dialogue->testMode = testMode;

  // Built-in portraits: every "Portrait <name>" of the content, or a plain card for "bf".
  for (const std::string& anim : withArt ? menu_art::AnimNamesWithPrefix(kPortraitPrefix) : std::vector<std::string>{})
    if (auto sprite = menu_art::Frame(anim)) {
      // The names and images are parallel lists, so entry i of one belongs to entry i of the
      // other. Both are pushed only once a sprite was found, which keeps them in step.
      dialogue->portraitsNames.push_back(anim.substr(std::string(kPortraitPrefix).size()));
      dialogue->portraitsImg.push_back(sprite);
    }
  // Reached without art, without portraits in the content, or when none of them gave a sprite. The
  // lists are therefore never empty when the component gets them.
  if (dialogue->portraitsNames.empty()) {
    dialogue->portraitsNames.push_back("bf");
    dialogue->portraitsImg.push_back(engine::Sprite::FromTexture(engine::Texture::Solid(320, 320, 0x6fb7e8ff, "bf portrait")));
  }

  GameObject* box = GameObject::Create("Box", &root->transform());
  engine::RectTransform::Of(*box)->Stretch();
  dialogue->boxObject = box;

  // The portrait stands above the bubble, on the speaker's side (the box moves it).
  GameObject* portrait = GameObject::Create("Portrait", &box->transform());
  // The pivot is at the bottom middle, so portraitLeftX is the x of the portrait's middle, and its
  // lower edge stands at 250. Reading the field keeps this first place in line with the
  // component's own value.
  Ui(portrait, {0, 0}, {dialogue->portraitLeftX, 250}, {380, 380}, {0.5f, 0});
  dialogue->portrait = AddImage(portrait, Color::White());
  dialogue->portrait->preserveAspect = true;

  // The bubble: the content's frames (1180 by 400, the bubble itself in their lower part).
  GameObject* bubble = GameObject::Create("Bubble", &box->transform());
  auto controller = withArt ? menu_art::ContentController("dialogue_box") : nullptr;
  engine::Image* bubbleImage = nullptr;
  // One test picks layout, picture and controller together, because the content's frames and the
  // plain panel differ in size and position.
  if (controller) {
    Ui(bubble, {0.5f, 0}, {0, -10}, {1180, 400}, {0.5f, 0});
    bubbleImage = AddImage(bubble, Color::White(), menu_art::Frame("Dialogue Box Left"));
  } else {
    Ui(bubble, {0.5f, 0}, {0, 22}, {1100, 236}, {0.5f, 0});
    // The alpha of 0.96 equals the first key of both plain clips, so the panel does not jump in
    // brightness when the animator takes over.
    bubbleImage = AddImage(bubble, Color{0.97f, 0.94f, 0.86f, 0.96f});
    controller = PlaySceneController(kPlainBoxJson, "dialogue box");
  }
  bubbleImage->preserveAspect = true;
  auto* animator = bubble->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = controller;
  // Sits beside the animator to receive its clip events, such as PlaySong at the end of
  // "disappear".
  bubble->AddComponent<DialogueBoxEvents>();
  dialogue->animator = animator;

  GameObject* text = GameObject::Create("Text", &box->transform());
  // The text spans y 52 to 232, which lies inside the plain panel's 22 to 258.
  Ui(text, {0.5f, 0}, {0, 142}, {980, 180});
  dialogue->textObj = AddText(text, 30, engine::TextAnchor::UpperLeft, kInk);

  // The players hang from the root and not from the box, so switching the box off does not switch
  // them off too.
  dialogue->dialogueText = Player(*root, "Blip", StockSound("dialogue_blip", 0.03), 0.5f);
  dialogue->nextPhrase = Player(*root, "Next Line", StockSound("dialogue_next", 0.1), 0.8f);
  engine::AudioSource* theme = Player(*root, "Theme", nullptr, 0.7f);
  theme->SetLoop(true);
  dialogue->song = theme;

  // Only the child is switched off. The component on the root stays active and can bring the box
  // back through boxObject.
  box->SetActive(false);
  return dialogue;
}

}  // namespace Gloamreel
