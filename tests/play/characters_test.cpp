// The stage around the notes: singing and returning to idle, bops on the beat, the custom
// opponent's frame player, the camera glide and the receptor-row layouts, beat reactions.
#include <cmath>

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "play/gf_bop.h"
#include "play/opponent_animations.h"
#include "play/rate_object.h"
#include "play/react_on_beat.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

using engine::GameObject;

// The stage's components on their own, without the play scene, at 10 ms a frame.
class Stage : public PlayTest {
 protected:
  Stage() : PlayTest(0.01) {}
  // Runs `seconds` of frames, feeding the beat clock a playback time that rises with them.
  void Play(double seconds) {
    const int frames = int(std::lround(seconds / 0.01));
    for (int i = 0; i < frames; ++i) {
      h.Step();
      // Half a frame past each 10 ms mark, so beat boundaries fall cleanly between frames.
      ++songFrames;
      Songdata::SetSongTime(0.005f + 0.01f * float(songFrames));
    }
  }
  int songFrames = 0;
};

std::shared_ptr<engine::Sprite> Frame(const char* name) {
  auto t = engine::Texture::Solid(4, 4, 0xFFFFFFFF, name);
  return engine::Sprite::Create(t, engine::Rect{0, 0, 4, 4}, {0.5f, 0.f}, 100.f, name);
}

TEST_F(Stage, ThreeSingsWithinTheReturnTimeKeepThePlayerCharacterSinging) {
  GameObject* go = GameObject::Create("bf");
  auto* anim = go->AddComponent<engine::Animator>();
  anim->runtimeAnimatorController = StatesController(BfStates(), {"ShouldMove"});
  auto* bf = go->AddComponent<BfAnimations>();
  h.Step();
  bf->BoyfriendPlayAnimation("Sing Left");
  h.RunFor(0.1);
  bf->BoyfriendPlayAnimation("Sing Down");
  h.RunFor(0.1);
  bf->BoyfriendPlayAnimation("Sing Up Miss");
  EXPECT_EQ(StateOf(anim), "BF Sing Up Miss");
  h.RunFor(0.39);
  EXPECT_EQ(StateOf(anim), "BF Sing Up Miss") << "0.39 s after the last sing";
  h.RunFor(0.02);
  EXPECT_EQ(StateOf(anim), "Bf-Idle-static") << "0.4 s after the last sing";
}

TEST_F(Stage, CharactersBopOnEveryBeatOnlyWhileEnabled) {
  Songdata::Initialize(120);
  GameObject* bfGo = GameObject::Create("bf");
  auto* bfAnim = bfGo->AddComponent<engine::Animator>();
  bfAnim->runtimeAnimatorController = StatesController(BfStates(), {"ShouldMove"});
  auto* bf = bfGo->AddComponent<BfAnimations>();
  GameObject* gfGo = GameObject::Create("gf");
  auto* gfAnim = gfGo->AddComponent<engine::Animator>();
  gfAnim->runtimeAnimatorController = StatesController({"Gf-Idle"}, {"IsLeft"});
  auto* gf = gfGo->AddComponent<GfBop>();
  GameObject* dadGo = GameObject::Create("dad");
  auto* dadAnim = dadGo->AddComponent<engine::Animator>();
  dadAnim->runtimeAnimatorController = StatesController({"Idle-Static", "Enemy Sing Left"}, {"ShouldMove"});
  auto* dad = dadGo->AddComponent<opponentAnimations>();

  Play(0.55);  // beat 1 at 0.5 s
  EXPECT_EQ(Songdata::beatNumber, 1);
  EXPECT_FALSE(bf->ShouldMove);
  EXPECT_FALSE(bfAnim->GetBool("ShouldMove"));
  EXPECT_TRUE(gf->isLeft);
  EXPECT_TRUE(gfAnim->GetBool("IsLeft"));
  EXPECT_FALSE(dadAnim->GetBool("ShouldMove"));
  Play(0.5);  // beat 2
  EXPECT_TRUE(bfAnim->GetBool("ShouldMove"));
  EXPECT_FALSE(gfAnim->GetBool("IsLeft"));
  EXPECT_TRUE(dad->ShouldMove);

  gfGo->SetActive(false);
  Play(0.5);  // beat 3: the switched-off girlfriend does not hear it
  EXPECT_FALSE(gf->isLeft);
  gfGo->SetActive(true);
  Play(0.5);  // beat 4
  EXPECT_TRUE(gf->isLeft);
  EXPECT_EQ(Songdata::beatNumber, 4);

  dad->PlayAnimation("Sing Left");
  EXPECT_EQ(StateOf(dadAnim), "Enemy Sing Left");
  h.RunFor(0.41);
  EXPECT_EQ(StateOf(dadAnim), "Idle-Static");
}

