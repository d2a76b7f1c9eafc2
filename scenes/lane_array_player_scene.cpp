/*
 * Builds the lane-array player: notes rise in four columns past a row of detectors, a singer poses
 * to them, and a box above catches what was not played. LoadSongOLD is the centre; it is created
 * first and then given its audio sources, message panel, countdown, checkers, columns and prefabs.
 * Animator controllers are composed as JSON text, from sheets when the content has them and from
 * plain clips otherwise. The lane number (0 left, 1 down, 2 up, 3 right) ties names, keys,
 * animations and prefabs together, so each table must keep that order.
 */
#include "scenes/lane_array_player_scene.h"

#include <array>
#include <memory>
#include <string>

#include "core/settings_keys.h"
#include "editors/hold_arrow.h"
#include "editors/load_song_old.h"
#include "editors/miss_detector.h"
#include "editors/note.h"
#include "editors/note_check_thing.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/countdown.h"
#include "play/go_up.h"
#include "play/health_bar.h"
#include "scenes/play_countdown.h"
#include "scenes/play_scene_art.h"
#include "scenes/play_scene_ui.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using play_ui::AddImage;
using play_ui::AddText;
using play_ui::Ui;

// These words also go into sheet prefixes such as "BF Sing Left" and object names such as
// "LeftSection", so a changed spelling changes which frames are looked up.
const char* kLane[4] = {"Left", "Down", "Up", "Right"};
// World units: a step is 150, the detectors' row at y = -100 (where step 0 stands at the start).
constexpr float kDetectorY = -100, kNoteSize = 130, kPieceWidth = 44, kStep = 150;
// Higher numbers draw in front: notes over hold pieces, both over the detectors, and the singer
// behind them all.
constexpr int kSingerOrder = 50, kDetectorOrder = 100, kPieceOrder = 110, kNoteOrder = 120;

std::string Lower(std::string s) {
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The detector's arrow: "Fuck" 0 idle, 1 pressed, 2 hit.
std::string DetectorJson(int lane, bool sheet, Color laneColor) {
  const std::string base = std::string("Receptor ") + kLane[lane];
  auto clip = [&](const char* state, Color plain) {
    if (sheet)
      return "\"" + std::string(state) + "\":{\"sheet\":\"notes\",\"prefix\":\"" + base + " " + state +
             "\",\"fps\":24,\"pivot\":[0.5,0.5]}";
    // The longest state name, "Pressed", with three numbers like 0.550 makes about 160 characters,
    // which fits. A longer text would be cut by snprintf and leave broken JSON.
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "\"%s\":{\"length\":0.1,\"tracks\":[{\"property\":\"color.r\",\"keys\":[[0,%.3f]]},"
                  "{\"property\":\"color.g\",\"keys\":[[0,%.3f]]},{\"property\":\"color.b\",\"keys\":[[0,%.3f]]}]}",
                  state, plain.r, plain.g, plain.b);
    return std::string(buf);
  };
  // Used by the plain clips alone: a pressed arrow shows 60 percent of its lane's colour, between
  // the idle grey and the full colour of a hit.
  const Color dim{laneColor.r * 0.6f, laneColor.g * 0.6f, laneColor.b * 0.6f, 1};
  // The limits 0.5 and 1.5 lie halfway between the values 0, 1 and 2, so each value meets the
  // conditions of exactly one state. Starting from "Any" lets the arrow go straight from hit to
  // idle.
  return "{\"name\":\"lane detector " + Lower(kLane[lane]) + "\",\"parameters\":[{\"name\":\"Fuck\",\"type\":\"float\"}]," +
         (sheet ? "\"sheets\":{\"notes\":\"sprites/notes.xml\"}," : std::string()) + "\"clips\":{" +
         clip("Normal", {0.55f, 0.55f, 0.6f, 1}) + "," + clip("Pressed", dim) + "," + clip("Hit", laneColor) +
         "},\"states\":[{\"name\":\"Normal\",\"clip\":\"Normal\"},{\"name\":\"Pressed\",\"clip\":\"Pressed\"},"
         "{\"name\":\"Hit\",\"clip\":\"Hit\"}],\"defaultState\":\"Normal\",\"transitions\":["
         "{\"from\":\"Any\",\"to\":\"Hit\",\"conditions\":[{\"param\":\"Fuck\",\"op\":\"greater\",\"value\":1.5}]},"
         "{\"from\":\"Any\",\"to\":\"Pressed\",\"conditions\":[{\"param\":\"Fuck\",\"op\":\"greater\",\"value\":0.5},"
         "{\"param\":\"Fuck\",\"op\":\"less\",\"value\":1.5}]},"
         "{\"from\":\"Any\",\"to\":\"Normal\",\"conditions\":[{\"param\":\"Fuck\",\"op\":\"less\",\"value\":0.5}]}]}";
}

