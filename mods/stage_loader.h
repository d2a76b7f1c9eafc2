#pragma once
// StageLoader: builds a custom stage (a Level read from "stage.json") in the running scene.
// Each object of the stage becomes a scene object named "No Name Sad" with its image, drawing
// order, position and scale; an animated one gets a RuntimeLevelObject with its sheet's frames
// (read from the image's ".xml" sheet description) that plays its default animation on every
// beat. Then the stage's camera anchors (StageSettings::instance) are moved to the file's
// bfCamPos and enemyCamPos.
//
// An object whose image, sheet description or sheet image is missing, refused or unreadable is
// left out with an error naming the stage folder and the file; the others are built and the
// anchors are still moved. Every name the file gives stays inside the stage folder.
#include <optional>
#include <string>
#include <vector>

#include "core/level.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class StageLoader : public engine::Component {
 public:
  static inline engine::Ref<StageLoader> Instance;

  // A stage to build when the component starts (after the scene's StageSettings, which must be
  // made before it): the stage scene of a mod song sets these.
  std::optional<Level> stageToLoad;
  std::string pathToLoad;

  // Builds `stage` from the folder `path`.
  void LoadStage(const Level& stage, const std::string& path);
  // The objects the last LoadStage built, in build order.
  const std::vector<engine::Ref<engine::GameObject>>& objects() const { return objects_; }

  static void ResetAll() { Instance.Reset(); }

 protected:
  void Start() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> objects_;
};

}  // namespace Gloamreel
