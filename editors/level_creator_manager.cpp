/*
 * Runs the stage editor: one selected object, property fields that show and change it, and file
 * dialogs that feed it pictures, sheets and an export folder. SelectObject sets the object and its
 * LevelObject together, and the setters act on that pair, mostly leaving markers alone. Dialog
 * work runs in routines that go through ShowBrowser, with selectingSprite marking that one is
 * under way. Because a routine resumes frames later, it looks its target up again before using it.
 * Export reads the scene into a StageExport plan, asks before replacing a stage, then writes.
 */
#include "editors/level_creator_manager.h"

#include <cmath>

#include "editors/editor_panel.h"
#include "editors/stage_export.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace Gloamreel {
namespace {

using editor_panel::Blank;
using editor_panel::FieldText;
using editor_panel::ShowText;

// A marker that is not wired gives a default position instead of stopping the export.
SerializableVector2 WorldXY(const engine::Ref<engine::GameObject>& go) {
  if (!go) return {};
  const engine::Vector3 p = go->transform().position();
  return {p.x, p.y};
}

void LogDialog(const std::string& title, bool success) {
  engine::Log::Info("The dialog \"" + title + "\" closed; success: " + (success ? "true" : "false"));
}

}  // namespace

void LevelCreatorManager::Awake() {
  Instance = this;
  if (!mainCamera) mainCamera = engine::Camera::main();
}

void LevelCreatorManager::OnDestroy() {
  // Only the registered manager clears Instance, so one that replaced it in Awake keeps its place.
  if (Instance.Get() == this) Instance.Reset();
}

void LevelCreatorManager::Say(const std::string& text, bool error) {
  status_ = text;
  statusError_ = error;
  editor_panel::Say(statusText.Get(), "Stage editor", text, error);
}

void LevelCreatorManager::ShowSelection() {
  LevelObject* o = selectedSelectableObject.Get();
  editor_panel::ShowSelection(selectionText.Get(), outline.Get(), o ? &o->gameObject() : nullptr,
                              o ? o->objName : std::string(), kSelectionFontSize,
                              o && o->isStaticObject ? " (marker)" : "");
}

void LevelCreatorManager::FillFields() {
  engine::GameObject* go = selectedObject.Get();
  LevelObject* o = selectedSelectableObject.Get();
  // Both references are needed: the transform fields come from the object, the name and layer from
  // its LevelObject.
  if (!go || !o) return;
  ShowText(proprietiesName, o->objName);
  editor_panel::ShowPosition(*go, xCoord, yCoord);
  editor_panel::ShowScale(*go, xScale, yScale);
  ShowText(layer, std::to_string(o->spriteRenderer ? o->spriteRenderer->sortingOrder : 0));
}

void LevelCreatorManager::ShowAnimations(const LevelObject& object) {
  engine::Dropdown* d = animDropdown.Get();
  if (!d) return;
  d->ClearOptions();
  d->AddOptions(object.animationNames());
  // A default outside the list, such as 3 with only two names, is not applied to the dropdown.
  // Setting the value without notifying keeps a refill from acting like a choice by the user.
  if (object.defAnim >= 0 && object.defAnim < int(object.animationNames().size()))
    d->SetValueWithoutNotify(object.defAnim);
  d->RefreshShownValue();
}

void LevelCreatorManager::SelectObject(engine::GameObject* object, LevelObject* data) {
  if (!object || !data) {  // nothing: no selection
    selectedObject.Reset();
    selectedSelectableObject.Reset();
    ShowSelection();
    return;
  }
  // Both references are stored before the calls below, since FillFields and ShowSelection read
  // them rather than the arguments.
  selectedObject = object;
  selectedSelectableObject = data;
  FillFields();
  ShowAnimations(*data);
  ShowSelection();
}

void LevelCreatorManager::SetName(const std::string& name) {
  LevelObject* o = selectedSelectableObject.Get();
  // Markers keep their names, scale and layer; of the property fields only the position applies to
  // them.
  if (!o || o->isStaticObject) return;
  o->objName = name;
  ShowSelection();
}

void LevelCreatorManager::SetPosition() {
  engine::GameObject* go = selectedObject.Get();
  if (!go) return;
  const editor_panel::Message said = editor_panel::ApplyPosition(*go, xCoord, yCoord);
  Say(said.text, said.error);
}

void LevelCreatorManager::SetScale() {
  engine::GameObject* go = selectedObject.Get();
  LevelObject* o = selectedSelectableObject.Get();
  if (!go || !o || o->isStaticObject) return;
  const editor_panel::Message said = editor_panel::ApplyScale(*go, xScale, yScale);
  Say(said.text, said.error);
}

