/*
 * Turns a sprite sheet into a playable character and saves it to a folder. The path is: choose a
 * folder, load a sheet onto the selected object, pick five animations, name the character,
 * register it, save it. Registering builds a VantryCharacter, adds it to the global list and keeps
 * its source files in registry_, where saving looks them up again. Saving works on the character
 * chosen in the AnimationPlayer's list, not on the selected object. Dialogs run as routines behind
 * browsing_, and whatever could change meanwhile is checked again afterwards.
 */
#include "editors/level_editor_manager.h"

#include <algorithm>
#include <cctype>

#include "core/global_data_sfutt.h"
#include "core/vantry_character.h"
#include "editors/editor_panel.h"
#include "editors/piviot_editor.h"
#include "engine/io/files.h"
#include "engine/platform/file_browser.h"
#include "engine/scene/scene.h"

namespace Gloamreel {
namespace {

using editor_panel::Blank;
using editor_panel::ShowText;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The sheet animation a modder most likely means for each of the five: the first whose name
// holds "idle", "left", "down", "up" or "right" and is no miss (else the first animation).
int Guess(const std::vector<std::string>& names, int slot) {
  // The words stand in the order of the export dropdowns, so slot 1 looks for "left". With "Dad
  // idle", "Dad LEFT miss" and "Dad LEFT note", row 1 is passed over as a miss and row 2 is
  // returned.
  static const char* words[5] = {"idle", "left", "down", "up", "right"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string n = Lower(names[k]);
    if (n.find("miss") == std::string::npos && n.find(words[slot]) != std::string::npos) return int(k);
  }
  return 0;
}

// Tells Browse which dialog to set up and what to do with the path it brings back.
enum Browsing { kFolder, kSheet, kIcon, kDeadIcon };

}  // namespace

void LevelEditorManager::ResetAll() {
  Instance.Reset();
  registry_.clear();
}

// Entries hold the character weakly, and lock() passes over those already gone, so a new character
// at a reused address cannot match an old entry. The pointer returned leads into registry_: use it
// before the registry changes.
const CharacterFolder::Sources* LevelEditorManager::SourcesOf(const VantryCharacter* character) {
  for (const auto& [who, sources] : registry_)
    if (auto c = who.lock(); c && c.get() == character) return &sources;
  return nullptr;
}

void LevelEditorManager::Awake() {
  Instance = this;
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (engine::Text* t = defPathText.Get()) t->text = defPath.empty() ? "No folder chosen" : defPath;
}

void LevelEditorManager::Start() {
  // A selection the scene made is shown as one made by a click.
  if (selectedObject && selectedSelectableObject) SelectObject(selectedObject.Get(), selectedSelectableObject.Get());
  ShowIcons();
}

void LevelEditorManager::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void LevelEditorManager::Say(const std::string& text, bool error) {
  status_ = text;
  statusError_ = error;
  editor_panel::Say(statusText.Get(), "Character editor", text, error);
}

void LevelEditorManager::ShowSelection() {
  SelectableObject* o = selectedSelectableObject.Get();
  editor_panel::ShowSelection(selectionText.Get(), outline.Get(), o ? &o->gameObject() : nullptr,
                              o ? o->objName : std::string(), kSelectionFontSize);
}

void LevelEditorManager::FillFields() {
  engine::GameObject* go = selectedObject.Get();
  SelectableObject* o = selectedSelectableObject.Get();
  if (!go || !o) return;
  ShowText(proprietiesName, o->objName);
  editor_panel::ShowPosition(*go, xCoord, yCoord);
  editor_panel::ShowScale(*go, xScale, yScale);
  ShowText(layer, std::to_string(o->spriteRenderer ? o->spriteRenderer->sortingOrder : 0));
}

// The pivot editor is told on both paths, after the references are updated, so it can read the new
// selection, or none, from here.
void LevelEditorManager::SelectObject(engine::GameObject* object, SelectableObject* data) {
  if (!object || !data) {  // nothing: no selection
    selectedObject.Reset();
    selectedSelectableObject.Reset();
    ShowSelection();
    if (PiviotEditor* p = PiviotEditor::instance.Get()) p->SelectionChanged();
    return;
  }
  selectedObject = object;
  selectedSelectableObject = data;
  FillFields();
  ShowSelection();
  if (PiviotEditor* p = PiviotEditor::instance.Get()) p->SelectionChanged();
}

void LevelEditorManager::SetName(const std::string& name) {
  if (SelectableObject* o = selectedSelectableObject.Get()) o->objName = name;
  ShowSelection();
}

void LevelEditorManager::SetPosition() {
  engine::GameObject* go = selectedObject.Get();
  if (!go) return;
  const editor_panel::Message said = editor_panel::ApplyPosition(*go, xCoord, yCoord);
  Say(said.text, said.error);
}

void LevelEditorManager::SetScale() {
  engine::GameObject* go = selectedObject.Get();
  if (!go) return;
  const editor_panel::Message said = editor_panel::ApplyScale(*go, xScale, yScale);
  Say(said.text, said.error);
}

void LevelEditorManager::SetLayer() {
  SelectableObject* o = selectedSelectableObject.Get();
  if (!o || !o->spriteRenderer) return;
  const editor_panel::Message said = editor_panel::ApplyLayer(*o->spriteRenderer, layer);
  Say(said.text, said.error);
}

void LevelEditorManager::AddNewObject() {
  if (!newObject) return;
  engine::GameObject* go = engine::Instantiate(newObject, templatePosition);
  if (!go) return;
  // The new object is only named; the selection stays where it was.
  if (SelectableObject* o = go->GetComponent<SelectableObject>()) o->objName = "Object " + std::to_string(++made_);
}

void LevelEditorManager::DeleteObject() {
  SelectableObject* o = selectedSelectableObject.Get();
  if (!o) return;
  // The selection is cleared and the pivot editor told before the object is destroyed, so that
  // neither is still working on it. The local pointer is what remains to destroy it by.
  selectedObject.Reset();
  selectedSelectableObject.Reset();
  if (PiviotEditor* p = PiviotEditor::instance.Get()) p->SelectionChanged();
  engine::Destroy(&o->gameObject());
  ShowSelection();
}

// Loads no picture: it records the character folder. LoadXmlFile reads the sheet from there,
// registration looks there for icons, and the next dialog opens there.
void LevelEditorManager::LoadCustomSprite(const std::string& path) {
  if (!selectedSelectableObject) return Say("Select the object first", true);
  defPath = path;
  if (engine::Text* t = defPathText.Get()) t->text = defPath;
}

void LevelEditorManager::LoadXmlFile(const std::string& name) {
  SelectableObject* o = selectedSelectableObject.Get();
  if (!o) return Say("Select the object first", true);
  if (Blank(name)) return Say("Type the sheet's name (its .xml file without \".xml\") first", true);
  if (defPath.empty()) return Say("Choose the character folder first", true);
  exportPath = defPath + "/" + name + ".xml";
  std::string error;
  if (!o->LoadSheet(defPath, name, error)) return Say("The sheet could not be loaded: " + error, true);
  // Refills one dropdown with the sheet's rows and sets its choice without notifying, so loading a
  // sheet does not set off the handlers of a user's choice. Dropdowns that are not wired are
  // passed over.
  auto fill = [&](engine::Dropdown* d, int choose) {
    if (!d) return;
    d->ClearOptions();
    d->AddOptions(o->animationNames);
    d->SetValueWithoutNotify(choose);
    d->RefreshShownValue();
  };
  fill(animDropdown.Get(), 0);
  // The guesses are starting choices only; registration reads whatever the dropdowns show by then.
  for (int i = 0; i < 5; ++i) fill(exportDropdowns[std::size_t(i)].Get(), Guess(o->animationNames, i));
  Say("Loaded \"" + name + ".xml\": " + std::to_string(o->nAnims) + " animations. Choose the five, name the character, "
      "register it.");
}

void LevelEditorManager::SetThingName(const std::string& name) {
  if (selectedSelectableObject) ThingName = name;
}

void LevelEditorManager::SetThingVisibility() {
  if (engine::GameObject* m = animationMenu.Get()) m->SetActive(!m->activeSelf());
}

void LevelEditorManager::SetAnimDebugMenuVisibility() {
  if (engine::GameObject* m = debugAnimMenu.Get()) m->SetActive(!m->activeSelf());
}

void LevelEditorManager::PlaySheetAnimation() {
  SelectableObject* o = selectedSelectableObject.Get();
  if (o && animDropdown) o->PlayRow(animDropdown->value());
}

// Checks everything and builds the character in a local first. The global list and registry_ are
// touched only after both icons have loaded, so each early return leaves no half-made character
// behind.
void LevelEditorManager::ExportVantryCharacter() {
  SelectableObject* o = selectedSelectableObject.Get();
  if (!o) return Say("Select the object first", true);
  if (o->animationNames.empty()) return Say("Load a sprite sheet onto the object first", true);
  if (Blank(ThingName)) return Say("Name the character first (a chart names its opponent by it)", true);
  auto c = std::make_shared<VantryCharacter>();
  c->characterName = ThingName;
  c->xmlPath = exportPath;
  for (int i = 0; i < 5; ++i) {
    const engine::Dropdown* d = exportDropdowns[std::size_t(i)].Get();
    // A slot without a dropdown takes row 0.
    c->animations[VantryCharacter::kAnimationNames[i]] = o->Row(d ? d->value() : 0);
  }
  CharacterFolder::Sources sources;
  sources.sheetFile = o->sheetFile;
  sources.imageFile = o->imageFile;
  const char* inFolder[2] = {"icon.png", "icon-ded.png"};
  for (int k = 0; k < 2; ++k) {
    // Each icon comes from the first source that exists: the file picked by hand, then "icon.png"
    // or "icon-ded.png" in the character folder, then a frame of the idle animation.
    CharacterFolder::Icon& icon = sources.icons[k];
    const std::string own = defPath.empty() ? std::string() : engine::Files::Join(defPath, inFolder[k]);
    if (!iconFiles[std::size_t(k)].empty()) icon.file = iconFiles[std::size_t(k)];
    else if (!own.empty() && engine::Files::IsFile(own)) icon.file = own;
    else {
      const auto& idle = c->animations["idle"];
      // A row can contain null frames, so the first real one is looked for instead of taking the
      // front.
      const auto first = std::find_if(idle.begin(), idle.end(), [](const auto& f) { return f != nullptr; });
      if (first == idle.end()) return Say("The idle animation has no frame to make the icons from: pick two icons", true);
      icon = CharacterFolder::IconFromFrame(**first, k == 1);
    }
    try {
      c->icons[k] = CharacterFolder::IconSprite(icon);
    } catch (const std::exception& e) {
      return Say(std::string("The character was not registered: its icon could not be loaded: ") + e.what(), true);
    }
  }
  for (int k = 0; k < 2; ++k)
    if (engine::Image* img = iconPreviews[std::size_t(k)].Get()) img->sprite = c->icons[k];
  // The global list holds the character by shared pointer, while the registry only watches it; a
  // character dropped elsewhere is not kept alive by its entry here.
  GlobalDataSfutt::customCharacters.push_back(c);
  registry_.emplace_back(c, std::move(sources));
  registered_ = true;
  if (engine::GameObject* w = warningSign.Get()) w->SetActive(false);
  // The new character is the last in the list: with three registered, row 2 is chosen.
  if (AnimationPlayer* list = animationPlayer.Get()) list->Choose(int(GlobalDataSfutt::customCharacters.size()) - 1);
  Say("Registered \"" + ThingName + "\" (custom character " + std::to_string(GlobalDataSfutt::customCharacters.size() - 1) +
      "): preview it, record its pivots, save it to a folder");
}

void LevelEditorManager::SaveVantryCharacter() {
  if (browsing_ || engine::FileBrowser::isOpen()) return;
  AnimationPlayer* list = animationPlayer.Get();
  if (list) list->UpdateCharacterList();  // a choice made before the list changed is refreshed first
  const std::shared_ptr<VantryCharacter> c = list ? list->Chosen() : nullptr;
  if (!c) return Say("Choose a character in the list first", true);
  StartRoutine(SaveRoutine(c));
}

// Holds the character weakly while the dialog and the question are up, so a character removed
// meanwhile is noticed instead of being saved.
engine::Routine LevelEditorManager::SaveRoutine(std::weak_ptr<VantryCharacter> character) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::PickFolder;
  ask.title = "Save Character To Folder";
  ask.buttonText = "Save here";
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await ShowBrowser(ask, result);
  if (!result->success) co_return;
  const std::string folder = result->path();
  const std::string dat = engine::Files::Join(folder, "character.dat");
  if (engine::Files::Exists(dat)) {
    auto yes = std::make_shared<bool>(false);
    co_await EditorQuestion::Ask(question, "\"" + dat + "\" already exists.\nReplace the character in that folder?", yes);
    if (!*yes) {
      Say("Nothing was saved: the character already in \"" + folder + "\" was kept");
      co_return;
    }
  }
  AnimationPlayer* list = animationPlayer.Get();
  if (list) list->UpdateCharacterList();
  const std::shared_ptr<VantryCharacter> c = character.lock();
  // SaveCharacterTo writes whatever the list has chosen at that moment. Without this check, a
  // choice changed during the dialog would put a different character into the folder picked for
  // this one.
  if (!c || !list || list->Chosen() != c) {
    Say("The chosen character changed while the folder was being picked: nothing was saved", true);
    co_return;
  }
  SaveCharacterTo(folder);
}

