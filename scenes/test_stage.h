#pragma once
// A small stage for tests and for playing any chart file: a StageSettings holding the charts and
// clips it is given, the three characters drawn as plain shapes, camera anchors and a built-in
// opponent "dad". Registered by name; point a stage index at it with UseForStage.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
class VideoClip;
}

namespace Gloamreel {

struct TestStageConfig {
  // Per track index (the same chart may serve every difficulty).
  std::vector<std::string> easy, normal, hard;
  std::vector<std::shared_ptr<engine::AudioClip>> insts, voices;
  // Story cutscenes per track index (empty: none).
  std::vector<std::shared_ptr<engine::VideoClip>> cutVideo;
  // The built-in opponents it lists (names); each is a plain record with its own icons.
  std::vector<std::string> characterNames{"dad"};
};

class TestStage {
 public:
  static constexpr const char* kName = "TestStage";

  // What the next load of the stage holds.
  static TestStageConfig& config();
  // One chart for all three difficulties of track 0, with these clips.
  static void SetSong(const std::string& chartText, std::shared_ptr<engine::AudioClip> inst,
                      std::shared_ptr<engine::AudioClip> voices = nullptr);
  // Registers the stage scene (done by RegisterScenes too).
  static void Register();
  // Makes stage index `stage` load this scene (GlobalDataSfutt::stages keeps it until changed).
  static void UseForStage(int stage);

  // A silent clip of this many seconds.
  static std::shared_ptr<engine::AudioClip> SilentClip(double seconds);

  static void ResetAll();
};

}  // namespace Gloamreel
