#include "scenes/play_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "engine/io/asset_paths.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "play/animation_system.h"
#include "play/camera_controller.h"
#include "play/countdown.h"
#include "play/cutscene_player.h"
#include "play/health_bar.h"
#include "play/hud_placement.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/pause_screen.h"
#include "play/player.h"
#include "play/song_time_bar.h"
#include "scenes/play_scene_art.h"
#include "scenes/play_countdown.h"
#include "scenes/play_dialogue_box.h"
#include "scenes/play_pause_menu.h"
#include "scenes/play_rating_popup.h"
#include "scenes/play_results_card.h"
#include "scenes/play_scene_ui.h"
#include "scenes/play_touch_layouts.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace L = play_layout;

// Drawing order of the world layers of the play scene (stage scenes draw below 0).
constexpr int kReceptorOrder = 100, kHoldOrder = 110, kNoteOrder = 120, kSplashOrder = 130;
const char* kLaneName[4] = {"Left", "Down", "Up", "Right"};

// ---- Helpers for UI elements (canvas units: 1280 by 720, origin bottom-left) ----

using play_ui::AddBar;
using play_ui::AddImage;
using play_ui::AddText;
using play_ui::Ui;

// ---- The parts of the scene ----

GameObject* BuildCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform().SetLocalPosition({0, 0, -10});
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = L::kCameraSize;
  cam->backgroundColor = {0.07f, 0.06f, 0.1f, 1};
  return go;
}

// The HUD's texts have an outline, so that they read on every stage (white snow included).
constexpr engine::Color kTextOutline{0.04f, 0.03f, 0.08f, 0.9f};
constexpr float kTextOutlineWidth = 2;

engine::Text* HudText(GameObject* go, int size, engine::TextAnchor align, Color color = Color::White()) {
  engine::Text* t = AddText(go, size, align, color);
  t->outlineWidth = kTextOutlineWidth;
  t->outlineColor = kTextOutline;
  return t;
}

// Health bar, icons, score line, song label, time bar and the bot marker, in one column that
// HudPlacement keeps clear of the notes (the sizes here are the widest; it sets the places).
// Built before the song controller, so that the health bar has started when a skipped song
// saves its statistics.
void BuildHud(const PlaySceneArt& art, GameObject*& canvasOut, GameObject*& columnOut) {
  GameObject* canvasGo = GameObject::Create("HUD");
  canvasGo->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kHudOrder;
  canvasOut = canvasGo;
  auto* bar = canvasGo->AddComponent<HealthBar>();
  auto* place = canvasGo->AddComponent<HudPlacement>();
  GameObject* column = GameObject::Create("HUD Column", &canvasGo->transform());
  engine::RectTransform::Of(*column)->Stretch();
  place->column = engine::RectTransform::Of(*column);
  columnOut = column;
  engine::Transform* c = &column->transform();

  if (art.healthBack) {
    GameObject* back = GameObject::Create("Health Bar Frame", c);
    place->healthFrame = Ui(back, {0.5f, 0}, {0, 88}, {656, 46});
    AddImage(back, Color::White(), art.healthBack);
  }
  GameObject* hp = GameObject::Create("Health Bar", c);
  place->healthBar = Ui(hp, {0.5f, 0}, {0, 88}, {636, 34});
  // Health fills from the player's (right) end: the player's colour grows as health rises.
  auto* slider = AddBar(hp, art.healthOpponent ? Color::White() : Color{0.78f, 0.22f, 0.3f, 1},
                        art.healthPlayer ? Color::White() : Color{0.25f, 0.85f, 0.45f, 1},
                        engine::Slider::Direction::RightToLeft, art.healthOpponent, art.healthPlayer);
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetValueWithoutNotify(50);
  bar->hpBar = slider;

  // The icons sit over the ends of the bar; the health bar sizes them to their sprites.
  GameObject* playerIcon = GameObject::Create("Player Icon", c);
  place->playerIcon = Ui(playerIcon, {0.5f, 0}, {350, 96}, {120, 120});
  GameObject* opponentIcon = GameObject::Create("Opponent Icon", c);
  place->opponentIcon = Ui(opponentIcon, {0.5f, 0}, {-350, 96}, {120, 120});
  for (GameObject* icon : {playerIcon, opponentIcon}) icon->transform().SetLocalScale({0.72f, 0.72f, 1});
  bar->playerIcon = AddImage(playerIcon, Color::White(), art.iconPlayer);
  bar->opponentIcon = AddImage(opponentIcon, Color::White(), art.iconOpponent);
  bar->playerIcon->preserveAspect = true;
  bar->opponentIcon->preserveAspect = true;
  bar->bf = art.iconPlayer;
  bar->bfDed = art.iconPlayerLosing;
  bar->opponent = art.iconOpponent;
  bar->opponentDed = art.iconOpponentLosing;

  GameObject* score = GameObject::Create("Score", c);
  Ui(score, {0.5f, 0}, {0, 34}, {1000, 32});
  bar->scoreText = HudText(score, 22, engine::TextAnchor::LowerCenter);
  bar->scoreText->text = HealthBar::ScoreLine(PlayerStat{});
  place->scoreText = bar->scoreText;

  GameObject* label = GameObject::Create("Song Label", c);
  Ui(label, {0.5f, 0}, {0, 10}, {700, 26}, {0.5f, 0});
  bar->songText = HudText(label, 18, engine::TextAnchor::LowerCenter, Color{0.9f, 0.9f, 0.95f, 1});
  place->songText = bar->songText;

  if (art.timeBack) {
    GameObject* back = GameObject::Create("Time Bar Frame", c);
    place->timeFrame = Ui(back, {0.5f, 1}, {0, -26}, {436, 38});
    AddImage(back, Color::White(), art.timeBack);
  }
  GameObject* timeGo = GameObject::Create("Time Bar", c);
  place->timeBar = Ui(timeGo, {0.5f, 1}, {0, -26}, {420, 28});
  auto* timeBar = canvasGo->AddComponent<SongTimeBar>();
  timeBar->timeBar = AddBar(timeGo, Color{0, 0, 0, art.timeBack ? 0.f : 0.55f},
                            art.timeFill ? Color::White() : Color{0.95f, 0.6f, 0.25f, 0.9f},
                            engine::Slider::Direction::LeftToRight, nullptr, art.timeFill);
  GameObject* timeText = GameObject::Create("Time Left", &timeGo->transform());
  engine::RectTransform::Of(*timeText)->Stretch();
  timeBar->timeText = HudText(timeText, 18, engine::TextAnchor::MiddleCenter);
  timeBar->timeText->bold = true;
}

