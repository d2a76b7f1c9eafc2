/*
 * Builds the stage editor's scene in code: a camera, five markers, a manager object and a canvas
 * of panels around the stage. The markers take their places from the same table row and StagePoint
 * arithmetic that BuildStockStage uses, so the editor opens on the layout of the first stock
 * stage. The manager is the hub: it holds raw pointers to the camera, the markers, the outline and
 * several widgets, while the buttons call back into it or into the camera's glide. Things are
 * therefore created before whatever refers to them: markers, then manager, then canvas.
 */
#include "scenes/stage_editor_scene.h"

#include "core/scene_indexes.h"
#include "editors/debug_camera_controller.h"
#include "editors/editor_question.h"
#include "editors/level_creator_manager.h"
#include "editors/level_object.h"
#include "editors/selection_outline.h"
#include "editors/world_label.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "scenes/editor_art.h"
#include "scenes/editor_widgets.h"
#include "scenes/play_scene.h"
#include "scenes/stages/stage_builder.h"
#include "scenes/stages/stage_table.h"

namespace Gloamreel {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = editor_ui;

// The cast markers are drawn over the stage's objects, as the characters are in play.
constexpr int kMarkerOrder = 10000;

// A marker: a static object that cannot be renamed, scaled, layered or deleted.
GameObject* Marker(const std::string& name, const std::string& objName, std::shared_ptr<engine::Sprite> sprite,
                   Vector3 at, float scale, int order, engine::Color tint) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale({scale, scale, 1});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  // A null sprite selects a crosshair drawn in the tint. The two camera anchors rely on this,
  // having no picture of their own.
  r->sprite = sprite ? std::move(sprite) : editor_art::Crosshair(96, tint);
  r->sortingOrder = order;
  r->color = tint;
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->isTrigger = false;
  auto* o = go->AddComponent<LevelObject>();
  o->isStaticObject = true;
  // The two names differ: the GameObject carries the role, such as "bfPos", and the LevelObject
  // the wording for the user, such as "Player".
  o->objName = objName;
  return go;
}

// Puts a caption on the canvas and leaves its placing to a WorldLabel, which gets the target and
// an offset in world units from the target's position. The text is no raycast target, so that it
// does not take clicks meant for the marker behind it.
void Label(engine::Transform* canvas, GameObject* target, const std::string& text, Vector2 offset) {
  engine::Text* t = engine::UIFactory::CreateText(canvas, text + " Label", text, 17, {200, 24}, ui::kHeading);
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  t->outlineWidth = 2;
  engine::RectTransform::Of(t->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {200, 24}, {0.5f, 0});
  auto* follow = t->gameObject().AddComponent<WorldLabel>();
  follow->target = target;
  follow->offset = offset;
}

// Describes a new stage object as a build function, not a finished object: the components are put
// together on whatever root the prefab is given. Unlike the markers, the result carries the
// "LevelObject" tag and is not set static here. It shows a placeholder until a picture or sheet is
// loaded onto it.
engine::Prefab ObjectTemplate() {
  engine::Prefab p;
  p.name = "Level Object";
  p.build = [](GameObject& root) {
    root.SetName("Level Object");
    root.SetTag("LevelObject");
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    r->sprite = editor_art::Placeholder(200);
    root.AddComponent<engine::BoxCollider2D>()->isTrigger = false;
    root.AddComponent<LevelObject>();
  };
  return p;
}

}  // namespace