// The singer: idle, or singing the pose "Blend" picks (0 left, 1 down, 2 up, 3 right).
std::string SingerJson(bool sheet) {
  std::string clips;
  if (sheet) {
    clips = "\"Idle\":{\"sheet\":\"bf\",\"prefix\":\"BF Idle\",\"fps\":24,\"loop\":true}";
    for (const char* d : kLane)
      clips += ",\"" + std::string(d) + "\":{\"sheet\":\"bf\",\"prefix\":\"BF Sing " + d + "\",\"fps\":24}";
  } else {
    // The plain clips have a length but no tracks: the states change just as with the sheet, while
    // the picture stays the same.
    clips = "\"Idle\":{\"length\":0.5,\"loop\":true}";
    for (const char* d : kLane) clips += ",\"" + std::string(d) + "\":{\"length\":0.5}";
  }
  // The thresholds are the lane numbers, and each checker's bfSingValue is set to its lane, so the
  // two must change together. "Singing" alone decides between the idle and the pose.
  return std::string("{\"name\":\"lane singer\",\"parameters\":[{\"name\":\"Singing\",\"type\":\"bool\"},"
                     "{\"name\":\"Blend\",\"type\":\"float\"}],") +
         (sheet ? "\"sheets\":{\"bf\":\"sprites/bf.xml\"}," : "") + "\"clips\":{" + clips +
         "},\"states\":[{\"name\":\"Idle\",\"clip\":\"Idle\"},{\"name\":\"Sing\",\"blend\":{\"parameter\":\"Blend\","
         "\"motions\":[{\"threshold\":0,\"clip\":\"Left\"},{\"threshold\":1,\"clip\":\"Down\"},"
         "{\"threshold\":2,\"clip\":\"Up\"},{\"threshold\":3,\"clip\":\"Right\"}]}}],\"defaultState\":\"Idle\","
         "\"transitions\":[{\"from\":\"Idle\",\"to\":\"Sing\",\"conditions\":[{\"param\":\"Singing\",\"op\":\"if\"}]},"
         "{\"from\":\"Sing\",\"to\":\"Idle\",\"conditions\":[{\"param\":\"Singing\",\"op\":\"ifnot\"}]}]}";
}

bool ContentHas(const char* relative) { return engine::Files::IsFile(engine::AssetPaths::Resolve(relative)); }

// Scales the object evenly so that the sprite becomes `size` wide: a sprite 1.3 units wide with
// size 130 gets scale 100. A missing sprite or one of zero width is treated as one unit wide,
// which avoids dividing by zero.
engine::SpriteRenderer* AddSprite(GameObject* go, std::shared_ptr<engine::Sprite> sprite, float size, int order) {
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  const float scale = sprite && sprite->size().x > 0 ? size / sprite->size().x : size;
  go->transform().SetLocalScale({scale, scale, 1});
  return sr;
}

// A note of a lane: its arrow, and an area the miss detector notices.
engine::Prefab NoteTemplate(int lane) {
  auto sprite = PlaySceneArt::Get().note[std::size_t(lane)];
  // The sprite is captured by value, so the prefab shares ownership of it and can still build
  // notes after this function has returned.
  return engine::Prefab{std::string(kLane[lane]) + " Note", [sprite](GameObject& root) {
                          root.AddComponent<Note>();
                          // The area is on the unscaled root and the arrow on a scaled child, so
                          // this size is in world units: 0.8 of 130 is 104, a little smaller than
                          // the picture.
                          root.AddComponent<engine::BoxCollider2D>()->size = {kNoteSize * 0.8f, kNoteSize * 0.8f};
                          AddSprite(GameObject::Create("Arrow", &root.transform()), sprite, kNoteSize, kNoteOrder);
                        }};
}