LoadSong* BuildController() {
  GameObject* go = GameObject::Create("Song");
  auto* song = go->AddComponent<LoadSong>();
  song->notesOffset = L::kNotesOffset;
  song->noteDelay = L::kNoteDelay;
  return song;
}

// Both receptor rows, children of the camera so that they stay put on screen while the camera
// glides; notes add the camera's position to theirs the same way.
void BuildReceptors(GameObject& camera, LoadSong& song, const PlaySceneArt& art) {
  for (int row = 1; row <= 2; ++row) {
    GameObject* rowGo = GameObject::Create(row == 1 ? "Player One Notes" : "Player Two Notes", &camera.transform());
    rowGo->transform().SetLocalPosition({row == 1 ? L::kRowX : -L::kRowX, L::kReceptorHeight, 10});
    if (row == 1) song.player1Notes = &rowGo->transform();
    for (int lane = 0; lane < 4; ++lane) {
      GameObject* r = GameObject::Create(kLaneName[lane], &rowGo->transform());
      r->transform().SetLocalPosition({(lane - 1.5f) * L::kLaneSpacing, 0, 0});
      r->transform().SetLocalScale({L::kNoteScale, L::kNoteScale, 1});
      auto* sr = r->AddComponent<engine::SpriteRenderer>();
      sr->sprite = art.receptor[lane];
      sr->sortingOrder = kReceptorOrder;
      auto* anim = r->AddComponent<engine::Animator>();
      anim->runtimeAnimatorController = art.receptorController[lane];
      engine::Ref<engine::Transform> t = &r->transform();
      if (row == 1) {
        song.player1NotesAnimators[lane] = anim;
        song.player1NoteSprites[lane] = sr;
        GameObject* splash = GameObject::Create("Splash", &r->transform());
        auto* ssr = splash->AddComponent<engine::SpriteRenderer>();
        ssr->sortingOrder = kSplashOrder;
        ssr->color = art.fromSheet ? Color{1, 1, 1, 0} : Color{art.laneColor[lane].r, art.laneColor[lane].g, art.laneColor[lane].b, 0};
        if (!art.fromSheet) ssr->sprite = art.note[lane];
        auto* sa = splash->AddComponent<engine::Animator>();
        sa->runtimeAnimatorController = art.splashController[lane];
        song.player1NotesSplashAnimators[lane] = sa;
      } else {
        song.player2NotesAnimators[lane] = anim;
      }
      engine::Ref<engine::Transform>* slot[2][4] = {
          {&song.player1Left, &song.player1Down, &song.player1Up, &song.player1Right},
          {&song.player2Left, &song.player2Down, &song.player2Up, &song.player2Right}};
      *slot[row - 1][lane] = t;
    }
  }
}

