// The options menu: the captions on the left, the panel of the highlighted caption on the
// right (touch layout, note layout with the opponent toggle), and the controls-and-sound panel
// over everything.
#include <algorithm>
#include <functional>

#include "engine/ui/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/io/settings.h"
#include "menus/audio_calibration.h"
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
// The names are matched to the layouts by position. This compares the play scene's count with 4
// and not with the vector's size, so a new layout needs both a name above and a new number here.
static_assert(kTouchLayoutCount == 4, "one name per touch layout of the play scene");
// Makes the preview names from the play scene's own table, in its order: a layout named X looks
// for the animation "Layout X".
std::vector<std::string> TouchArt() {
  std::vector<std::string> out;
  for (const char* name : kTouchLayoutNames) out.push_back(std::string("Layout ") + name);
  return out;
}
// Paired by index with kNoteArt: the name at a position labels the preview at the same position,
// so both lists must change together.
const std::vector<std::string> kNoteLayouts = {"Both rows", "Only my row", "My row centred", "My row near the centre"};
const std::vector<std::string> kNoteArt = {"Note Layout Both", "Note Layout Solo", "Note Layout Centre",
                                           "Note Layout Near Centre"};

// In lane order: left, down, up, right, the same as the lane names in BuildControlsPanel.
const Color kLaneColours[4] = {{0.71f, 0.36f, 1.f, 1}, {0.18f, 0.78f, 0.96f, 1}, {0.29f, 0.88f, 0.42f, 1},
                               {1.f, 0.42f, 0.24f, 1}};

// One preview per layout, in the panel's middle.
std::vector<engine::Ref<GameObject>> Previews(engine::Transform* panel, const std::vector<std::string>& art,
                                              const std::vector<std::string>& names) {
  // The result has one object per art name, in the same order, so an index into the names also
  // finds the preview. They share one centre and are left active, so showing a single one is up to
  // the component that receives the list.
  std::vector<engine::Ref<GameObject>> out;
  for (std::size_t i = 0; i < art.size(); ++i) {
    GameObject* go = nullptr;
    // A missing picture is replaced by a box with the layout's name and not skipped, because a gap
    // would shift the later previews against their names.
    if (menu_art::HasAnim(art[i])) {
      go = &Picture(panel, art[i], art[i], {310, 250}, {448, 260}, {0, 0, 0, 0})->gameObject();
    } else {
      menu_art::ReportMissing("the animation \"" + art[i] + "\"");
      engine::Image* box = Panel(panel, art[i], {310, 250}, {448, 260}, {0.05f, 0.04f, 0.1f, 1});
      // Needs names to be at least as long as art, since the index is not checked.
      Label(&box->transform(), "Name", names[i], 34, {224, 130}, {420, 120}, TextAnchor::MiddleCenter,
            palette::kSoftText);
      go = &box->gameObject();
    }
    out.push_back(go);
  }
  return out;
}

// The frame shared by the touch and note panels. It writes through panelOut unconditionally, so
// the pointer must not be null. The panel is left active for the caller to fill and then switch
// off.
GameObject* LayoutPanel(engine::Transform* parent, const std::string& name, const std::string& title,
                        GameObject** panelOut) {
  engine::Image* panel = Panel(parent, name, {930, 390}, {620, 470});
  Label(&panel->transform(), "Title", title, 38, {310, 425}, {560, 54}, TextAnchor::MiddleCenter, palette::kGold);
  GameObject* go = &panel->gameObject();
  // Closing hides the panel object itself and leaves the rest of the options menu alone. The
  // pointer is captured by value and refers to the button's own parent.
  IconButton(&panel->transform(), "Close", "Button Back", "X", {590, 440}, 48, [go] { go->SetActive(false); });
  *panelOut = go;
  return go;
}

// A row's mark: a see-through band behind the row that shows it is the chosen one.
void RowMark(engine::Transform* p, ControlsSoundPanel* panel, int row, const std::string& name, float y, float width,
             float x = 600) {
  // Call this before the row's other widgets are made: siblings are drawn in order, and the mark
  // belongs behind them. The default x of 600 is the middle of the 1200-wide panel, so a width of
  // 1040 reaches from 80 to 1120.
  auto* mark = Node(p, name, {x, y}, {width, 44})->AddComponent<engine::Image>();
  // Alpha 0 hides the mark until the panel colours it through rowMarks.
  mark->color = {0, 0, 0, 0};
  mark->raycastTarget = false;
  panel->rowMarks[std::size_t(row)] = mark;
}

