// The options menu: the captions on the left, the panel of the highlighted caption on the
// right (touch layout, note layout with the opponent toggle), and the controls-and-sound panel
// over everything.
#include "engine/ui/ui_factory.h"
#include "menus/control_option.h"
#include "menus/controls_sound_panel.h"
#include "menus/menu_list_item.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "core/settings_keys.h"
#include "scenes/menu_art.h"
#include "scenes/menu_playback.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"
#include "scenes/play_touch_layouts.h"

namespace Gloamreel::menu_scene {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// The play scene's touch layouts, in its order.
const std::vector<std::string> kTouchLayouts = {"Lane pads", "Lane strips", "Split pads", "Keyboard only"};
static_assert(kTouchLayoutCount == 4, "one name per touch layout of the play scene");
std::vector<std::string> TouchArt() {
  std::vector<std::string> out;
  for (const char* name : kTouchLayoutNames) out.push_back(std::string("Layout ") + name);
  return out;
}
const std::vector<std::string> kNoteLayouts = {"Both rows", "Only my row", "My row centred", "My row near the centre"};
const std::vector<std::string> kNoteArt = {"Note Layout Both", "Note Layout Solo", "Note Layout Centre",
                                           "Note Layout Near Centre"};

const Color kLaneColours[4] = {{0.71f, 0.36f, 1.f, 1}, {0.18f, 0.78f, 0.96f, 1}, {0.29f, 0.88f, 0.42f, 1},
                               {1.f, 0.42f, 0.24f, 1}};

// One preview per layout, in the panel's middle.
std::vector<engine::Ref<GameObject>> Previews(engine::Transform* panel, const std::vector<std::string>& art,
                                              const std::vector<std::string>& names) {
  std::vector<engine::Ref<GameObject>> out;
  for (std::size_t i = 0; i < art.size(); ++i) {
    GameObject* go = nullptr;
    if (menu_art::HasAnim(art[i])) {
      go = &Picture(panel, art[i], art[i], {310, 250}, {448, 260}, {0, 0, 0, 0})->gameObject();
    } else {
      menu_art::ReportMissing("the animation \"" + art[i] + "\"");
      engine::Image* box = Panel(panel, art[i], {310, 250}, {448, 260}, {0.05f, 0.04f, 0.1f, 1});
      Label(&box->transform(), "Name", names[i], 34, {224, 130}, {420, 120}, TextAnchor::MiddleCenter,
            palette::kSoftText);
      go = &box->gameObject();
    }
    out.push_back(go);
  }
  return out;
}

GameObject* LayoutPanel(engine::Transform* parent, const std::string& name, const std::string& title,
                        GameObject** panelOut) {
  engine::Image* panel = Panel(parent, name, {930, 390}, {620, 470});
  Label(&panel->transform(), "Title", title, 38, {310, 425}, {560, 54}, TextAnchor::MiddleCenter, palette::kGold);
  GameObject* go = &panel->gameObject();
  IconButton(&panel->transform(), "Close", "Button Back", "X", {590, 440}, 48, [go] { go->SetActive(false); });
  *panelOut = go;
  return go;
}

GameObject* BuildControlsPanel(engine::Transform* parent) {
  GameObject* root = FullNode(parent, "ControlsSoundPanel");
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.65f};
  auto* panelComponent = root->AddComponent<ControlsSoundPanel>();
  engine::Image* panel = Panel(&root->transform(), "Panel", {640, 360}, {1040, 630});
  engine::Transform* p = &panel->transform();
  Label(p, "Title", "CONTROLS & SOUND", 44, {520, 585}, {900, 60}, TextAnchor::MiddleCenter, palette::kGold);
  Label(p, "LaneHeader", "LANE", 24, {190, 520}, {220, 36}, TextAnchor::MiddleCenter, palette::kSoftText);
  Label(p, "MainHeader", "MAIN KEY", 24, {480, 520}, {260, 36}, TextAnchor::MiddleCenter, palette::kSoftText);
  Label(p, "SecondHeader", "SECOND KEY", 24, {790, 520}, {260, 36}, TextAnchor::MiddleCenter, palette::kSoftText);