// A beat handler that throws is logged, and nothing else of the beat or of the song
// controller's frame is lost: the handlers after it run, the clock counts each beat once, and
// the key pressed on that frame still pauses the song.
class SongBeats : public PlayTest {};

TEST_F(SongBeats, AThrowingBeatHandlerSpoilsNeitherTheBeatNorTheSongControllersFrame) {
  engine::Subscription broken = Songdata::OnBeat.Subscribe([] {
    // The pause key goes down on the frame of the second beat, inside this very handler.
    if (Songdata::beatNumber == 2) engine::Input::state().Key(Player::pauseKey, true);
    throw std::runtime_error("a broken beat handler");
  });
  StartSong(ChartJson(120, {ChartSection{}, ChartSection{}}), 5.0);  // a beat every 0.5 s
  GfBop* gf = GameObject::FindObjectOfType<GfBop>();
  ASSERT_NE(gf, nullptr);
  EXPECT_FALSE(gf->isLeft);

  ASSERT_TRUE(h.RunUntil([] { return Songdata::beatNumber >= 1; }, 2000));
  EXPECT_TRUE(gf->isLeft) << "the girlfriend's handler, subscribed after the broken one, still ran";
  EXPECT_FALSE(song()->paused);
  ASSERT_TRUE(h.RunUntil([] { return Songdata::beatNumber >= 2; }, 2000));
  EXPECT_EQ(Songdata::beatNumber, 2) << "each beat is counted once";
  EXPECT_FALSE(gf->isLeft);
  EXPECT_TRUE(song()->paused) << "the song controller's frame went on after the beat";
  EXPECT_EQ(h.CountLog("Exception in a beat handler: a broken beat handler"), 2);
  engine::Input::state().Key(Player::pauseKey, false);
  broken.Cancel();
}

class CustomOpponent : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    auto c = std::make_shared<VantryCharacter>();
    c->characterName = "moth";
    c->animations["idle"] = {idle0, idle1};
    c->animations["Sing Left"] = {sing0, sing1, sing2};
    GlobalDataSfutt::customCharacters = {c};
    GameObject::Create("Frame Player")->AddComponent<AnimationSystem>();
    GameObject* go = GameObject::Create("opponent");
    renderer = go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<engine::Animator>();
    opponent = go->AddComponent<opponentAnimations>();
    h.Step();
    opponent->Initialize(true, 0);
  }
  bool ShowsIdle() const { return renderer->sprite == idle0 || renderer->sprite == idle1; }

  std::shared_ptr<engine::Sprite> idle0 = Frame("idle0"), idle1 = Frame("idle1"), sing0 = Frame("sing0"),
                                  sing1 = Frame("sing1"), sing2 = Frame("sing2");
  engine::SpriteRenderer* renderer = nullptr;
  opponentAnimations* opponent = nullptr;
};

TEST_F(CustomOpponent, IsDrawnByTheFramePlayerAndIdlesEverySecondBeat) {
  EXPECT_FALSE(opponent->enemyAnimator->enabled()) << "its own controller is switched off";
  Songdata::Initialize(120);
  std::vector<int> idleBeats;
  for (int beat = 1; beat <= 4; ++beat) {
    Play(0.45);
    renderer->sprite = nullptr;
    Play(0.05);  // the beat falls on this last frame
    ASSERT_EQ(Songdata::beatNumber, beat);
    if (ShowsIdle()) idleBeats.push_back(beat);
  }
  EXPECT_EQ(idleBeats, (std::vector<int>{2, 4}));
}

TEST_F(CustomOpponent, SingingOnEveryBeatNeverIdlesAndIdlesAtOnce0point4SecondsAfterTheLastSing) {
  Songdata::Initialize(200);  // a beat every 0.3 s: always within the 0.4 s of the last sing
  bool idled = false;
  int lastBeat = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Play(0.01);
    if (Songdata::beatNumber != lastBeat) {
      lastBeat = Songdata::beatNumber;
      opponent->PlayAnimation("Sing Left");
    }
    idled = idled || ShowsIdle();
  }
  EXPECT_FALSE(idled);
  EXPECT_TRUE(opponent->singing);
  EXPECT_GE(lastBeat, 9);
  // The last sing ends; no more beats come (the music stopped).
  opponent->PlayAnimation("Sing Left");
  h.RunFor(0.39);
  EXPECT_FALSE(ShowsIdle());
  h.RunFor(0.02);
  EXPECT_TRUE(ShowsIdle());
  EXPECT_FALSE(opponent->singing);
}