// One hold piece of a lane, a step tall (its note scales it to the hold's pitch).
engine::Prefab HoldTemplate(int lane) {
  const PlaySceneArt& art = PlaySceneArt::Get();
  auto bar = art.hold[std::size_t(lane)];
  return engine::Prefab{std::string(kLane[lane]) + " Hold Piece", [bar, lane](GameObject& root) {
                          root.AddComponent<HoldArrow>()->currentNoteDirection = lane;
                          auto* up = root.AddComponent<GoUp>();
                          up->followSongClock = true;
                          up->unitsPerStep = kStep;
                          // A new piece starts with its GoUp switched off, so it stays where it is
                          // put until something enables it.
                          up->SetEnabled(false);
                          // The area is 135 tall against a step of 150. Pieces stacked a step
                          // apart at normal scale therefore leave a gap of 15, and their areas do
                          // not touch.
                          root.AddComponent<engine::BoxCollider2D>()->size = {kPieceWidth, kStep * 0.9f};
                          GameObject* piece = GameObject::Create("Bar", &root.transform());
                          auto* sr = piece->AddComponent<engine::SpriteRenderer>();
                          sr->sprite = bar;
                          sr->sortingOrder = kPieceOrder;
                          // Without a bar picture a size of 1 by 1 stands in, so the divisions
                          // below stay valid.
                          const Vector2 size = bar ? bar->size() : Vector2{1, 1};
                          // The bar stands on its bottom: from half a step below the piece to half above.
                          piece->transform().SetLocalPosition({0, -kStep / 2, 0});
                          piece->transform().SetLocalScale({kPieceWidth / size.x, kStep / size.y, 1});
                        }};
}

engine::Animator* AddAnimator(GameObject* go, const std::string& json, const std::string& name) {
  auto* a = go->AddComponent<engine::Animator>();
  a->runtimeAnimatorController = PlaySceneController(json, name);
  return a;
}

}  // namespace