// Returns true only if everything was written. A folder that got its record but lacks, say, an
// icon still counts as a failure, with the missing files named in the status.
bool LevelEditorManager::SaveCharacterTo(const std::string& folder) {
  AnimationPlayer* list = animationPlayer.Get();
  if (list) list->UpdateCharacterList();
  const std::shared_ptr<VantryCharacter> c = list ? list->Chosen() : nullptr;
  if (!c) {
    Say("Choose a character in the list first", true);
    return false;
  }
  // A character that was not registered through this editor has no entry, so Write gets empty
  // sources.
  const CharacterFolder::Sources* known = SourcesOf(c.get());
  const std::vector<std::string> failed = CharacterFolder::Write(folder, *c, known ? *known : CharacterFolder::Sources{});
  // Each failure is a line of text, and one starting with "character.dat:" means the record itself
  // is missing. Searching backwards from position 0 tests for just that prefix.
  const bool recordFailed =
      std::any_of(failed.begin(), failed.end(), [](const std::string& f) { return f.rfind("character.dat:", 0) == 0; });
  if (recordFailed) {
    Say("Saving failed: " + failed.back(), true);
    return false;
  }
  if (!failed.empty()) {
    std::string what;
    for (const std::string& f : failed) what += (what.empty() ? "" : "; ") + f;
    Say("Saved character.dat to \"" + folder + "\", but these were not written: " + what, true);
    return false;
  }
  Say("Saved \"" + c->characterName + "\" to \"" + folder + "\" (character.dat, character.xml, its sheet image, icon.png, "
      "icon-ded.png)");
  return true;
}

