#pragma once
// LevelEditorManager: the character editor. It keeps the selection and its property fields,
// pans and zooms the camera, loads a sprite sheet from the character folder (defPath) onto the
// selection, offers the sheet's animations in the five export dropdowns ("idle", "Sing Left",
// "Sing Down", "Sing Up", "Sing Right"), registers the character for the rest of the run
// (GlobalDataSfutt::customCharacters), and saves the character chosen in the character list
// into a folder the modder picks (CharacterFolder: record, sheet, image, icons), which the mod
// loader reads back. The character folder, the sheet, both icons and the save folder are
// picked with the game's file browser. Escape goes back to the menu.
//
// Icons: a picked picture, else "icon.png" / "icon-ded.png" of the character folder when it
// has them, else made from the first frame of the idle animation.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/animation_player.h"
#include "editors/character_folder.h"
#include "editors/editor_question.h"
#include "editors/selectable_object.h"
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
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class LevelEditorManager : public engine::Component {
 public:
  static inline engine::Ref<LevelEditorManager> Instance;

  engine::Ref<engine::Camera> mainCamera;  // the main camera, looked up when created
  engine::Ref<engine::GameObject> selectedObject;
  engine::Ref<SelectableObject> selectedSelectableObject;
  engine::Ref<engine::InputField> proprietiesName, xCoord, yCoord, xScale, yScale, layer;
  engine::Prefab newObject;
  engine::Vector3 templatePosition;
  engine::Vector3 oldMousePos;
  engine::Ref<engine::Dropdown> animDropdown;
  std::array<engine::Ref<engine::Dropdown>, 5> exportDropdowns;
  engine::Ref<engine::Dropdown> charList;
  float scrollMult = 1;
  std::string defPath;
  std::string ThingName;
  std::string exportPath;
  engine::Ref<engine::GameObject> animationMenu, debugAnimMenu, warningSign;

  // Beyond the fields above: the list's owner, the folder and icon displays, what the editor
  // says, the frame round the selection and the replace question.
  engine::Ref<AnimationPlayer> animationPlayer;
  engine::Ref<engine::Text> defPathText, selectionText, statusText;
  // The selection's heading is this size, smaller for a name too long for its line.
  static constexpr int kSelectionFontSize = 17;
  engine::Ref<engine::InputField> sheetName;
  std::array<engine::Ref<engine::Image>, 2> iconPreviews;
  std::array<engine::Ref<engine::Text>, 2> iconTexts;
  engine::Ref<SelectionOutline> outline;
  engine::Ref<EditorQuestion> question;
  // The icon pictures picked with the browser ("" = not picked).
  std::array<std::string, 2> iconFiles;

  // ---- The operations of the panels ----
  void LoadCustomSprite(const std::string& path);
  void LoadXmlFile(const std::string& name);
  // (nullptr: nothing selected)
  void SelectObject(engine::GameObject* object, SelectableObject* data);
  void SetName(const std::string& name);
  void SetPosition();
  void SetScale();
  void SetLayer();
  void AddNewObject();
  void DeleteObject();
  void SetThingName(const std::string& name);
  void SetThingVisibility();
  void SetAnimDebugMenuVisibility();
  void ExportVantryCharacter();
  // Picks the folder to save into (or makes one) with the browser, then writes the character
  // chosen in the list there.
  void SaveVantryCharacter();
  // Writes the chosen character into `folder` at once (what the picked folder gets).
  bool SaveCharacterTo(const std::string& folder);

  // The browser's ways in: the character folder, a sheet's XML (folder and name at once), an
  // icon (0 normal, 1 losing).
  void BrowseCharacterFolder();
  void OpenSheet();
  void PickIcon(int which);
  void PlaySheetAnimation();

  void Say(const std::string& text, bool error = false);
  const std::string& status() const { return status_; }
  bool statusIsError() const { return statusError_; }
  bool registered() const { return registered_; }

  // The files of each character registered in this run (what saving copies).
  static const CharacterFolder::Sources* SourcesOf(const VantryCharacter* character);
  static void ResetAll();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FillFields();
  void ShowSelection();
  void ShowIcons();
  // Shows the file browser in the character folder (when one is chosen), no other browsing
  // started until it closes.
  engine::Routine ShowBrowser(engine::FileBrowserRequest ask, std::shared_ptr<engine::FileBrowserResult> result);
  engine::Routine Browse(int what);
  engine::Routine SaveRoutine(std::weak_ptr<VantryCharacter> character);

  static inline std::vector<std::pair<std::weak_ptr<VantryCharacter>, CharacterFolder::Sources>> registry_;
  engine::CameraPan pan_;
  bool registered_ = false;
  bool browsing_ = false;
  int made_ = 0;
  std::string status_;
  bool statusError_ = false;
};

}  // namespace Gloamreel