// The four arrows and the hold piece generation copies. Hold pieces stand on their pivot at the
// bottom and are kHoldPieceHeight tall before generation stretches them.
void BuildNoteTemplates(LoadSong& song, const PlaySceneArt& art) {
  engine::Prefab* arrows[4] = {&song.leftArrow, &song.downArrow, &song.upArrow, &song.rightArrow};
  for (int lane = 0; lane < 4; ++lane) {
    auto sprite = art.note[lane];
    *arrows[lane] = engine::Prefab{std::string(kLaneName[lane]) + " Arrow", [sprite](GameObject& root) {
                                     root.transform().SetLocalScale({L::kNoteScale, L::kNoteScale, 1});
                                     auto* sr = root.AddComponent<engine::SpriteRenderer>();
                                     sr->sprite = sprite;
                                     sr->sortingOrder = kNoteOrder;
                                     root.AddComponent<NoteObject>();
                                   }};
    song.holdNotes[lane] = art.hold[lane];
    song.holdNoteEnd[lane] = art.holdEnd[lane];
  }
  const float scaleY = kHoldPieceHeight / art.hold[0]->frameSize().y;
  song.holdNote = engine::Prefab{"Hold Piece", [scaleY](GameObject& root) {
                                   root.transform().SetLocalScale({L::kNoteScale, scaleY, 1});
                                   root.AddComponent<engine::SpriteRenderer>()->sortingOrder = kHoldOrder;
                                   root.AddComponent<NoteObject>();
                                 }};
}