// A value row: label, "-" and "+" buttons around the value, a note to the right.
engine::Text* ValueRow(engine::Transform* p, const std::string& name, const std::string& label, float y,
                       std::function<void(int)> step, const std::string& note) {
  // The row knows nothing about the value it shows: the buttons report a direction to step, and
  // the returned text is for the panel to fill.
  Label(p, name + "Label", label, 28, {190, y}, {300, 44}, TextAnchor::MiddleCenter);
  // Each button keeps its own copy of step, since the parameter is gone once this function
  // returns.
  TextButton(p, name + "Less", "-", {380, y}, {50, 40}, [step] { step(-1); }, 28);
  engine::Text* value = Label(p, name + "Value", "", 28, {480, y}, {150, 44}, TextAnchor::MiddleCenter);
  TextButton(p, name + "More", "+", {580, y}, {50, 40}, [step] { step(1); }, 28);
  // An empty note leaves the right side free; the audio offset row puts its measuring button
  // there.
  if (!note.empty()) Label(p, name + "Note", note, 20, {885, y}, {560, 40}, TextAnchor::MiddleCenter, palette::kSoftText, false);
  return value;
}

// The tap-along screen over the controls panel.
GameObject* BuildCalibrationScreen(engine::Transform* parent) {
  // Builds the screen switched off and hands its texts, beat light and sound source to
  // AudioCalibration. The texts made with an empty string are left for that component to fill.
  GameObject* root = FullNode(parent, "AudioCalibration");
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
  auto* calibration = root->AddComponent<AudioCalibration>();
  // The source sits on the screen's own object, so it is switched off together with the screen. No
  // clip is set here.
  calibration->metronome = root->AddComponent<engine::AudioSource>();
  engine::Image* panel = Panel(&root->transform(), "Panel", {640, 360}, {900, 420});
  engine::Transform* p = &panel->transform();
  calibration->titleText = Label(p, "Title", "TAP ALONG", 44, {450, 370}, {800, 60}, TextAnchor::MiddleCenter, palette::kGold);
  Label(p, "Why", "Measures how late the music reaches you, for the audio offset.", 22, {450, 318}, {820, 36},
        TextAnchor::MiddleCenter, palette::kSoftText, false);
  calibration->progressText = Label(p, "Progress", "", 30, {450, 250}, {840, 50}, TextAnchor::MiddleCenter);
  auto* light = Node(p, "Beat", {820, 370}, {36, 36})->AddComponent<engine::Image>();
  light->color = palette::kGold;
  light->raycastTarget = false;
  calibration->beatLight = light;
  calibration->resultText = Label(p, "Result", "", 28, {450, 160}, {840, 100}, TextAnchor::MiddleCenter, palette::kText, false);
  calibration->hintText = Label(p, "Hint", "", 22, {450, 60}, {840, 36}, TextAnchor::MiddleCenter, palette::kSoftText, false);
  root->SetActive(false);
  return root;
}