void LevelCreatorManager::SetLayer() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o || o->isStaticObject || !o->spriteRenderer) return;
  editor_panel::Message said = editor_panel::ApplyLayer(*o->spriteRenderer, layer);
  if (!said.error) said.text += " (higher layers are drawn in front)";
  Say(said.text, said.error);
}

void LevelCreatorManager::SetCanSelectThing(bool value) { canSelectStaticObjects = value; }
void LevelCreatorManager::SetMoveObject(bool value) { moveObjectOnSelect = value; }

engine::Routine LevelCreatorManager::ShowBrowser(engine::FileBrowserRequest ask,
                                                 std::shared_ptr<engine::FileBrowserResult> result) {
  // The flag stays up across the wait, so the load and export buttons refuse to start a second
  // dialog. The outcome comes back through the shared result, which the calling routine reads once
  // this one has finished.
  selectingSprite = true;
  co_await engine::FileBrowser::Show(ask, result);
  selectingSprite = false;
  LogDialog(ask.title, result->success);
}

void LevelCreatorManager::LoadCustomSprite() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o) {
    Say("Select an object first", true);
    return;
  }
  if (o->isStaticObject) {
    Say("A marker takes no single image", true);
    return;
  }
  if (selectingSprite || engine::FileBrowser::isOpen()) return;
  StartRoutine(PickImage(o));
}

engine::Routine LevelCreatorManager::PickImage(engine::Ref<LevelObject> target) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::OpenFile;
  ask.title = "Select Image";
  ask.buttonText = "Load";
  ask.filters = {{"Images", {".jpg", ".png"}}};
  ask.defaultFilter = ".png";
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await ShowBrowser(ask, result);
  if (!result->success) co_return;
  // The object may have been deleted while the dialog was open. The Ref then gives null and the
  // picked file is dropped.
  LevelObject* o = target.Get();
  if (!o) co_return;
  std::string error;
  if (!o->LoadImage(result->path(), error)) {
    Say("The image could not be loaded: " + error, true);
    co_return;
  }
  Say("Loaded the image \"" + result->path() + "\"");
}

void LevelCreatorManager::LoadXmlFile() {
  LevelObject* o = selectedSelectableObject.Get();
  const std::string name = FieldText(imageName);
  if (!o) {
    Say("Select an object first", true);
    return;
  }
  if (Blank(name)) {
    Say("Type the sheet's name (its .xml file without \".xml\") first", true);
    return;
  }
  if (selectingSprite || engine::FileBrowser::isOpen()) return;
  StartRoutine(PickSheet(o, name));
}

// The name is taken by value because the routine outlives the caller's local string.
engine::Routine LevelCreatorManager::PickSheet(engine::Ref<LevelObject> target, std::string name) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::PickFolder;
  ask.title = "Select Sprites Folder";
  ask.buttonText = "Select";
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await ShowBrowser(ask, result);
  if (!result->success) co_return;
  LevelObject* o = target.Get();
  if (!o) co_return;
  std::string error;
  if (!o->LoadSheet(result->path(), name, error)) {
    Say("The sheet could not be loaded: " + error, true);
    co_return;
  }
  // Another object may have been selected while the folder was being picked. The dropdown belongs
  // to the selection, so it is refilled only if the target is still the selected one.
  if (selectedSelectableObject.Get() == o) ShowAnimations(*o);
  Say("Loaded the sheet \"" + name + ".xml\": " + std::to_string(o->nAnims) + " animation" +
      (o->nAnims == 1 ? "" : "s"));
}

void LevelCreatorManager::PlayAnimatioThing() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o || !animDropdown) return;
  o->Play(animDropdown->value());
}

void LevelCreatorManager::SetDefaultAnimation() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o || !animDropdown) return;
  o->defAnim = animDropdown->value();
  o->ShowDefaultFrame();
  // The dropdown's row is checked against the names before it is used as an index, so an object
  // without a sheet gets no message.
  if (o->hasAnimation && o->defAnim < int(o->animationNames().size()))
    Say("The default animation is now \"" + o->animationNames()[std::size_t(o->defAnim)] + "\"");
}

void LevelCreatorManager::AddNewObject() {
  if (!newObject) return;
  engine::GameObject* go = engine::Instantiate(newObject, templatePosition);
  if (!go) return;
  if (LevelObject* o = go->GetComponent<LevelObject>()) {
    // The counter only goes up, so deleting "Object 2" does not free its name: the next one made
    // after "Object 3" is "Object 4".
    o->objName = "Object " + std::to_string(++made_);
    SelectObject(go, o);
  }
}

void LevelCreatorManager::DeleteObject() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o) return;
  if (o->isStaticObject) {
    Say("A marker cannot be deleted", true);
    return;
  }
  engine::Destroy(&o->gameObject());
  // Both references are dropped along with the object, and the dropdown is emptied, so no control
  // goes on showing the deleted object's data.
  selectedObject.Reset();
  selectedSelectableObject.Reset();
  if (engine::Dropdown* d = animDropdown.Get()) d->ClearOptions();
  ShowSelection();
}