// Objects take pointers to one another, so the order follows use: the health bar, the singer's
// animator and the detectors' animators come before the checkers, and the miss text before the
// miss detector. LoadSongOLD's fields are filled right down to the last loop, so it must not rely
// on them before the build is done.
void BuildLaneArrayPlayerScene(engine::Scene& /*scene*/) {
  const PlaySceneArt& art = PlaySceneArt::Get();
  // Halfway between the outer lanes, so the camera and the miss detector follow if the lane
  // positions change.
  const float middle = (LoadSongOLD::kLaneX[0] + LoadSongOLD::kLaneX[3]) / 2;

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  // The camera's centre is at y = -480. With an orthographicSize of 540 as half the view's height,
  // the view runs from -1020 to 60, which puts the detectors' row 160 below its top edge.
  camera->transform().SetLocalPosition({middle - 180, kDetectorY - 380, -10});
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->orthographicSize = 540;
  cam->backgroundColor = {0.07f, 0.06f, 0.11f, 1};

  // The controller first: its clock update comes before the checkers and the rising lanes.
  GameObject* songGo = GameObject::Create("Song");
  auto* song = songGo->AddComponent<LoadSongOLD>();
  song->songName = LoadSongOLD::ChartToPlay();
  song->inst = GameObject::Create("Inst", &songGo->transform())->AddComponent<engine::AudioSource>();
  song->voices = GameObject::Create("Voices", &songGo->transform())->AddComponent<engine::AudioSource>();

  // The HUD: health bar and icons, the miss counter, the song's name, the keys.
  GameObject* hudGo = GameObject::Create("HUD");
  hudGo->AddComponent<engine::Canvas>()->sortingOrder = 0;
  auto* health = hudGo->AddComponent<HealthBar>();
  GameObject* bar = GameObject::Create("Health Bar", &hudGo->transform());
  Ui(bar, {0.5f, 0}, {0, 60}, {600, 28});
  // The fill grows from the right, the side where the player's icon is placed.
  auto* slider = play_ui::AddBar(bar, Color{0.78f, 0.22f, 0.3f, 1}, Color{0.25f, 0.85f, 0.45f, 1},
                                 engine::Slider::Direction::RightToLeft);
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  // Half of the 0 to 100 range, set without notifying so that no change handler runs while the
  // scene is still being put together.
  slider->SetValueWithoutNotify(50);
  health->hpBar = slider;
  GameObject* playerIcon = GameObject::Create("Player Icon", &hudGo->transform());
  Ui(playerIcon, {0.5f, 0}, {330, 66}, {100, 100});
  GameObject* opponentIcon = GameObject::Create("Opponent Icon", &hudGo->transform());
  Ui(opponentIcon, {0.5f, 0}, {-330, 66}, {100, 100});
  for (GameObject* icon : {playerIcon, opponentIcon}) icon->transform().SetLocalScale({0.6f, 0.6f, 1});
  health->playerIcon = AddImage(playerIcon, Color::White(), art.iconPlayer);
  health->opponentIcon = AddImage(opponentIcon, Color::White(), art.iconOpponent);
  // The health bar gets both pictures of each side, normal and losing, while the images above
  // start with the normal ones.
  health->bf = art.iconPlayer;
  health->bfDed = art.iconPlayerLosing;
  health->opponent = art.iconOpponent;
  health->opponentDed = art.iconOpponentLosing;

  GameObject* missGo = GameObject::Create("Miss Counter", &hudGo->transform());
  // Anchor and pivot are both the top-left corner, so the position is the offset of the box's own
  // corner. The counter runs from 24 to 64 down, and the song label starts right there.
  Ui(missGo, {0, 1}, {24, -24}, {400, 40}, {0, 1});
  engine::Text* missText = AddText(missGo, 26, engine::TextAnchor::UpperLeft);
  missText->text = "Misses: 0";
  missText->bold = true;
  GameObject* label = GameObject::Create("Song Label", &hudGo->transform());
  Ui(label, {0, 1}, {24, -64}, {600, 30}, {0, 1});
  song->songLabel = AddText(label, 20, engine::TextAnchor::UpperLeft, Color{0.85f, 0.83f, 0.95f, 1});
  GameObject* keys = GameObject::Create("Keys", &hudGo->transform());
  Ui(keys, {0.5f, 0}, {0, 14}, {1200, 24}, {0.5f, 0});
  // The escapes are the UTF-8 bytes of a middle dot. The space after them matters, because a hex
  // escape also takes in any hex digits that follow it.
  AddText(keys, 16, engine::TextAnchor::LowerCenter, Color{0.7f, 0.68f, 0.8f, 1})->text =
      "Lane-array player  \xC2\xB7  O: play another chart  \xC2\xB7  Escape: menu";

  GameObject* message = GameObject::Create("Message", &hudGo->transform());
  Ui(message, {0.5f, 0.5f}, {0, 40}, {900, 260});
  AddImage(message, Color{0.04f, 0.03f, 0.08f, 0.88f});
  GameObject* messageTextGo = GameObject::Create("Text", &message->transform());
  // Margins of 30 at the sides and 20 above and below leave 840 by 220 of the panel for the text.
  engine::RectTransform::Of(*messageTextGo)->Stretch(30, 20, 30, 20);
  song->messageText = AddText(messageTextGo, 24, engine::TextAnchor::MiddleCenter);
  // Hidden at first; the panel and its text are handed to the song controller separately.
  message->SetActive(false);
  song->messagePanel = message;

  // The countdown before the music, its voices and pictures.
  Countdown* countdown = BuildCountdownObject();
  WireCountdown(*countdown);
  song->countdown = countdown;

  // The singer, left of the lanes, standing clear of the health bar below him.
  GameObject* singer = GameObject::Create("Boyfriend");
  singer->transform().SetLocalPosition({LoadSongOLD::kLaneX[0] - 420, kDetectorY - 700, 0});
  const bool bfSheet = ContentHas("sprites/bf.xml");
  auto* singerSprite = singer->AddComponent<engine::SpriteRenderer>();
  singerSprite->sortingOrder = kSingerOrder;
  // The sheet's frames are scaled evenly. The icon that replaces them is stretched, 300 by 450, to
  // give it roughly a standing figure's shape.
  singer->transform().SetLocalScale({bfSheet ? 106.f : 300.f, bfSheet ? 106.f : 450.f, 1});
  // With a sheet no sprite is set here, since the Idle clip supplies the frames.
  if (!bfSheet) singerSprite->sprite = art.iconPlayer;
  engine::Animator* singerAnimator = AddAnimator(singer, SingerJson(bfSheet), "lane singer");

  // The detectors: each lane's arrow, where its notes are played.
  std::array<engine::Animator*, 4> arrows{};
  for (int lane = 0; lane < 4; ++lane) {
    // The name comes from HoldArrow's own table, so the scene and the hold pieces cannot disagree
    // about what a lane's detector is called.
    GameObject* d = GameObject::Create(HoldArrow::kDetectorNames[std::size_t(lane)]);
    d->transform().SetLocalPosition({LoadSongOLD::kLaneX[std::size_t(lane)], kDetectorY, 0});
    AddSprite(d, art.receptor[std::size_t(lane)], kNoteSize + 10, kDetectorOrder);
    arrows[std::size_t(lane)] = AddAnimator(d, DetectorJson(lane, art.fromSheet, art.laneColor[std::size_t(lane)]),
                                            "lane detector");
    // The area is set in world units whatever the arrow's scale.
    const float s = d->transform().localScale().x;
    // A collider's size is multiplied by the object's scale, so it is divided by that first: at
    // scale 50, 140 / 50 = 2.8 locally, which is 140 in the world again.
    d->AddComponent<engine::BoxCollider2D>()->size = {(kNoteSize + 10) / s, (kNoteSize + 10) / s};
  }

  // The checkers, one per lane, on the lane keys.
  const std::array<const SettingKey*, 4> keyFor = {&settings_keys::kLeft, &settings_keys::kDown, &settings_keys::kUp,
                                                   &settings_keys::kRight};
  std::array<NoteCheckThing*, 4> checkers{};
  for (int lane = 0; lane < 4; ++lane) {
    auto* c = GameObject::Create(std::string(kLane[lane]) + " Checker")->AddComponent<NoteCheckThing>();
    const SettingKey& key = *keyFor[std::size_t(lane)];
    // The key is read once, while the scene is built, so a changed setting takes effect the next
    // time the scene is loaded. Only the first set of lane keys is used here.
    c->keyToCheck = engine::KeyCode(engine::Settings::GetInt(key.key, key.intDefault));
    c->arrowAnimator = arrows[std::size_t(lane)];
    c->bfAnimator = singerAnimator;
    // Must equal the lane's threshold in SingerJson, or the singer would strike another lane's
    // pose.
    c->bfSingValue = lane;
    c->healthBar = health;
    checkers[std::size_t(lane)] = c;
  }
  // The controller has a named field per lane instead of an array, so the lane order is spelled
  // out here once more.
  song->leftChecker = checkers[0];
  song->downChecker = checkers[1];
  song->upChecker = checkers[2];
  song->rightChecker = checkers[3];

  // The miss detector, above the detectors: what gets there was not played.
  GameObject* miss = GameObject::Create("MissDetector");
  // The box is centred at y = 230 and is 160 tall, so it starts at 150. A note's area reaches 52
  // above its centre, so the two meet when the note is 198 past the detectors, about 1.3 steps.
  miss->transform().SetLocalPosition({middle, kDetectorY + 330, 0});
  // Four steps plus 200 makes 800, centred on the lanes.
  miss->AddComponent<engine::BoxCollider2D>()->size = {4 * kStep + 200, 160};
  miss->AddComponent<MissDetector>()->missCounter = missText;

  // The notes rise in their columns, locked to the music; the hold pieces are handed to
  // "Canvas" and rise the same way.
  GameObject::Create(HoldArrow::kCanvasName);
  // The four columns are children of this row, so its single GoUp moves all the notes together and
  // they cannot drift apart.
  GameObject* row = GameObject::Create("Note Row");
  auto* rowUp = row->AddComponent<GoUp>();
  rowUp->followSongClock = true;
  // The same kStep is given to the hold pieces, so notes and holds cover the same distance per
  // step; with different values they would separate as the song goes on.
  rowUp->unitsPerStep = kStep;
  // The countdown is given the row's mover here because the row does not exist yet when the
  // countdown is built.
  countdown->notes = rowUp;
  // Pointers to the controller's named fields, so that the loop below can fill them by lane
  // number.
  std::array<engine::Ref<engine::Transform>*, 4> sections = {&song->LeftSection, &song->DownSection, &song->UpSection,
                                                             &song->RightSection};
  std::array<engine::Prefab*, 4> notes = {&song->leftNote, &song->DownNote, &song->UpNote, &song->RightNote};
  for (int lane = 0; lane < 4; ++lane) {
    *sections[std::size_t(lane)] = &GameObject::Create(std::string(kLane[lane]) + "Section", &row->transform())->transform();
    *notes[std::size_t(lane)] = NoteTemplate(lane);
    // The prefabs are only recipes: no note or hold piece exists until one of them is
    // instantiated.
    song->holdPieces[std::size_t(lane)] = HoldTemplate(lane);
  }
}

}  // namespace Gloamreel