TEST_F(CustomOpponent, FramePlayerTimingLoopingAndOneAnimationAtATime) {
  AnimationSystem* player = AnimationSystem::instance.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(AnimationSystem::GetNumberOfFrames("Sing Left", 0), 2);
  EXPECT_EQ(AnimationSystem::GetNumberOfFrames("Sing Left", 5), -1);
  h.SetStep(0.005);

  // 40 frames per second: sing0 for 0.025 s, then sing1, sing2, and it stays on sing2.
  player->Play(renderer, "Sing Left", 0, false);
  std::vector<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    if (i % 5 == 0) seen.push_back(renderer->sprite ? renderer->sprite->name() : "-");
    h.Step();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"sing0", "sing1", "sing2", "sing2", "sing2", "sing2"}));

  // Looping: two frames repeat every 0.05 s.
  player->Play(renderer, "idle", 0, true);
  seen.clear();
  for (int i = 0; i < 30; ++i) {
    if (i % 5 == 0) seen.push_back(renderer->sprite->name());
    h.Step();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"idle0", "idle1", "idle0", "idle1", "idle0", "idle1"}));

  // Another renderer: the first one stops where it was.
  auto* other = GameObject::Create("other")->AddComponent<engine::SpriteRenderer>();
  player->Play(other, "Sing Left", 0, false);
  const auto frozen = renderer->sprite;
  h.RunFor(0.2);
  EXPECT_EQ(renderer->sprite, frozen);
  EXPECT_EQ(other->sprite, sing2);

  // A missing animation shows nothing; PlayFrame shows one frame without a routine.
  other->sprite = nullptr;
  player->Play(other, "Sing Down", 0, false);
  h.RunFor(0.05);
  EXPECT_EQ(other->sprite, nullptr);
  AnimationSystem::PlayFrame(other, "Sing Left", 0, 1);
  EXPECT_EQ(other->sprite, sing1);
  AnimationSystem::PlayFrame(other, "Sing Left", 0, 3);
  EXPECT_EQ(other->sprite, sing1) << "out of range shows nothing new";
}

class Camera : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    auto* settings = GameObject::Create("Stage Settings")->AddComponent<StageSettings>();
    GameObject* playerCam = GameObject::Create("Player Camera");
    playerCam->transform().SetPosition({2, 1, 0});
    GameObject* enemyCam = GameObject::Create("Enemy Camera");
    enemyCam->transform().SetPosition({-3, 0.5f, 0});
    settings->playerCam = playerCam;
    settings->enemyCam = enemyCam;
    cameraGo = GameObject::Create("Main Camera");
    cameraGo->transform().SetPosition({0, 0, -10});
    left = GameObject::Create("Player Two Notes", &cameraGo->transform());
    left->transform().SetLocalPosition({-4.8f, 4.45f, 10});
    right = GameObject::Create("Player One Notes", &cameraGo->transform());
    right->transform().SetLocalPosition({4.8f, 4.45f, 10});
    controller = cameraGo->AddComponent<CameraController>();
    controller->leftNote = left;
    controller->rightNote = right;
  }
  engine::Vector3 At() const { return cameraGo->transform().position(); }
  GameObject* cameraGo = nullptr;
  GameObject *left = nullptr, *right = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(Camera, AGlideRestartedMidwayGoesFromWhereTheCameraIsIn0point67Seconds) {
  h.Step();
  ASSERT_EQ(CameraController::instance.Get(), controller);
  EXPECT_EQ(controller->fraction, 1) << "no glide before the first transition";
  controller->Transition(true);
  h.RunFor(0.3);  // 0.45 of the way
  engine::Vector3 mid = At();
  EXPECT_NEAR(mid.x, -3 * 0.45f, 1e-4);
  EXPECT_NEAR(mid.y, 0.5f * 0.45f, 1e-4);
  EXPECT_EQ(mid.z, -10) << "depth stays at -10 or below";

  controller->Transition(false);
  h.RunFor(0.3);
  EXPECT_NEAR(At().x, mid.x + (2 - mid.x) * 0.45f, 1e-4);
  EXPECT_NEAR(At().y, mid.y + (1 - mid.y) * 0.45f, 1e-4);
  h.RunFor(0.36);  // 0.66 s: not quite there
  EXPECT_LT(At().x, 2);
  h.RunFor(0.01);  // 0.67 s
  EXPECT_NEAR(At().x, 2, 1e-5);
  EXPECT_NEAR(At().y, 1, 1e-5);
  EXPECT_EQ(At().z, -10);
}

