#pragma once
// StageSettings: what a stage scene hands to the play scene. The stage's camera anchors, its
// built-in songs (per track index: the chart text of each difficulty, the instrumental and vocal
// clips, an optional cutscene), its characters' animation components and the built-in opponents
// by name. One exists in each stage scene; `instance` is set when it starts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "play/character.h"

namespace engine {
class VideoClip;
}

namespace Gloamreel {

class BfAnimations;
class opponentAnimations;
class GfBop;

class StageSettings : public engine::Component {
 public:
  static inline engine::Ref<StageSettings> instance;

  // Where the camera looks while the player character or the opponent sings.
  engine::Ref<engine::GameObject> playerCam;
  engine::Ref<engine::GameObject> enemyCam;

  // The stage's songs, indexed by GlobalDataSfutt::currentWeekSong.
  std::vector<std::shared_ptr<engine::AudioClip>> instsWeek;
  std::vector<std::shared_ptr<engine::AudioClip>> voicesWeek;
  std::vector<std::string> easy;    // chart text
  std::vector<std::string> normal;
  std::vector<std::string> hard;
  std::vector<std::shared_ptr<engine::VideoClip>> cutVideo;  // null slot: no cutscene

  engine::Ref<BfAnimations> boyfriendAnimation;
  engine::Ref<opponentAnimations> enemyAnimation;
  engine::Ref<engine::GameObject> gf;
  engine::Ref<GfBop> gfAnimation;  // taken from gf when the component starts

  // The built-in opponents: characterNames[i] names characters[i]. Every stage has "dad".
  std::vector<std::string> characterNames;
  std::vector<std::shared_ptr<Character>> characters;
  std::map<std::string, std::shared_ptr<Character>> charactersDictionary;  // built at start

  int playerLayer = 0;
  int gfLayer = 0;
  int enemyLayer = 0;
  engine::Ref<engine::GameObject> bf;

  // The chart list of a difficulty (0 easy, 1 normal, 2 hard).
  const std::vector<std::string>& ChartsOf(int difficulty) const;

  static void ResetAll() { instance.Reset(); }

 protected:
  void Start() override;
};

}  // namespace Gloamreel