engine::Routine LevelEditorManager::ShowBrowser(engine::FileBrowserRequest ask,
                                                std::shared_ptr<engine::FileBrowserResult> result) {
  // Once a character folder is known it replaces any start folder the caller asked for.
  if (!defPath.empty()) ask.initialFolder = defPath;
  browsing_ = true;
  co_await engine::FileBrowser::Show(ask, result);
  browsing_ = false;
}

void LevelEditorManager::BrowseCharacterFolder() {
  if (!browsing_ && !engine::FileBrowser::isOpen()) StartRoutine(Browse(kFolder));
}
void LevelEditorManager::OpenSheet() {
  if (!browsing_ && !engine::FileBrowser::isOpen()) StartRoutine(Browse(kSheet));
}
// 0 is the normal icon; any other value means the losing one.
void LevelEditorManager::PickIcon(int which) {
  if (!browsing_ && !engine::FileBrowser::isOpen()) StartRoutine(Browse(which == 0 ? kIcon : kDeadIcon));
}

engine::Routine LevelEditorManager::Browse(int what) {
  engine::FileBrowserRequest ask;
  if (what == kFolder) {
    ask.mode = engine::FileBrowserMode::PickFolder;
    ask.title = "Select Character Folder";
    ask.buttonText = "Select";
  } else if (what == kSheet) {
    ask.mode = engine::FileBrowserMode::OpenFile;
    ask.title = "Select Sprite Sheet";
    ask.buttonText = "Load";
    ask.filters = {{"Sprite sheets", {".xml"}}};
  } else {
    ask.mode = engine::FileBrowserMode::OpenFile;
    ask.title = what == kIcon ? "Select Icon" : "Select Losing Icon";
    ask.buttonText = "Select";
    ask.filters = {{"Images", {".png", ".jpg"}}};
    ask.defaultFilter = ".png";
  }
  auto result = std::make_shared<engine::FileBrowserResult>();
  co_await ShowBrowser(ask, result);
  if (!result->success) co_return;
  const std::string path = result->path();
  if (what == kFolder) {
    LoadCustomSprite(path);
  } else if (what == kSheet) {
    // "mods/dad/DAD.XML" splits into the folder "mods/dad" and the name "DAD". The ending is
    // compared in lower case, but the name keeps its own case; a path without a slash uses the
    // folder ".".
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".xml") name.resize(name.size() - 4);
    // Must come before LoadXmlFile, which reads the sheet from the defPath set here.
    LoadCustomSprite(folder);
    ShowText(sheetName, name);
    LoadXmlFile(name);
  } else {
    const int k = what == kIcon ? 0 : 1;
    try {
      CharacterFolder::Icon icon;
      icon.file = path;
      // The preview is made before the path is stored, so a picture that throws here leaves the
      // earlier choice in place.
      if (engine::Image* img = iconPreviews[std::size_t(k)].Get()) img->sprite = CharacterFolder::IconSprite(icon);
      iconFiles[std::size_t(k)] = path;
      ShowIcons();
    } catch (const std::exception& e) {
      Say(std::string("That icon cannot be used: ") + e.what(), true);
    }
  }
}

void LevelEditorManager::ShowIcons() {
  for (int k = 0; k < 2; ++k) {
    engine::Text* t = iconTexts[std::size_t(k)].Get();
    if (!t) continue;
    const std::string& f = iconFiles[std::size_t(k)];
    // Shows the bare file name. Without a slash, npos + 1 wraps round to 0 and the whole string is
    // shown.
    t->text = f.empty() ? "made from the idle frame" : f.substr(f.find_last_of('/') + 1);
  }
}

void LevelEditorManager::Update() {
  SelectableObject* o = selectedSelectableObject.Get();
  if (o && o->dragging && selectedObject) editor_panel::ShowPosition(*selectedObject, xCoord, yCoord);
  if (engine::GameObject* w = warningSign.Get()) {
    // The sign should be on exactly while nothing is registered. Equal values mean it is in the
    // wrong state, so SetActive is called only when there is something to change.
    if (w->activeSelf() == registered_) w->SetActive(!registered_);
  }
  editor_panel::UpdateView(mainCamera.Get(), pan_, oldMousePos, scrollMult);
}

}  // namespace Gloamreel