TEST_F(Camera, NoteLayoutsPlaceTheReceptorRows) {
  const float stay = std::nanf("");
  struct Case {
    int type;
    bool asEnemy;
    float left, right;
  } cases[] = {{0, false, stay, stay}, {0, true, stay, stay}, {1, false, -20, stay}, {1, true, 4, 20},
               {2, false, -20, -0.5f}, {2, true, -0.5f, 20},  {3, false, -20, -5},   {3, true, -5, 20},
               {7, false, stay, stay}};
  for (const Case& c : cases) {
    SCOPED_TRACE("NoteControlType " + std::to_string(c.type) + (c.asEnemy ? " as the opponent" : ""));
    const auto rows = CameraController::RowsFor(c.type, c.asEnemy);
    EXPECT_TRUE(std::isnan(c.left) ? std::isnan(rows.left) : rows.left == c.left);
    EXPECT_TRUE(std::isnan(c.right) ? std::isnan(rows.right) : rows.right == c.right);
  }
  // When the camera starts: layout 2 while playing as the opponent centres the left row and
  // sends the right one off screen; heights are kept, depth goes to 0.
  engine::Settings::SetInt("NoteControlType", 2);
  Player::playAsEnemy = true;
  h.Step();
  EXPECT_FLOAT_EQ(left->transform().position().x, -0.5f);
  EXPECT_FLOAT_EQ(left->transform().position().y, 4.45f);
  EXPECT_FLOAT_EQ(left->transform().position().z, 0);
  EXPECT_FLOAT_EQ(right->transform().position().x, 20);
}

TEST_F(Stage, ReactOnBeatPlaysOnEveryNthBeat) {
  Songdata::Initialize(120);
  auto make = [](int every) {
    GameObject* go = GameObject::Create("prop");
    auto* a = go->AddComponent<engine::Animator>();
    a->runtimeAnimatorController = StatesController({"Still", "Bounce"});
    auto* r = go->AddComponent<ReactOnBeat>();
    r->animationName = "Bounce";
    r->beatnumber = every;
    return a;
  };
  engine::Animator* everyBeat = make(0);
  engine::Animator* fourth = make(4);
  std::vector<int> a, b;
  for (int beat = 1; beat <= 8; ++beat) {
    everyBeat->Play("Still");
    fourth->Play("Still");
    Play(0.5);
    if (StateOf(everyBeat) == "Bounce") a.push_back(Songdata::beatNumber);
    if (StateOf(fourth) == "Bounce") b.push_back(Songdata::beatNumber);
  }
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(b, (std::vector<int>{4, 8}));
  // A bop that has played out starts again from its beginning on the next beat.
  Play(0.25);  // a quarter second into the 5 s state
  const float before = everyBeat->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_GT(before, 0);
  Play(0.5);  // the next beat comes a quarter second ago
  EXPECT_FLOAT_EQ(everyBeat->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(Stage, RatingPopupShowsThePictureOfItsRating) {
  GameObject* go = GameObject::Create("Rating");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  auto* rate = go->AddComponent<RateObject>();
  rate->sick = Frame("sick");
  rate->good = Frame("good");
  rate->bad = Frame("bad");
  rate->shit = Frame("shit");
  const std::pair<int, const char*> cases[] = {{1, "sick"}, {2, "good"}, {3, "bad"}, {4, "shit"}, {0, "shit"}, {5, "shit"}};
  for (auto [rating, shown] : cases) {
    rate->SetSprite(rating);
    EXPECT_EQ(sr->sprite->name(), shown) << "rating " << rating;
  }
  engine::Ref<GameObject> ref = go;
  EXPECT_TRUE(go->SendMessage("DestroyThing"));
  h.Step();
  EXPECT_FALSE(ref) << "the popup's animation removes it";
}

}  // namespace
}  // namespace play_test
