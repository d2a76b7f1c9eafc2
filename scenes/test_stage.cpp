/*
 * Builds a playable stage out of plain coloured blocks, with no asset files of its own. Callers
 * first fill the shared config, directly or through SetSong(), and point a stage index at the
 * scene with UseForStage(). When the scene loads, Build() reads that config, creates the floor,
 * three figures and camera anchors, and wires them into a StageSettings. Changes to the config
 * therefore have to be made before the load.
 */
#include "scenes/test_stage.h"

#include <algorithm>
#include <vector>

#include "core/global_data_sfutt.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/pcm_data.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "play/bf_animations.h"
#include "play/character.h"
#include "play/gf_bop.h"
#include "play/opponent_animations.h"
#include "play/stage_settings.h"

namespace Gloamreel {
namespace {

TestStageConfig& Config() {
  static TestStageConfig c;
  return c;
}

// The pivot is the middle of the bottom edge, so an object's position is where its feet stand. At
// 100 pixels per unit, a block of 140 by 260 measures 1.4 by 2.6 units.
std::shared_ptr<engine::Sprite> Block(int w, int h, std::uint32_t rgba, const char* name) {
  auto t = engine::Texture::Solid(w, h, rgba, name);
  return engine::Sprite::Create(t, engine::Rect{0, 0, float(w), float(h)}, {0.5f, 0.f}, 100.f, name);
}

// A controller of empty states with the names the play scene plays, so that what a character
// was asked to do can be read back from its animator.
std::shared_ptr<engine::RuntimeAnimatorController> States(const std::string& name, const std::vector<std::string>& states,
                                                          const std::string& boolParameter) {
  // Names are pasted into the JSON unescaped, so they must not contain quotes or backslashes. For
  // the states Gf-Idle and Gf-Cry the list becomes [{"name":"Gf-Idle"},{"name":"Gf-Cry"}].
  std::string json = "{\"name\":\"" + name + "\",\"parameters\":[{\"name\":\"" + boolParameter +
                     "\",\"type\":\"bool\"}],\"clips\":{},\"states\":[";
  for (std::size_t i = 0; i < states.size(); ++i) json += (i ? ",{\"name\":\"" : "{\"name\":\"") + states[i] + "\"}";
  json += "]}";
  try {
    return engine::AnimatorController::FromJson(json, name);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Test stage controller: ") + e.what());
    // The figure is still created in this case, with an animator that has no controller.
    return nullptr;
  }
}

// With prefix "BF " and misses set this gives eight names, starting with "BF Sing Left" and "BF
// Sing Left Miss"; without misses it gives four. The names are looked up as text, so spacing and
// case must stay as they are.
std::vector<std::string> SingStates(const std::string& prefix, bool misses) {
  std::vector<std::string> out;
  for (const char* lane : {"Left", "Down", "Up", "Right"}) {
    out.push_back(prefix + "Sing " + lane);
    if (misses) out.push_back(prefix + "Sing " + lane + " Miss");
  }
  return out;
}

engine::GameObject* Figure(const char* name, engine::Vector3 at, std::uint32_t rgba, int w, int h,
                           std::shared_ptr<engine::RuntimeAnimatorController> controller) {
  auto* go = engine::GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->sprite = Block(w, h, rgba, name);
  // Above the floor's -20, so that the figures sort in front of it.
  sr->sortingOrder = -10;
  go->AddComponent<engine::Animator>()->runtimeAnimatorController = std::move(controller);
  return go;
}

void Build(engine::Scene&) {
  const TestStageConfig& cfg = Config();
  auto* floor = engine::GameObject::Create("Floor");
  floor->transform().SetLocalPosition({0, -4.2f, 0});
  auto* fsr = floor->AddComponent<engine::SpriteRenderer>();
  // With the pivot at the bottom, the floor spans y from -4.2 to -2.6, and the figures' feet at
  // -4.0 and -3.6 fall inside that band.
  fsr->sprite = Block(2400, 160, 0x2A2633FF, "floor");
  fsr->sortingOrder = -20;

  std::vector<std::string> bfStates{"Bf-Idle-static"}, dadStates{"Idle-Static"};
  // Only bf gets the miss states; together with the idle one he has nine states and dad has five.
  for (auto& st : SingStates("BF ", true)) bfStates.push_back(st);
  for (auto& st : SingStates("Enemy ", false)) dadStates.push_back(st);
  auto* bf = Figure("bf", {3.2f, -4.0f, 0}, 0x31A8E0FF, 140, 260, States("test bf", bfStates, "ShouldMove"));
  auto* gf = Figure("gf", {0, -3.6f, 0}, 0xE0507AFF, 150, 300, States("test gf", {"Gf-Idle", "Gf-Cry"}, "IsLeft"));
  auto* dad = Figure("dad", {-3.4f, -4.0f, 0}, 0xB04AD8FF, 160, 330, States("test dad", dadStates, "ShouldMove"));
  // The play components do not create animators: each is handed the one Figure() added, so the
  // figures have to exist first.
  auto* bfAnim = bf->AddComponent<BfAnimations>();
  bfAnim->bfAnimator = bf->GetComponent<engine::Animator>();
  auto* gfBop = gf->AddComponent<GfBop>();
  gfBop->gfAnimator = gf->GetComponent<engine::Animator>();
  auto* enemy = dad->AddComponent<opponentAnimations>();
  enemy->enemyAnimator = dad->GetComponent<engine::Animator>();
  enemy->spriteRenderer = dad->GetComponent<engine::SpriteRenderer>();

  auto* settingsGo = engine::GameObject::Create("Stage Settings");
  auto* s = settingsGo->AddComponent<StageSettings>();
  // The two anchors differ only in x, 1.2 to the right for the player and 1.2 to the left for the
  // opponent, each leaning towards its own figure.
  auto* playerCam = engine::GameObject::Create("Player Camera");
  playerCam->transform().SetLocalPosition({1.2f, 0, -10});
  auto* enemyCam = engine::GameObject::Create("Enemy Camera");
  enemyCam->transform().SetLocalPosition({-1.2f, 0, -10});
  s->playerCam = playerCam;
  s->enemyCam = enemyCam;
  s->easy = cfg.easy;
  s->normal = cfg.normal;
  s->hard = cfg.hard;
  s->instsWeek = cfg.insts;
  s->voicesWeek = cfg.voices;
  s->cutVideo = cfg.cutVideo;
  s->gf = gf;
  s->boyfriendAnimation = bfAnim;
  s->enemyAnimation = enemy;
  s->bf = bf;
  // Name and record are pushed together, so both lists stay parallel and one index fits both. The
  // opponent icon uses the same colour as the dad figure.
  for (const auto& name : cfg.characterNames) {
    auto c = std::make_shared<Character>();
    c->Name = name;
    c->icon = Block(120, 120, 0xB04AD8FF, "opponent icon");
    c->deadIcon = Block(120, 120, 0x60287AFF, "opponent icon losing");
    c->iconSize = {120, 120};
    s->characterNames.push_back(name);
    s->characters.push_back(std::move(c));
  }
}

}  // namespace

TestStageConfig& TestStage::config() { return Config(); }

void TestStage::SetSong(const std::string& chartText, std::shared_ptr<engine::AudioClip> inst,
                        std::shared_ptr<engine::AudioClip> voices) {
  TestStageConfig& c = Config();
  // Each list is replaced by a single entry, so only track 0 has a song afterwards. Cutscenes and
  // character names keep whatever was set before.
  c.easy = c.normal = c.hard = {chartText};
  c.insts = {std::move(inst)};
  // Without vocals this is a list holding one null clip, not an empty list, so index 0 still
  // exists.
  c.voices = {std::move(voices)};
}

void TestStage::Register() { engine::SceneManager::Register(-1, kName, Build); }

void TestStage::UseForStage(int stage) {
  // An index outside the stage list is ignored. The entry is overwritten in global data, and
  // ResetAll() does not put the old scene name back.
  if (stage >= 0 && stage < int(GlobalDataSfutt::stages.size())) GlobalDataSfutt::stages[stage] = kName;
}

std::shared_ptr<engine::AudioClip> TestStage::SilentClip(double seconds) {
  // Never longer than a sound can be (the clip would be refused anyway), and never a size made
  // from a double out of range.
  const double frames = std::min(seconds > 0 ? seconds * 48000 : 1.0, double(engine::kMaxAudioFrames));
  // Two seconds give 96000 samples. Zero, negative and NaN lengths, and those shorter than one
  // sample, end up as a single sample, so the buffer is never empty.
  std::vector<float> zeros(std::size_t(std::max(frames, 1.0)), 0.f);
  return engine::AudioClip::Create("silence", zeros.data(), std::int64_t(zeros.size()), 1, 48000);
}

// Brings back the defaults: no charts, clips or cutscenes, and "dad" as the only listed opponent.
void TestStage::ResetAll() { Config() = TestStageConfig{}; }

}  // namespace Gloamreel