  const char* lanes[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
  for (int lane = 0; lane < 4; ++lane) {
    const float y = 460.f - 64.f * lane;
    Label(p, std::string("Lane ") + lanes[lane], lanes[lane], 32, {190, y}, {220, 52}, TextAnchor::MiddleCenter,
          kLaneColours[lane]);
    for (int column = 0; column < 2; ++column) {
      const int row = lane * 2 + column;
      const int binding = ControlsSoundPanel::BindingOfRow(row);
      const float x = column == 0 ? 480.f : 790.f;
      auto* mark = Node(p, "Mark " + std::to_string(row), {x, y}, {262, 60})->AddComponent<engine::Image>();
      mark->color = {0, 0, 0, 0};
      mark->raycastTarget = false;
      panelComponent->rowMarks[std::size_t(row)] = mark;
      engine::Button* key = TextButton(p, "Key " + std::to_string(binding), "", {x, y}, {240, 48},
                                       [panelComponent, binding] { panelComponent->BeginRebind(binding); }, 28);
      panelComponent->keyLabels[std::size_t(binding)] = key->gameObject().children()[0]->GetComponent<engine::Text>();
    }
  }

  const float volumeY = 190;
  // The volume and ghost-tapping rows are marked across their whole width, label included.
  auto* volumeMark = Node(p, "Mark volume", {520, volumeY}, {880, 56})->AddComponent<engine::Image>();
  volumeMark->color = {0, 0, 0, 0};
  volumeMark->raycastTarget = false;
  panelComponent->rowMarks[ControlsSoundPanel::kVolumeRow] = volumeMark;
  Label(p, "VolumeLabel", "VOLUME", 30, {190, volumeY}, {220, 48}, TextAnchor::MiddleCenter);
  engine::Slider* slider = engine::UIFactory::CreateSlider(p, "Volume", 0, 1, 1, {420, 26});
  engine::RectTransform::Of(slider->gameObject())->Set({0, 0}, {0, 0}, {580, volumeY}, {420, 26});
  panelComponent->volumeSlider = slider;
  panelComponent->volumeText = Label(p, "VolumeValue", "100%", 30, {870, volumeY}, {120, 48}, TextAnchor::MiddleCenter);

  const float ghostY = 122;
  auto* ghostMark = Node(p, "Mark ghost", {520, ghostY}, {880, 52})->AddComponent<engine::Image>();
  ghostMark->color = {0, 0, 0, 0};
  ghostMark->raycastTarget = false;
  panelComponent->rowMarks[ControlsSoundPanel::kGhostRow] = ghostMark;
  panelComponent->ghostToggle =
      MenuToggle(p, "GhostTapping", "Ghost tapping: presses that hit no note cost nothing", {520, ghostY}, {720, 40});

  panelComponent->hintText = Label(p, "Hint", "", 22, {520, 48}, {560, 40}, TextAnchor::MiddleCenter,
                                   palette::kSoftText, false);
  TextButton(p, "Defaults", "DEFAULTS", {130, 48}, {180, 50}, [panelComponent] { panelComponent->ResetDefaults(); }, 24);
  TextButton(p, "Done", "DONE", {910, 48}, {180, 50}, [panelComponent] { panelComponent->Close(); }, 24);
  root->SetActive(false);
  return root;
}

}  // namespace