// Creates the scene's objects in dependency order and wires them with raw pointers. The widget
// callbacks capture the manager and the glide component by pointer, so both must live as long as
// the canvas. The Scene argument is unused.
void BuildStageEditorScene(engine::Scene&) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  // The stage seen whole in the part of the window the panels leave free (left of the
  // properties, between the tool bar and the export bar).
  camGo->transform().SetLocalPosition({3.3f, -0.4f, -10});
  // With 7.2 units above and below the centre, the 720-pixel layout shows 14.4 units, or 50 pixels
  // per unit. The camera's x of 3.3 shifts the world origin 165 pixels left of 640, to 475: the
  // middle of the 950 pixels beside the properties panel.
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->orthographicSize = 7.2f;
  cam->backgroundColor = {0.16f, 0.17f, 0.21f, 1};
  auto* glide = camGo->AddComponent<DebugCameraController>();

  // The five markers, where the first stock stage has its cast and camera anchors.
  const StageDescription& d = StageTable()[0];
  // Only the y of these points is used, since the table gives the cast's x in world units already.
  // The girlfriend stands 8 art pixels higher, which is 8 * 1.28 / 100 = 0.1024 units.
  // BuildStockStage places its cast by the same sums, so change both together.
  const Vector3 feetGf = StagePoint(0, d.feetY - 8), feet = StagePoint(0, d.feetY);
  GameObject* gf = Marker("gfPos", "Girlfriend", editor_art::SheetFrame("sprites/gf.xml", "GF Dance Left0000"),
                          {d.gfX, feetGf.y, 0}, kCharacterScale, kMarkerOrder, {1, 1, 1, 0.9f});
  // The rising orders repeat the stacking of stage_order: girlfriend at the back, then opponent,
  // then player.
  GameObject* enemy = Marker("enemyPos", "Opponent", editor_art::SheetFrame("sprites/dad.xml", "Dad Idle0000"),
                             {d.opponentX, feet.y, 0}, kCharacterScale, kMarkerOrder + 1, {1, 1, 1, 0.9f});
  GameObject* bf = Marker("bfPos", "Player", editor_art::SheetFrame("sprites/bf.xml", "BF Idle0000"),
                          {d.bfX, feet.y, 0}, kCharacterScale, kMarkerOrder + 2, {1, 1, 1, 0.9f});
  // Default CastPlaces supply the anchors, x = 0.5 for the player and -0.5 for the opponent. Their
  // z of -10 is the camera's depth, so the markers take x and y alone and lie at depth 0 with the
  // stage.
  const CastPlaces anchors;
  GameObject* bfCam = Marker("bfCamPos", "Player camera", nullptr, {anchors.playerCam.x, anchors.playerCam.y, 0}, 1,
                             kMarkerOrder + 3, {0.35f, 0.85f, 1.f, 1});
  GameObject* enemyCam = Marker("enemyCamPos", "Opponent camera", nullptr,
                                {anchors.enemyCam.x, anchors.enemyCam.y, 0}, 1, kMarkerOrder + 4, {1.f, 0.5f, 0.45f, 1});
  // What the play camera shows from each anchor.
  editor_art::ViewFrame(*bfCam, 2 * play_layout::kCameraSize * 16.f / 9.f, 2 * play_layout::kCameraSize,
                        {0.35f, 0.85f, 1.f, 0.45f}, kMarkerOrder - 1);
  // A frame is 2 * kCameraSize high and 16:9 wide, 19.2 x 10.8 units for the play view. It is
  // drawn one order below the first marker, so it covers none of them.
  editor_art::ViewFrame(*enemyCam, 2 * play_layout::kCameraSize * 16.f / 9.f, 2 * play_layout::kCameraSize,
                        {1.f, 0.5f, 0.45f, 0.45f}, kMarkerOrder - 1);
  // The glide component was added with the camera, before the markers existed, so its two ends are
  // filled in here.
  glide->bfCam = bfCam;
  glide->enemyCam = enemyCam;

  GameObject* outlineGo = GameObject::Create("Selection Outline");
  auto* outline = outlineGo->AddComponent<SelectionOutline>();

  GameObject* managerGo = GameObject::Create("Level Creator");
  auto* m = managerGo->AddComponent<LevelCreatorManager>();
  m->mainCamera = cam;
  m->newObject = ObjectTemplate();
  m->templatePosition = {-1, -1, 0};
  m->scrollMult = 5;  // half a unit of size per notch of the wheel
  // Each marker goes to the manager by role; the pointers are all of one type, so the compiler
  // will not catch two being swapped.
  m->bfPos = bf;
  m->gfPos = gf;
  m->enemyPos = enemy;
  m->bfCamPos = bfCam;
  m->enemyCamPos = enemyCam;
  m->outline = outline;

  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Stage Editor Canvas", 10);
  engine::Transform* c = &canvas->transform();
  // Markers sit at the characters' feet, so a name has to be lifted by the scaled height: 5.4 *
  // 1.05 = 5.67 units. The player's goes to 0.8 of that, about 4.54.
  const float charTop = 5.4f * kCharacterScale;
  Label(c, gf, "Girlfriend", {0, charTop});
  Label(c, enemy, "Opponent", {0, charTop});
  Label(c, bf, "Player", {0, charTop * 0.8f});
  // The anchors start only 1 unit apart, so their captions go to opposite sides. The centres land
  // at 0.5 + 1.6 = 2.1 and -0.5 - 1.75 = -2.25, which is 4.35 units or about 217 pixels at the
  // opening zoom, just clear of the 200-pixel text width.
  Label(c, bfCam, "Player camera", {1.6f, -0.15f});
  Label(c, enemyCam, "Opponent camera", {-1.75f, -0.15f});

  // The tool bar along the top.
  engine::Transform* top = &ui::Panel(c, "Tool Bar", 0, 0, 1280, 52)->transform();
  ui::Label(top, "Title", "Stage Editor", 14, 0, 150, 52, 22, ui::kHeading);
  ui::Button(top, "Add Object", "Add object", 160, 10, 120, 32, [m] { m->AddNewObject(); });
  ui::Button(top, "Test Camera", "Test camera", 292, 10, 120, 32, [m] { m->TestCameraThing(); });
  // Transition takes true for the opponent's anchor and false for the player's.
  ui::Button(top, "Look At Opponent", "Glide to opponent", 418, 10, 160, 32, [glide] { glide->Transition(true); });
  ui::Button(top, "Look At Player", "Glide to player", 584, 10, 150, 32, [glide] { glide->Transition(false); });
  ui::Toggle(top, "Move On Drag", "Drag moves objects", true, 752, 15, 230, 22, [m](bool v) { m->SetMoveObject(v); });
  ui::Toggle(top, "Select Markers", "Markers selectable", true, 990, 15, 230, 22,
             [m](bool v) { m->SetCanSelectThing(v); });

  // The selection's properties on the right.
  constexpr float kPanelX = 950, kPanelW = 330;
  // The panels tile a 1280 x 720 layout: 950 + 330 = 1280 across, and 52 + 588 = 640 down, where
  // the export bar starts. Positions of the children count from their panel's corner.
  engine::Transform* side = &ui::Panel(c, "Properties", kPanelX, 52, kPanelW, 588)->transform();
  m->selectionText = ui::Label(side, "Selection", "Nothing selected: click an object", 12, 6, 306, 30,
                               LevelCreatorManager::kSelectionFontSize, ui::kHeading);
  // The fields share the strip between the selection text, which ends at 36, and the hint at 192.
  ui::PropertyFields(side, m, 44, 38, 30);
  ui::Label(side, "Fields Hint", "Return applies a field", 12, 192, 306, 20, 14, ui::kHint);

  ui::Label(side, "Image Heading", "Picture", 12, 220, 306, 24, 18, ui::kHeading);
  ui::Button(side, "Load Image", "Load single image...", 12, 248, 306, 32, [m] { m->LoadCustomSprite(); });
  ui::Label(side, "Sheet Label", "Sheet", 12, 288, 70, 30);
  // The button callbacks pass no arguments, so the manager keeps pointers to the widgets that hold
  // its input: this field, the animation list and the export path.
  m->imageName = ui::Field(side, "Sheet Name", "sheet name (no .xml)", 84, 288, 234);
  ui::Button(side, "Load Sheet", "Load sprite sheet from folder...", 12, 326, 306, 32, [m] { m->LoadXmlFile(); });

  ui::Label(side, "Animation Heading", "Animation", 12, 368, 306, 24, 18, ui::kHeading);
  m->animDropdown = ui::Dropdown(side, "Animations", 12, 396, 306);
  ui::Button(side, "Play Animation", "Play", 12, 434, 150, 32, [m] { m->PlayAnimatioThing(); });
  ui::Button(side, "Default Animation", "Make default", 168, 434, 150, 32, [m] { m->SetDefaultAnimation(); });
  ui::Label(side, "Default Hint", "The default animation plays on every beat", 12, 470, 306, 20, 14, ui::kHint);
  ui::Button(side, "Delete Object", "Delete object", 12, 540, 306, 34, [m] { m->DeleteObject(); });

  // Export and messages along the bottom.
  engine::Transform* bottom = &ui::Panel(c, "Export Bar", 0, 640, 1280, 80)->transform();
  ui::Label(bottom, "Export Label", "Export path", 14, 8, 110, 32);
  m->exportPath = ui::Field(bottom, "Export Path", "type anything, then pick the folder", 124, 8, 520, 32);
  ui::Button(bottom, "Export", "Export stage...", 654, 8, 160, 32, [m] { m->ButtonExport(); });
  ui::Label(bottom, "Help", "Left-drag: move   Middle-drag: pan\nWheel: zoom   Esc: back to the tools", 826, 4, 450, 38,
            14, ui::kHint);
  m->statusText = ui::Label(bottom, "Status", "Add an object, load a picture or sheet onto it, place the markers, export.",
                            14, 44, 1250, 30, 16, ui::kText);

  // The question asked before a stage file is replaced.
  m->question = ui::ReplaceQuestion(c);
}

// Stores the builder under both a build index and a name, whereas the stock stages register by
// name alone with index -1.
void RegisterStageEditorScene() {
  engine::SceneManager::Register(kStageEditorScene, kStageEditorSceneName, BuildStageEditorScene);
}

}  // namespace Gloamreel