std::shared_ptr<engine::AudioClip> LoadSound(const std::string& path) {
  try {
    auto clip = engine::AudioClip::DecodeOgg(engine::Files::ReadAllBytes(path), path);
    return clip && clip->isLoaded() ? clip : nullptr;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::AudioClip> Silence(double seconds) {
  std::vector<float> zeros(std::size_t(seconds * 48000), 0.f);
  return engine::AudioClip::Create("silence", zeros.data(), std::int64_t(zeros.size()), 1, 48000);
}

// The instrumental and vocal players, the miss sounds and the start sound.
void BuildAudio(LoadSong& song) {
  GameObject* audio = GameObject::Create("Audio");
  song.inst = GameObject::Create("Inst", &audio->transform())->AddComponent<engine::AudioSource>();
  song.voices = GameObject::Create("Voices", &audio->transform())->AddComponent<engine::AudioSource>();
  song.oopsSource = GameObject::Create("Oops", &audio->transform())->AddComponent<engine::AudioSource>();
  song.oopsSource->SetVolume(0.6f);

  const std::string sounds = engine::AssetPaths::Resolve("sounds");
  std::vector<std::string> misses;
  if (engine::Files::IsDirectory(sounds))
    for (const auto& path : engine::Files::ListFiles(sounds)) {
      const std::string f = path.substr(path.find_last_of('/') + 1);
      if (f.rfind("miss", 0) == 0 && f.size() > 4 && f.substr(f.size() - 4) == ".ogg") misses.push_back(path);
    }
  std::sort(misses.begin(), misses.end());
  for (const auto& path : misses)
    if (auto clip = LoadSound(path)) song.noteMissClip.push_back(clip);

  const std::string start = engine::Files::Join(sounds, "song_start.ogg");
  song.startSound = engine::Files::IsFile(start) ? LoadSound(start) : nullptr;
  if (!song.startSound) song.startSound = Silence(0.5);
}

// Screens over the HUD: the bot marker (in the HUD's column), the pause screen, the loading
// error and the fade.
void BuildScreens(LoadSong& song, const PlaySceneArt& art, GameObject& hud, GameObject& hudColumn) {
  GameObject* bot = GameObject::Create("Bot Mode", &hudColumn.transform());
  if (art.botPlay) {
    Ui(bot, {0.5f, 1}, {0, -92}, {240, 66});
    AddImage(bot, Color::White(), art.botPlay)->preserveAspect = true;
  } else {
    Ui(bot, {0.5f, 1}, {0, -70}, {300, 40});
    HudText(bot, 26, engine::TextAnchor::MiddleCenter, Color{1, 0.85f, 0.4f, 1})->text = "BOT PLAY";
  }
  bot->SetActive(false);
  song.botMode = bot;
  if (auto* place = hud.GetComponent<HudPlacement>()) place->botMarker = engine::RectTransform::Of(*bot);

  GameObject* overlay = GameObject::Create("Screens");
  overlay->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kScreensOrder;

  song.pauseScreen = BuildPauseMenu(overlay->transform(), song);
  BuildResultsCard(*overlay);

  GameObject* error = GameObject::Create("Load Error", &overlay->transform());
  engine::RectTransform::Of(*error)->Stretch();
  AddImage(error, Color{0.05f, 0.03f, 0.08f, 0.92f});
  GameObject* errorText = GameObject::Create("Message", &error->transform());
  engine::RectTransform::Of(*errorText)->Stretch(140, 120, 140, 120);
  song.errorText = AddText(errorText, 26, engine::TextAnchor::MiddleCenter);
  error->SetActive(false);
  song.errorPanel = error;

  GameObject* fade = GameObject::Create("Black Fade", &overlay->transform());
  engine::RectTransform::Of(*fade)->Stretch();
  AddImage(fade, Color{0, 0, 0, 0});
  auto* fadeAnim = fade->AddComponent<engine::Animator>();
  fadeAnim->runtimeAnimatorController = art.fadeController;
  song.blackFade = fadeAnim;
}

// The story cutscene: a full-screen video over the stage and HUD, under the pause screen.
void BuildCutscene() {
  GameObject* root = GameObject::Create("Cutscene");
  root->AddComponent<engine::Canvas>()->sortingOrder = play_ui::kCutsceneOrder;
  auto* video = root->AddComponent<engine::VideoPlayer>();
  video->SetLooping(false);
  GameObject* picture = GameObject::Create("Video", &root->transform());
  engine::RectTransform::Of(*picture)->Stretch();
  AddImage(picture, Color::Black());
  GameObject* frame = GameObject::Create("Frame", &picture->transform());
  engine::RectTransform::Of(*frame)->Stretch();
  frame->AddComponent<engine::RawImage>();
  auto* player = root->AddComponent<CutscenePlayer>();
  player->videoPlayer = video;
  player->renderImage = picture;
  picture->SetActive(false);
}

// The player's input component, and the camera's glide between the two rows.

void AddPlayerInput() {
  GameObject* go = GameObject::Create("Player");
  go->AddComponent<Player>();
}

// The frame player a custom opponent from a mod sings through.
void AddFramePlayer() { GameObject::Create("Animation System")->AddComponent<AnimationSystem>(); }

void AddCameraController(GameObject& camera, LoadSong& song) {
  auto* cc = camera.AddComponent<CameraController>();
  if (engine::Transform* one = song.player1Notes.Get()) cc->rightNote = &one->gameObject();
  if (engine::Transform* twoLeft = song.player2Left.Get())
    if (GameObject* row = twoLeft->gameObject().parentObject()) cc->leftNote = row;
}

}  // namespace

void BuildPlayScene(engine::Scene& /*scene*/) {
  const PlaySceneArt& art = PlaySceneArt::Get();
  GameObject* camera = BuildCamera();
  GameObject* hud = nullptr;
  GameObject* hudColumn = nullptr;
  BuildHud(art, hud, hudColumn);
  LoadSong* song = BuildController();
  BuildReceptors(*camera, *song, art);
  BuildNoteTemplates(*song, art);
  BuildAudio(*song);
  BuildCountdown(*song);
  BuildScreens(*song, art, *hud, *hudColumn);
  BuildCutscene();
  BuildDialogueBox(false, GlobalDataSfutt::isStoryMode);  // dialogues come only in story mode
  // What needs the rest of the scene made first: the player's input, the camera's glide between
  // the rows, the countdown's voices and pictures, the rating popup, the touch layouts.
  AddPlayerInput();
  AddFramePlayer();
  AddCameraController(*camera, *song);
  WireCountdown(*song);
  song->ratingObject = RatingPopupPrefab();
  song->ControlType = BuildTouchLayouts();
  // The fade is made after the pause menu.
  if (GameObject* pause = song->pauseScreen.Get())
    if (auto* menu = pause->GetComponent<PauseScreen>()) menu->blackFade = song->blackFade;
}

}  // namespace Gloamreel
