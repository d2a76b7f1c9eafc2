#pragma once
// LevelCreatorManager: the stage editor. It keeps the selection and the property fields, pans
// and zooms the camera (middle button, wheel), picks pictures, sheets and the export folder
// with the game's file browser, and exports the stage ("stage.json" with the pictures and
// sheets it names, StageExport) for the custom-stage loader. Escape goes back to the menu.
//
// The scene wires the fields, the dropdown, the object template and the five markers; the
// panel's buttons, toggles and fields call the operations below.
#include <memory>
#include <string>

#include "editors/editor_question.h"
#include "editors/level_object.h"
#include "editors/selection_outline.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pan_zoom.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/platform/file_browser.h"
#include "engine/time/routine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class LevelCreatorManager : public engine::Component {
 public:
  static inline engine::Ref<LevelCreatorManager> Instance;

  engine::Ref<engine::Camera> mainCamera;  // the main camera, looked up when created
  engine::Ref<engine::GameObject> selectedObject;
  engine::Ref<LevelObject> selectedSelectableObject;

  engine::Ref<engine::InputField> proprietiesName, xCoord, yCoord, xScale, yScale, layer, imageName, exportPath;
  engine::Ref<engine::Dropdown> animDropdown;

  // A copy of the template is each new object, made where `templatePosition` says.
  engine::Prefab newObject;
  engine::Vector3 templatePosition;

  engine::Vector3 oldMousePos;
  float scrollMult = 1;
  bool moveObjectOnSelect = true;
  bool selectingSprite = false;
  bool canSelectStaticObjects = true;

  engine::Ref<engine::GameObject> bfPos, gfPos, enemyPos, bfCamPos, enemyCamPos;

  // What the editor says about the selection and the last operation, the frame drawn around
  // the selection, and the yes/no question asked before a stage file is replaced.
  engine::Ref<engine::Text> selectionText, statusText;
  // The selection's heading is this size, smaller for a name too long for its line.
  static constexpr int kSelectionFontSize = 18;
  engine::Ref<SelectionOutline> outline;
  engine::Ref<EditorQuestion> question;

  // ---- The operations of the panel ----
  // (nullptr: nothing selected)
  void SelectObject(engine::GameObject* object, LevelObject* data);
  void SetName(const std::string& name);
  void SetPosition();
  void SetScale();
  void SetLayer();
  void SetCanSelectThing(bool value);
  void SetMoveObject(bool value);
  void LoadCustomSprite();
  void LoadXmlFile();
  void PlayAnimatioThing();
  void SetDefaultAnimation();
  void AddNewObject();
  void DeleteObject();
  void TestCameraThing();
  void ButtonExport();

  // Fills the animation dropdown with the object's animation names.
  void ShowAnimations(const LevelObject& object);
  // The export's last outcome: the folder written ("" while none succeeded) and its messages.
  const std::string& lastExportFolder() const { return lastExportFolder_; }
  const std::string& status() const { return status_; }
  bool statusIsError() const { return statusError_; }

  static void ResetAll() { Instance.Reset(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Say(const std::string& text, bool error = false);
  void FillFields();
  void ShowSelection();
  // Shows the file browser, the objects' presses held off (selectingSprite) until it closes.
  engine::Routine ShowBrowser(engine::FileBrowserRequest ask, std::shared_ptr<engine::FileBrowserResult> result);
  engine::Routine PickImage(engine::Ref<LevelObject> target);
  engine::Routine PickSheet(engine::Ref<LevelObject> target, std::string name);
  engine::Routine Export(std::string typedPath);

  engine::CameraPan pan_;
  int made_ = 0;
  std::string status_;
  bool statusError_ = false;
  std::string lastExportFolder_;
};

}  // namespace Gloamreel
