#include "editors/level_creator_manager.h"

#include <cmath>

#include "core/scene_indexes.h"
#include "editors/editor_numbers.h"
#include "editors/editor_text.h"
#include "editors/stage_export.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "menus/menu_menager.h"

namespace Gloamreel {
namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

std::string FieldText(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }

void ShowText(const engine::Ref<engine::InputField>& f, const std::string& text) {
  if (engine::InputField* field = f.Get()) field->SetTextWithoutNotify(text);
}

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
  if (Instance.Get() == this) Instance.Reset();
}

void LevelCreatorManager::Say(const std::string& text, bool error) {
  status_ = text;
  statusError_ = error;
  if (error) engine::Log::Warning("Stage editor: " + text);
  else engine::Log::Info("Stage editor: " + text);
  if (engine::Text* t = statusText.Get()) {
    t->text = text;
    t->color = error ? engine::Color{1.f, 0.45f, 0.4f, 1} : engine::Color{0.75f, 0.95f, 0.75f, 1};
  }
}

void LevelCreatorManager::ShowSelection() {
  LevelObject* o = selectedSelectableObject.Get();
  if (engine::Text* t = selectionText.Get())
    ShowOnOneLine(*t,
                  !o ? "Nothing selected: click an object"
                     : "Selected: " + (o->objName.empty() ? o->gameObject().name() : o->objName) +
                           (o->isStaticObject ? " (marker)" : ""),
                  kSelectionFontSize);
  if (SelectionOutline* line = outline.Get()) line->target = o ? &o->gameObject() : nullptr;
}

void LevelCreatorManager::FillFields() {
  engine::GameObject* go = selectedObject.Get();
  LevelObject* o = selectedSelectableObject.Get();
  if (!go || !o) return;
  const engine::Vector3 p = go->transform().position();
  const engine::Vector3 s = go->transform().localScale();
  ShowText(proprietiesName, o->objName);
  ShowText(xCoord, Rounded3(p.x));
  ShowText(yCoord, Rounded3(p.y));
  ShowText(xScale, Rounded3(s.x));
  ShowText(yScale, Rounded3(s.y));
  ShowText(layer, std::to_string(o->spriteRenderer ? o->spriteRenderer->sortingOrder : 0));
}

void LevelCreatorManager::ShowAnimations(const LevelObject& object) {
  engine::Dropdown* d = animDropdown.Get();
  if (!d) return;
  d->ClearOptions();
  d->AddOptions(object.animationNames());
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
  selectedObject = object;
  selectedSelectableObject = data;
  FillFields();
  ShowAnimations(*data);
  ShowSelection();
}

void LevelCreatorManager::SetName(const std::string& name) {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o || o->isStaticObject) return;
  o->objName = name;
  ShowSelection();
}

void LevelCreatorManager::SetPosition() {
  engine::GameObject* go = selectedObject.Get();
  if (!go) return;
  const auto x = ParseFiniteFloat(FieldText(xCoord)), y = ParseFiniteFloat(FieldText(yCoord));
  if (!x || !y) {
    Say("The position must be two numbers", true);
    return;
  }
  go->transform().SetPosition({*x, *y, 0});
  Say("Moved to (" + Rounded3(*x) + ", " + Rounded3(*y) + ")");
}

void LevelCreatorManager::SetScale() {
  engine::GameObject* go = selectedObject.Get();
  LevelObject* o = selectedSelectableObject.Get();
  if (!go || !o || o->isStaticObject) return;
  const auto x = ParseFiniteFloat(FieldText(xScale)), y = ParseFiniteFloat(FieldText(yScale));
  if (!x || !y) {
    Say("The scale must be two numbers", true);
    return;
  }
  go->transform().SetLocalScale({*x, *y, 1});
  Say("Scaled to (" + Rounded3(*x) + ", " + Rounded3(*y) + ")");
}

void LevelCreatorManager::SetLayer() {
  LevelObject* o = selectedSelectableObject.Get();
  if (!o || o->isStaticObject || !o->spriteRenderer) return;
  const auto l = ParseWholeNumber(FieldText(layer));
  if (!l) {
    Say("The layer must be a whole number", true);
    return;
  }
  o->spriteRenderer->sortingOrder = *l;
  Say("Drawn at layer " + std::to_string(*l) + " (higher layers are drawn in front)");
}

