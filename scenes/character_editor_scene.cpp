/*
 * Builds the whole character editor in code: world objects first, then the manager and the
 * animation player, then the canvas with its panels. The panel functions write the widgets they
 * create into the manager's fields, and the buttons call back into the manager, the animation
 * player or the pivot editor through captured pointers. Those components must therefore exist
 * before the panels are made. The starting character is created early but becomes the selection
 * only at the end, once the widgets are in place.
 */
#include "scenes/character_editor_scene.h"

#include "core/scene_indexes.h"
#include "core/vantry_character.h"
#include "editors/animation_player.h"
#include "editors/editor_question.h"
#include "editors/level_editor_manager.h"
#include "editors/piviot_editor.h"
#include "editors/selectable_object.h"
#include "editors/selection_outline.h"
#include "engine/io/files.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_factory.h"
#include "play/animation_system.h"
#include "scenes/editor_art.h"
#include "scenes/editor_widgets.h"

namespace Gloamreel {
namespace {

using engine::GameObject;
namespace ui = editor_ui;

// Used both for the manager's newObject and for the starting character, so the two kinds of object
// carry the same components.
engine::Prefab ObjectTemplate() {
  engine::Prefab p;
  p.name = "Selectable Object";
  p.build = [](GameObject& root) {
    root.SetName("Selectable Object");
    // Standing on its origin, as a sheet's frames will.
    root.AddComponent<engine::SpriteRenderer>()->sprite = editor_art::Placeholder(200, {0.5f, 0.f});
    root.AddComponent<engine::BoxCollider2D>()->isTrigger = false;
    root.AddComponent<SelectableObject>();
  };
  return p;
}

// The character section on the left: folder, sheet, name, the five animations, the icons and
// registering.
void CharacterPanel(engine::Transform* c, LevelEditorManager* m) {
  // Begins under the 52-unit tool bar and ends at 52 + 588 = 640, where the status bar starts.
  engine::Transform* p = &ui::Panel(c, "Character", 0, 52, 330, 588)->transform();
  ui::Label(p, "Heading", "Character", 12, 4, 306, 26, 19, ui::kHeading);
  ui::Label(p, "Folder Label", "Folder", 12, 32, 60, 26);
  m->defPathText = ui::Label(p, "Folder", "", 74, 32, 244, 26, 13, ui::kHint);
  ui::Button(p, "Choose Folder", "Choose folder...", 12, 60, 150, 28, [m] { m->BrowseCharacterFolder(); });
  ui::Button(p, "Open Sheet", "Open sheet .xml...", 168, 60, 150, 28, [m] { m->OpenSheet(); });
  ui::Label(p, "Sheet Label", "Sheet", 12, 94, 60, 28);
  m->sheetName = ui::Field(p, "Sheet Name", "name without .xml", 74, 94, 176, 28);
  // The field is read when the button is clicked, not when it is built; without a field the
  // manager gets an empty name.
  ui::Button(p, "Load Sheet", "Load", 256, 94, 62, 28, [m] { m->LoadXmlFile(m->sheetName ? m->sheetName->text() : ""); });
  ui::Label(p, "Name Label", "Name", 12, 128, 60, 28);
  engine::InputField* name = ui::Field(p, "Character Name", "as charts name it", 74, 128, 244, 28);
  // Both events pass the text on: value changes keep the manager's name current during typing, so
  // Register does not depend on the field losing focus first, and the end of the edit hands over
  // the final text.
  name->onEndEdit.Subscribe(*m, [m](const std::string& t) { m->SetThingName(t); });
  name->onValueChanged.Subscribe(*m, [m](const std::string& t) { m->SetThingName(t); });

  ui::Label(p, "Animations Heading", "Its five animations", 12, 162, 306, 24, 16, ui::kHeading);
  // Dropdown i belongs to kAnimationNames[i], so the index carries the meaning and the order must
  // match that array. Rows are 34 apart: the last one starts at 188 + 4 * 34 = 324 and ends at
  // 354, just above the Icons heading at 362.
  for (int i = 0; i < 5; ++i) {
    const float y = 188 + float(i) * 34;
    ui::Label(p, std::string(VantryCharacter::kAnimationNames[i]) + " Label", VantryCharacter::kAnimationNames[i], 12, y, 96, 30);
    m->exportDropdowns[std::size_t(i)] = ui::Dropdown(p, std::string("Export ") + VantryCharacter::kAnimationNames[i], 110, y, 208);
  }

  ui::Label(p, "Icons Heading", "Icons", 12, 362, 306, 24, 16, ui::kHeading);
  const char* iconLabels[2] = {"Health bar", "Losing"};
  // The same k selects the preview, the file label and the argument of PickIcon, with 0 for the
  // health bar icon and 1 for the losing one. The second row starts at 434 and its preview ends at
  // 474, clear of the Register button at 490.
  for (int k = 0; k < 2; ++k) {
    const float y = 388 + float(k) * 46;
    engine::Image* preview = ui::Panel(p, std::string(iconLabels[k]) + " Icon", 12, y, 40, 40, {0.2f, 0.21f, 0.26f, 1});
    preview->preserveAspect = true;
    m->iconPreviews[std::size_t(k)] = preview;
    ui::Label(p, std::string(iconLabels[k]) + " Label", iconLabels[k], 58, y - 2, 110, 22, 15);
    m->iconTexts[std::size_t(k)] = ui::Label(p, std::string(iconLabels[k]) + " File", "made from the idle frame", 58, y + 18,
                                             180, 22, 13, ui::kHint);
    // k is captured by value because the loop variable is gone by the time the button is clicked.
    ui::Button(p, std::string(iconLabels[k]) + " Pick", "Pick...", 244, y + 6, 74, 28, [m, k] { m->PickIcon(k); });
  }
  ui::Button(p, "Register", "Register character", 12, 490, 306, 36, [m] { m->ExportVantryCharacter(); }, 18);
  engine::Text* warning = ui::Label(p, "Warning", "No character registered yet: register one to preview it and record its pivots",
                                    12, 530, 306, 50, 14, {1.f, 0.7f, 0.35f, 1});
  m->warningSign = &warning->gameObject();
}

// The selection's properties and the character list on the right.
void ObjectPanel(engine::Transform* c, LevelEditorManager* m) {
  // Reaches the right edge at 950 + 330 = 1280. Together with the left panel this leaves 330 to
  // 950 free, which the 600-wide panels at x = 340 fit into with 10 units on either side.
  engine::Transform* p = &ui::Panel(c, "Object", 950, 52, 330, 588)->transform();
  m->selectionText = ui::Label(p, "Selection", "Nothing selected: click an object", 12, 4, 306, 26,
                               LevelEditorManager::kSelectionFontSize, ui::kHeading);
  ui::PropertyFields(p, m, 34, 34, 28);
  ui::Button(p, "Add Object", "Add object", 12, 172, 150, 30, [m] { m->AddNewObject(); });
  ui::Button(p, "Delete Object", "Delete object", 168, 172, 150, 30, [m] { m->DeleteObject(); });
  ui::Button(p, "Preview Panel", "Preview panel", 12, 210, 150, 30, [m] { m->SetThingVisibility(); });
  ui::Button(p, "Sheet Panel", "Sheet animations", 168, 210, 150, 30, [m] { m->SetAnimDebugMenuVisibility(); });

  ui::Label(p, "Characters Heading", "Characters of this run", 12, 256, 306, 24, 16, ui::kHeading);
  // Stored on the manager first; the scene builder then hands the same dropdown to the animation
  // player.
  m->charList = ui::Dropdown(p, "Character List", 12, 284, 306);
  // Looks the player up through the manager at click time and does nothing when there is none.
  ui::Button(p, "Refresh", "Refresh list", 12, 322, 150, 30, [m] {
    if (m->animationPlayer) m->animationPlayer->UpdateCharacterList();
  });
  ui::Button(p, "Save", "Save to folder...", 168, 322, 150, 30, [m] { m->SaveVantryCharacter(); });
  ui::Label(p, "Save Hint", "Saving writes character.dat, character.xml, the sheet image and both icons, "
                            "for example into a mod's Characters/<name> folder.",
            12, 358, 306, 60, 13, ui::kHint);
}

}  // namespace

void BuildCharacterEditorScene(engine::Scene&) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  // The floor a little above the bottom panels, a whole character's height free above it.
  camGo->transform().SetLocalPosition({0, 1.6f, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->orthographicSize = 4.8f;
  cam->backgroundColor = {0.16f, 0.17f, 0.21f, 1};

  GameObject::Create("Animation System")->AddComponent<AnimationSystem>();

  // The floor the character stands on: its feet are at the marker, on this line.
  GameObject* floor = GameObject::Create("Floor Line");
  // The sprite is one pixel at one pixel per unit with its origin in the lower-left corner, so the
  // scale is the size. The line runs from x = -50 to 50 and from y = -0.01 to 0.01, which centres
  // it on y = 0.
  floor->transform().SetLocalPosition({-50, -0.01f, 0});
  floor->transform().SetLocalScale({100, 0.02f, 1});
  auto* floorLine = floor->AddComponent<engine::SpriteRenderer>();
  floorLine->sprite = engine::Sprite::FromTexture(engine::Texture::Solid(1, 1, 0xffffffffu, "floor"), {0, 0}, 1.f);
  floorLine->color = {1, 1, 1, 0.18f};
  // Far below the other sorting orders, so the line stays behind the character.
  floorLine->sortingOrder = -1000;

  // The pivot marker at the character's origin (where its feet stand in play).
  GameObject* markerGo = GameObject::Create("Pivot Marker");
  auto* markerSprite = markerGo->AddComponent<engine::SpriteRenderer>();
  markerSprite->sprite = editor_art::Crosshair(72, {1.f, 0.35f, 0.6f, 1});
  // One below the outline, so the selection outline is drawn over the cross where they overlap.
  markerSprite->sortingOrder = SelectionOutline::kSortingOrder - 1;
  auto* pivots = markerGo->AddComponent<PiviotEditor>();

  GameObject* outlineGo = GameObject::Create("Selection Outline");
  auto* outline = outlineGo->AddComponent<SelectionOutline>();

  GameObject* managerGo = GameObject::Create("Level Editor");
  auto* m = managerGo->AddComponent<LevelEditorManager>();
  m->mainCamera = cam;
  m->newObject = ObjectTemplate();
  m->templatePosition = {2.5f, 0, 0};
  m->scrollMult = 4;
  m->defPath = engine::Files::PersistentDataPath();
  m->outline = outline;
  // Shares the manager's object, and is linked to it before the panels are built.
  auto* list = managerGo->AddComponent<AnimationPlayer>();
  m->animationPlayer = list;

  // The character being made, already selected.
  GameObject* character = engine::Instantiate(ObjectTemplate(), engine::Vector3{0, 0, 0});
  auto* characterObject = character->GetComponent<SelectableObject>();
  characterObject->objName = "Character";

  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Character Editor Canvas", 10);
  engine::Transform* c = &canvas->transform();
  engine::Transform* top = &ui::Panel(c, "Tool Bar", 0, 0, 1280, 52)->transform();
  ui::Label(top, "Title", "Character Editor", 14, 0, 300, 52, 22, ui::kHeading);
  ui::Label(top, "Keys", "K / arrows: preview   P: pivot mode   J: log pivots", 340, 0, 600, 52, 16, ui::kHint);
  // Both calls fill fields of the manager, and the lines after them read those fields back, so
  // they cannot be moved further down.
  CharacterPanel(c, m);
  ObjectPanel(c, m);
  // Has to follow ObjectPanel, which creates the dropdown; before that call there would be no list
  // to pass on.
  list->charList = m->charList;

  // The preview buttons and the sheet's own animations, floating over the bottom of the view.
  engine::Image* preview = ui::Panel(c, "Preview Panel", 340, 586, 600, 50);
  m->animationMenu = &preview->gameObject();
  ui::Label(&preview->transform(), "Preview Label", "Preview", 10, 10, 70, 30, 16, ui::kHeading);
  // Buttons are 102 apart and 96 wide, so the fifth starts at 494 and ends at 590 inside the
  // 600-unit panel. Changing the number of animations means changing this spacing.
  for (int i = 0; i < 5; ++i) {
    const std::string anim = VantryCharacter::kAnimationNames[i];
    // The callback keeps its own copy of the name, since the loop's string is destroyed after each
    // pass.
    ui::Button(&preview->transform(), "Preview " + anim, anim, 86 + float(i) * 102, 10, 96, 30,
               [list, anim] { list->PlayAnimation(anim); }, 15);
  }
  engine::Image* sheetPanel = ui::Panel(c, "Sheet Panel", 340, 532, 600, 50);
  m->debugAnimMenu = &sheetPanel->gameObject();
  ui::Label(&sheetPanel->transform(), "Sheet Label", "Sheet", 10, 10, 70, 30, 16, ui::kHeading);
  // Created without options; nothing in this builder fills it.
  m->animDropdown = ui::Dropdown(&sheetPanel->transform(), "Sheet Animations", 86, 10, 360);
  ui::Button(&sheetPanel->transform(), "Play Sheet Animation", "Play", 454, 10, 136, 30, [m] { m->PlaySheetAnimation(); });

  // The pivot panel, shown in pivot mode.
  engine::Image* pivotPanel = ui::Panel(c, "Pivot Panel", 340, 60, 600, 92);
  // The pivot editor was added to the marker before the canvas existed, so its panel, frame
  // counter and value label are attached here and below.
  pivots->piviotMenu = &pivotPanel->gameObject();
  engine::Transform* pp = &pivotPanel->transform();
  ui::Label(pp, "Pivot Heading", "Pivot mode: drag the character so this frame sits right on the cross", 10, 4, 580, 24, 15,
            ui::kHeading);
  engine::Dropdown* pivotAnim = ui::Dropdown(pp, "Pivot Animation", 10, 32, 150, 30);
  // Option v is kAnimationNames[v], so the dropdown's index can go to ChangeAnimation without any
  // lookup.
  std::vector<std::string> five(std::begin(VantryCharacter::kAnimationNames), std::end(VantryCharacter::kAnimationNames));
  pivotAnim->AddOptions(five);
  // Subscribed after the options are added, so filling the list cannot call ChangeAnimation.
  pivotAnim->onValueChanged.Subscribe(*pivots, [pivots](int v) { pivots->ChangeAnimation(v); });
  // The flag means backwards: true here for the previous frame, false on the ">" button.
  ui::Button(pp, "Previous Frame", "<", 168, 32, 36, 30, [pivots] { pivots->ChangeFrame(true); }, 18);
  pivots->text = ui::Label(pp, "Frame Counter", "", 208, 32, 110, 30, 17, ui::kText, engine::TextAnchor::MiddleCenter);
  ui::Button(pp, "Next Frame", ">", 322, 32, 36, 30, [pivots] { pivots->ChangeFrame(false); }, 18);
  ui::Button(pp, "Record Pivot", "Record pivot", 366, 32, 110, 30, [pivots] { pivots->AddPiviot(); }, 15);
  ui::Button(pp, "Save Pivots", "Save pivots", 482, 32, 108, 30, [pivots] { pivots->SavePiviot(); }, 15);
  pivots->pivotText = ui::Label(pp, "Pivot Value", "", 10, 64, 580, 24, 14, ui::kHint);

  engine::Transform* bottom = &ui::Panel(c, "Status Bar", 0, 640, 1280, 80)->transform();
  m->statusText = ui::Label(bottom, "Status",
                            "Choose the character folder and load its sheet onto the character, pick its five animations, "
                            "name it and register it.",
                            14, 6, 1252, 36, 16, ui::kText);
  ui::Label(bottom, "Help", "Left-click: select   Left-drag (pivot mode): move   Middle-drag: pan   Wheel: zoom   Esc: back to the tools",
            14, 44, 1252, 30, 15, ui::kHint);

  // Made after all the panels on the same canvas, so that it lies over them when it is shown.
  m->question = ui::ReplaceQuestion(c);

  // The two fields describe one selection, the object and its SelectableObject component, and have
  // to be set as a pair.
  m->selectedObject = character;
  m->selectedSelectableObject = characterObject;
}

// Only hands the builder to the scene manager under its index and name; no object is created here.
void RegisterCharacterEditorScene() {
  engine::SceneManager::Register(kCharacterEditorScene, kCharacterEditorSceneName, BuildCharacterEditorScene);
}

}  // namespace Gloamreel