void LevelCreatorManager::TestCameraThing() {
  engine::Camera* cam = mainCamera.Get();
  if (!cam) return;
  // Brings the view back to the world origin at a fixed size, however far it was panned or zoomed.
  cam->transform().SetPosition({0, 0, -10});
  cam->orthographicSize = 5;
}

void LevelCreatorManager::ButtonExport() {
  const std::string typed = FieldText(exportPath);
  if (Blank(typed)) {
    Say("Type an export path first", true);
    return;
  }
  if (selectingSprite || engine::FileBrowser::isOpen()) return;
  StartRoutine(Export(typed));
}

engine::Routine LevelCreatorManager::Export(std::string typedPath) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::PickFolder;
  ask.title = "Select Export Path";
  ask.buttonText = "Select";
  // The folder comes from the dialog; a typed folder that exists is where the dialog opens.
  if (engine::Files::IsDirectory(typedPath)) ask.initialFolder = typedPath;
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await ShowBrowser(ask, result);
  if (!result->success) co_return;
  selectingSprite = true;  // held on while the replace question is up
  const std::string folder = result->path();

  std::vector<StageExport::Source> sources;
  // Objects are found by tag, not through the selection or a list kept here, so a new object
  // template needs both the "LevelObject" tag and the component to be exported.
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("LevelObject")) {
    const LevelObject* o = go->GetComponent<LevelObject>();
    if (!o) continue;
    StageExport::Source s;
    const engine::Vector3 p = go->transform().position();
    const engine::Vector3 sc = go->transform().localScale();
    s.record._position = {p.x, p.y};
    s.record._scale = {sc.x, sc.y};
    s.record.layer = o->spriteRenderer ? o->spriteRenderer->sortingOrder : 0;
    s.record.defID = o->defAnim;
    s.record.hasAnimation = o->hasAnimation;
    s.imageFile = o->imagePath;
    s.sheetFile = o->sheetPath;
    // The label falls back to the scene object's own name when the user has cleared objName.
    s.label = o->objName.empty() ? go->name() : o->objName;
    sources.push_back(std::move(s));
  }
  Level markers;
  markers.bfPos = WorldXY(bfPos);
  markers.gfPos = WorldXY(gfPos);
  markers.enemyPos = WorldXY(enemyPos);
  markers.bfCamPos = WorldXY(bfCamPos);
  markers.enemyCamPos = WorldXY(enemyCamPos);
  // The plan is made before the question below, from values copied out of the scene. Moving an
  // object while the question is up does not change what is written, and the warnings are logged
  // even if the answer is no.
  const StageExport plan = StageExport::Plan(sources, markers);
  for (const std::string& w : plan.warnings) engine::Log::Warning("Stage editor: " + w);

  const std::string stageFile = engine::Files::Join(folder, "stage.json");
  if (engine::Files::Exists(stageFile)) {
    // Starts as no, so the existing stage is replaced only if the question sets it to true. It is
    // shared because the answer arrives while this routine is suspended.
    auto yes = std::make_shared<bool>(false);
    co_await EditorQuestion::Ask(question, "\"" + stageFile + "\" already exists.\nReplace it?", yes);
    if (!*yes) {
      // Each way out after the flag was raised again has to lower it; left up, it would block
      // every later load and export.
      selectingSprite = false;
      Say("Nothing was exported: the stage file already in \"" + folder + "\" was kept");
      co_return;
    }
  }
  selectingSprite = false;
  try {
    plan.Write(folder);
  } catch (const std::exception& e) {
    Say(std::string("Export failed: ") + e.what(), true);
    co_return;
  }
  // Set only once Write has returned, so a failed export leaves the folder of the last one that
  // succeeded.
  lastExportFolder_ = folder;
  const std::size_t objects = plan.level.levelObjects->size();
  std::string done = "Exported " + std::to_string(objects) + " object" + (objects == 1 ? "" : "s") + " to \"" + folder + "\"";
  // Two warnings read "; left out: 2 (" followed by the first of them; the full list is in the
  // log. The line is then shown as an error even though the stage was written.
  if (!plan.warnings.empty()) done += "; left out: " + std::to_string(plan.warnings.size()) + " (" + plan.warnings.front() + ")";
  Say(done, !plan.warnings.empty());
}

void LevelCreatorManager::Update() {
  LevelObject* o = selectedSelectableObject.Get();
  // FillFields runs only on selection, so the position fields are refreshed here while the object
  // is being dragged.
  if (o && o->dragging && selectedObject) editor_panel::ShowPosition(*selectedObject, xCoord, yCoord);
  editor_panel::UpdateView(mainCamera.Get(), pan_, oldMousePos, scrollMult);
}

}  // namespace Gloamreel