// Lays out the key table and the setting rows from top to bottom and gives ControlsSoundPanel its
// widgets. Rows carry a number that selects their mark, which the panel can use to show the chosen
// row.
GameObject* BuildControlsPanel(engine::Transform* parent) {
  GameObject* root = FullNode(parent, "ControlsSoundPanel");
  // A dim over the options menu that also keeps clicks off it.
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.65f};
  // Added before the widgets because their callbacks capture it and the marks are stored in it.
  auto* panelComponent = root->AddComponent<ControlsSoundPanel>();
  engine::Image* panel = Panel(&root->transform(), "Panel", {640, 360}, {1200, 700});
  engine::Transform* p = &panel->transform();
  Label(p, "Title", "CONTROLS & SOUND", 40, {600, 664}, {900, 52}, TextAnchor::MiddleCenter, palette::kGold);
  Label(p, "LaneHeader", "LANE", 22, {190, 622}, {220, 32}, TextAnchor::MiddleCenter, palette::kSoftText);
  Label(p, "MainHeader", "MAIN KEY", 22, {480, 622}, {260, 32}, TextAnchor::MiddleCenter, palette::kSoftText);
  Label(p, "SecondHeader", "SECOND KEY", 22, {790, 622}, {260, 32}, TextAnchor::MiddleCenter, palette::kSoftText);

  const char* lanes[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
  for (int lane = 0; lane < 4; ++lane) {
    // The lanes lie at 576, 528, 480 and 432. The marks are 46 high, which leaves 2 units between
    // neighbours.
    const float y = 576.f - 48.f * lane;
    Label(p, std::string("Lane ") + lanes[lane], lanes[lane], 30, {190, y}, {220, 44}, TextAnchor::MiddleCenter,
          kLaneColours[lane]);
    for (int column = 0; column < 2; ++column) {
      // Rows count across, then down: the second key of UP is lane 2, column 1, so row 5. The key
      // table thus takes rows 0 to 7.
      const int row = lane * 2 + column;
      // Rows follow the screen and bindings follow the panel's own numbering. The marks are stored
      // by row, the key labels by binding, so the two numbers must not be mixed up.
      const int binding = ControlsSoundPanel::BindingOfRow(row);
      const float x = column == 0 ? 480.f : 790.f;
      // Made before the key so that it lies behind it. It is larger than the 240 by 40 button and
      // shows as a rim of 11 units at the sides and 3 above and below.
      auto* mark = Node(p, "Mark " + std::to_string(row), {x, y}, {262, 46})->AddComponent<engine::Image>();
      mark->color = {0, 0, 0, 0};
      mark->raycastTarget = false;
      panelComponent->rowMarks[std::size_t(row)] = mark;
      engine::Button* key = TextButton(p, "Key " + std::to_string(binding), "", {x, y}, {240, 40},
                                       [panelComponent, binding] { panelComponent->BeginRebind(binding); }, 26);
      // Relies on TextButton making its text the first child of the button. If that order changed,
      // the label would have to be found another way.
      panelComponent->keyLabels[std::size_t(binding)] = key->gameObject().children()[0]->GetComponent<engine::Text>();
    }
  }

  // The other rows are marked across their whole width, label included.
  const float volumeY = 378;
  RowMark(p, panelComponent, ControlsSoundPanel::kVolumeRow, "Mark volume", volumeY, 1040);
  Label(p, "VolumeLabel", "VOLUME", 28, {190, volumeY}, {300, 44}, TextAnchor::MiddleCenter);
  engine::Slider* slider = engine::UIFactory::CreateSlider(p, "Volume", 0, 1, 1, {420, 24});
  // Both anchors at the lower left corner put the slider in the same coordinates as the labels
  // around it.
  engine::RectTransform::Of(slider->gameObject())->Set({0, 0}, {0, 0}, {580, volumeY}, {420, 24});
  panelComponent->volumeSlider = slider;
  panelComponent->volumeText = Label(p, "VolumeValue", "100%", 28, {870, volumeY}, {120, 44}, TextAnchor::MiddleCenter);

  const float ghostY = 330;
  RowMark(p, panelComponent, ControlsSoundPanel::kGhostRow, "Mark ghost", ghostY, 1040);
  panelComponent->ghostToggle =
      MenuToggle(p, "GhostTapping", "Ghost tapping: presses that hit no note cost nothing", {520, ghostY}, {720, 38});

  const float audioY = 276;
  RowMark(p, panelComponent, ControlsSoundPanel::kAudioOffsetRow, "Mark audio offset", audioY, 1040);
  // The callback reads the stored offset on each press and does not remember one, so a press after
  // a calibration or a reset starts from the current value. It moves by kOffsetStep in the
  // direction given.
  panelComponent->audioOffsetText = ValueRow(
      p, "AudioOffset", "AUDIO OFFSET", audioY,
      [panelComponent](int step) {
        panelComponent->SetAudioOffset(engine::Settings::GetInt(settings_keys::kAudioOffsetMs.key, 0) +
                                       step * ControlsSoundPanel::kOffsetStep);
      },
      "");
  // Takes the place of the note that this row leaves empty, at the same centre of 885.
  TextButton(p, "Calibrate", "TAP ALONG TO MEASURE", {885, audioY}, {380, 40}, [panelComponent] { panelComponent->OpenCalibration(); },
             22);

  const float visualY = 228;
  RowMark(p, panelComponent, ControlsSoundPanel::kVisualOffsetRow, "Mark visual offset", visualY, 1040);
  // Works like the audio offset row but on a setting of its own, so the two offsets can be changed
  // separately.
  panelComponent->visualOffsetText = ValueRow(
      p, "VisualOffset", "VISUAL OFFSET", visualY,
      [panelComponent](int step) {
        panelComponent->SetVisualOffset(engine::Settings::GetInt(settings_keys::kVisualOffsetMs.key, 0) +
                                        step * ControlsSoundPanel::kOffsetStep);
      },
      "+: notes drawn earlier (a screen that lags)");

  const float vsyncY = 180;
  RowMark(p, panelComponent, ControlsSoundPanel::kVsyncRow, "Mark vsync", vsyncY, 1040);
  panelComponent->vsyncToggle = MenuToggle(p, "Vsync", "VSync: every frame waits for the display", {520, vsyncY}, {720, 38});

  const float capY = 132;
  RowMark(p, panelComponent, ControlsSoundPanel::kFrameCapRow, "Mark frame cap", capY, 1040);
  // Unlike the offsets, the cap is picked from a fixed list, so a press moves to a neighbour in
  // kFrameCaps and not by an amount.
  panelComponent->frameCapText = ValueRow(
      p, "FrameCap", "FRAME CAP", capY,
      [panelComponent](int step) {
        const auto& caps = ControlsSoundPanel::kFrameCaps;
        const int cap = engine::Settings::GetInt(settings_keys::kFrameRateCap.key, 0);
        const auto it = std::find(caps.begin(), caps.end(), cap);
        // A stored cap that is not in the list counts as the first one, so "+" then leads to the
        // second entry.
        const int at = it == caps.end() ? 0 : int(it - caps.begin());
        const int n = int(caps.size());
        // Wraps at both ends. The remainder of a negative number is negative in C++, hence the
        // added n: in a list of four, "-" from the first entry gives -1 % 4 = -1, then (-1 + 4) %
        // 4 = 3, the last one.
        panelComponent->SetFrameCap(caps[std::size_t(((at + step) % n + n) % n)]);
      },
      "used when vsync is off or does nothing");

  panelComponent->hintText = Label(p, "Hint", "", 22, {600, 44}, {640, 36}, TextAnchor::MiddleCenter,
                                   palette::kSoftText, false);
  TextButton(p, "Defaults", "DEFAULTS", {130, 44}, {180, 46}, [panelComponent] { panelComponent->ResetDefaults(); }, 24);
  TextButton(p, "Done", "DONE", {1070, 44}, {180, 46}, [panelComponent] { panelComponent->Close(); }, 24);
  // A child of the panel's root, made after the panel: it is drawn over the controls and
  // disappears with them when the root is switched off.
  panelComponent->calibrationScreen = BuildCalibrationScreen(&root->transform());
  root->SetActive(false);
  return root;
}

}  // namespace