GameObject* BuildOptionsMenu(engine::Transform* canvas, Shared& shared) {
  GameObject* root = FullNode(canvas, "OptionsMenu");
  engine::Transform* t = &root->transform();
  SoundSource(root, "sounds/menu_scroll.ogg");
  auto* options = root->AddComponent<OptionsMenu>();

  Backdrop(t, "Background", "Menu Background Options", {0.5f, 0.36f, 0.9f, 1}, {0.22f, 0.14f, 0.46f, 1});
  MenuMenager* menu = shared.menu;
  IconButton(t, "Back", "Button Back", "<", {40, 688}, 52, [menu] { menu->clickBack(); });
  Label(t, "Title", "OPTIONS", 38, {230, 688}, {300, 50}, TextAnchor::MiddleLeft, palette::kText, true, true);

  // The captions, Up and Down between them: each opens its panel on the right, the last the
  // controls-and-sound panel over everything.
  const char* captions[3] = {"Touch controls", "Note layout", "Controls & sound"};
  for (int i = 0; i < 3; ++i) {
    engine::Text* caption = Label(t, captions[i], captions[i], 44, {300, 490.f - 120.f * i}, {440, 70},
                                  TextAnchor::MiddleCenter, palette::kText, true, false);
    caption->raycastTarget = true;
    caption->gameObject().AddComponent<MenuListItem>()->ID = i;
    auto* button = caption->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = caption;
    button->onClick.Subscribe([options, i] { options->OpenCaption(i); });
    options->TextObject.push_back(&caption->gameObject());
  }

  // Under the panels, while none is open.
  engine::Image* idle = Panel(t, "NoPanel", {930, 390}, {620, 470});
  Label(&idle->transform(), "Text", "Choose an option on the left\nand press Enter to open it.", 30, {310, 235},
        {560, 200}, TextAnchor::MiddleCenter, palette::kSoftText, false);

  // The touch layout panel.
  GameObject* touchPanel = nullptr;
  LayoutPanel(t, "ControlPanel", "TOUCH CONTROLS", &touchPanel);
  auto* control = touchPanel->AddComponent<ControlOption>();
  control->controlTExt = kTouchLayouts;
  control->controlObject = Previews(&touchPanel->transform(), TouchArt(), kTouchLayouts);
  control->showText = Label(&touchPanel->transform(), "Name", "", 32, {310, 85}, {460, 48}, TextAnchor::MiddleCenter);
  IconButton(&touchPanel->transform(), "Left", "Button Left", "<", {45, 250}, 56, [control] { control->leftBtn(); });
  IconButton(&touchPanel->transform(), "Right", "Button Right", ">", {575, 250}, 56, [control] { control->rightBtn(); });
  touchPanel->SetActive(false);

  // The note layout panel.
  GameObject* notePanel = nullptr;
  LayoutPanel(t, "NotePanel", "NOTE LAYOUT", &notePanel);
  auto* note = notePanel->AddComponent<NoteControlOption>();
  note->NoteTExt = kNoteLayouts;
  note->controlObject = Previews(&notePanel->transform(), kNoteArt, kNoteLayouts);
  note->showText = Label(&notePanel->transform(), "Name", "", 32, {310, 95}, {460, 48}, TextAnchor::MiddleCenter);
  note->myToggle = MenuToggle(&notePanel->transform(), "PlayAsOpponent", "Play the opponent's notes", {330, 40},
                              {400, 38});
  IconButton(&notePanel->transform(), "Left", "Button Left", "<", {45, 250}, 56, [note] { note->leftBtn(); });
  IconButton(&notePanel->transform(), "Right", "Button Right", ">", {575, 250}, 56, [note] { note->rightBtn(); });
  notePanel->SetActive(false);


  Label(t, "Hint",
        "\xE2\x86\x91 \xE2\x86\x93 choose     Enter open     \xE2\x86\x90 \xE2\x86\x92 change     C controls & sound     "
        "Esc back",
        22, {640, 32}, {1200, 36}, TextAnchor::MiddleCenter, palette::kText, true, true);

  options->controlsPanel = BuildControlsPanel(t);
  options->PanelObject = {touchPanel, notePanel, options->controlsPanel};
  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