void LevelCreatorManager::SetCanSelectThing(bool value) { canSelectStaticObjects = value; }
void LevelCreatorManager::SetMoveObject(bool value) { moveObjectOnSelect = value; }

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
  selectingSprite = true;
  co_await engine::FileBrowser::Show(ask, result);
  selectingSprite = false;
  LogDialog(ask.title, result->success);
  if (!result->success) co_return;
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

engine::Routine LevelCreatorManager::PickSheet(engine::Ref<LevelObject> target, std::string name) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::PickFolder;
  ask.title = "Select Sprites Folder";
  ask.buttonText = "Select";
  auto result = std::make_shared<engine::FileBrowserResult>();
  selectingSprite = true;
  co_await engine::FileBrowser::Show(ask, result);
  selectingSprite = false;
  LogDialog(ask.title, result->success);
  if (!result->success) co_return;
  LevelObject* o = target.Get();
  if (!o) co_return;
  std::string error;
  if (!o->LoadSheet(result->path(), name, error)) {
    Say("The sheet could not be loaded: " + error, true);
    co_return;
  }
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
  if (o->hasAnimation && o->defAnim < int(o->animationNames().size()))
    Say("The default animation is now \"" + o->animationNames()[std::size_t(o->defAnim)] + "\"");
}

void LevelCreatorManager::AddNewObject() {
  if (!newObject) return;
  engine::GameObject* go = engine::Instantiate(newObject, templatePosition);
  if (!go) return;
  if (LevelObject* o = go->GetComponent<LevelObject>()) {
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
  selectedObject.Reset();
  selectedSelectableObject.Reset();
  if (engine::Dropdown* d = animDropdown.Get()) d->ClearOptions();
  ShowSelection();
}

void LevelCreatorManager::TestCameraThing() {
  engine::Camera* cam = mainCamera.Get();
  if (!cam) return;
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
  selectingSprite = true;
  co_await engine::FileBrowser::Show(ask, result);
  LogDialog(ask.title, result->success);
  if (!result->success) {
    selectingSprite = false;
    co_return;
  }
  const std::string folder = result->path();

  std::vector<StageExport::Source> sources;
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
    s.label = o->objName.empty() ? go->name() : o->objName;
    sources.push_back(std::move(s));
  }
  Level markers;
  markers.bfPos = WorldXY(bfPos);
  markers.gfPos = WorldXY(gfPos);
  markers.enemyPos = WorldXY(enemyPos);
  markers.bfCamPos = WorldXY(bfCamPos);
  markers.enemyCamPos = WorldXY(enemyCamPos);
  const StageExport plan = StageExport::Plan(sources, markers);
  for (const std::string& w : plan.warnings) engine::Log::Warning("Stage editor: " + w);

  const std::string stageFile = engine::Files::Join(folder, "stage.json");
  if (engine::Files::Exists(stageFile)) {
    auto yes = std::make_shared<bool>(false);
    co_await EditorQuestion::Ask(question, "\"" + stageFile + "\" already exists.\nReplace it?", yes);
    if (!*yes) {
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
  lastExportFolder_ = folder;
  const std::size_t objects = plan.level.levelObjects->size();
  std::string done = "Exported " + std::to_string(objects) + " object" + (objects == 1 ? "" : "s") + " to \"" + folder + "\"";
  if (!plan.warnings.empty()) done += "; left out: " + std::to_string(plan.warnings.size()) + " (" + plan.warnings.front() + ")";
  Say(done, !plan.warnings.empty());
}

void LevelCreatorManager::Update() {
  using engine::Input;
  LevelObject* o = selectedSelectableObject.Get();
  if (o && o->dragging && selectedObject) {
    const engine::Vector3 p = selectedObject->transform().position();
    ShowText(xCoord, Rounded3(p.x));
    ShowText(yCoord, Rounded3(p.y));
  }
  engine::Camera* cam = mainCamera.Get();
  const bool dialog = engine::FileBrowser::IsBlockingInput() || EditorQuestion::AnyAsking();
  if (cam && !dialog) pan_.Update(*cam, oldMousePos);
  if (!dialog && !engine::InputField::IsTyping() && Input::GetKeyDown(engine::KeyCode::Escape)) {
    MenuMenager::backFromTool = true;
    engine::SceneManager::LoadScene(kMenuScene);
    return;
  }
  if (cam && !dialog) engine::ZoomCamera(*cam, engine::WheelAxis(), scrollMult);
}

}  // namespace Gloamreel