// Builds the captions first, then the panels they open, and connects the two through OptionsMenu.
// The caption's index is the link, so captions and PanelObject have to keep the same order.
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
    // The captions lie at 490, 370 and 250, each 70 high, with 50 units between them.
    engine::Text* caption = Label(t, captions[i], captions[i], 44, {300, 490.f - 120.f * i}, {440, 70},
                                  TextAnchor::MiddleCenter, palette::kText, true, false);
    // The text itself is what gets clicked, as the caption has no plate behind it; it also serves
    // as the button's target graphic.
    caption->raycastTarget = true;
    caption->gameObject().AddComponent<MenuListItem>()->ID = i;
    auto* button = caption->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = caption;
    // The index is captured by value, since a reference to the loop variable would dangle by the
    // time of a click.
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
  // The names are passed twice, as the component's texts and as the labels of the substitute
  // boxes, so one index fits the name and its preview.
  control->controlObject = Previews(&touchPanel->transform(), TouchArt(), kTouchLayouts);
  control->showText = Label(&touchPanel->transform(), "Name", "", 32, {310, 85}, {460, 48}, TextAnchor::MiddleCenter);
  IconButton(&touchPanel->transform(), "Left", "Button Left", "<", {45, 250}, 56, [control] { control->leftBtn(); });
  IconButton(&touchPanel->transform(), "Right", "Button Right", ">", {575, 250}, 56, [control] { control->rightBtn(); });
  // Switched off once it is filled; opening it is left to OptionsMenu, which gets it through
  // PanelObject.
  touchPanel->SetActive(false);

  // The note layout panel.
  GameObject* notePanel = nullptr;
  LayoutPanel(t, "NotePanel", "NOTE LAYOUT", &notePanel);
  auto* note = notePanel->AddComponent<NoteControlOption>();
  note->NoteTExt = kNoteLayouts;
  note->controlObject = Previews(&notePanel->transform(), kNoteArt, kNoteLayouts);
  // Sits 10 units higher than its counterpart in the touch panel to make room for the toggle. Its
  // lower edge is at 95 - 24 = 71, the toggle's upper edge at 40 + 19 = 59.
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

  // Built after the hint and the other panels, so that its dim and its panel are drawn over them.
  options->controlsPanel = BuildControlsPanel(t);
  // In caption order: touch controls, note layout, controls and sound. A new caption needs its
  // panel at the same position here.
  options->PanelObject = {touchPanel, notePanel, options->controlsPanel};
  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
