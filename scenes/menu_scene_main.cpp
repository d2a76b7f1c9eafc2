// The main menu: the striped background in the highlighted entry's colour, the three entries
// (story mode, freeplay, options), the tools button and the tools list.
#include "menus/main_menu.h"
#include "menus/menu_menager.h"
#include "menus/tools_list.h"
#include "scenes/menu_art.h"
#include "scenes/menu_playback.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"
#include "engine/ui/vertical_layout_group.h"

namespace Gloamreel::menu_scene {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_art::ControllerBuilder;
using menu_art::Track;

namespace {

// One entry of the main menu; its index in kEntries stands for it in the rest of this code.
struct Entry {
  const char* art;    // "Story Mode" -> "Menu Story Mode Idle"...
  const char* label;  // shown when the pictures are missing
  // Fills the plate that replaces missing entry pictures, and tints the background when the
  // background pictures are missing.
  Color colour;
};
// The order is a contract: the index sets an entry's height on the screen, its MainMenuEntry
// number, its "SelectedMenu" value and its controller name.
const Entry kEntries[3] = {{"Story Mode", "STORY MODE", {0.96f, 0.47f, 0.33f, 1}},
                           {"Freeplay", "FREEPLAY", {0.2f, 0.72f, 0.72f, 1}},
                           {"Options", "OPTIONS", {0.52f, 0.4f, 0.9f, 1}}};

// Runs parallel to kEntries, so reordering one means reordering the other.
const char* const kButtonControllers[3] = {"menu_button_story", "menu_button_freeplay", "menu_button_options"};

// Asks for the whole set because the picture version of EntryController has a clip for each of the
// three; with one missing, the entry falls back to a plate.
bool HasEntryArt(const std::string& art) {
  return menu_art::HasAnim("Menu " + art + " Idle") && menu_art::HasAnim("Menu " + art + " Selected") &&
         menu_art::HasAnim("Menu " + art + " Clicked");
}

// Idle, highlighted while bool "isSelected", flashing after trigger "Clicked".
std::shared_ptr<engine::AnimatorController> EntryController(const std::string& art, bool pictures) {
  ControllerBuilder b("main_menu_" + art);
  // The highlight is a lasting condition, hence a bool; opening an entry is a single event, hence
  // a trigger.
  b.Bool("isSelected").Trigger("Clicked");
  if (pictures) {
    // Idle sets the scale back to 1 explicitly, since Selected and Clicked enlarge the picture to
    // 1.06.
    b.Clip("Idle", "Menu " + art + " Idle", false, 0, 0, {Track("scale.x", {{0, 1}}), Track("scale.y", {{0, 1}})})
        .Clip("Selected", "Menu " + art + " Selected", true, 0, 0,
              {Track("scale.x", {{0, 1.06f}}), Track("scale.y", {{0, 1.06f}})})
        .Clip("Clicked", "Menu " + art + " Clicked", true, 0, 0,
              {Track("scale.x", {{0, 1.06f}}), Track("scale.y", {{0, 1.06f}})});
  } else {
    // Without pictures, movement and opacity have to tell the states apart: Idle is dimmed to
    // 0.55, Selected shrinks from 1.1 to 1.04 over one kMenuBeat, and Clicked drops from 1 to 0.2
    // halfway through its 0.16 s.
    b.Clip("Idle", "", false, 0, 0.1f, {Track("scale.x", {{0, 1}}), Track("scale.y", {{0, 1}}), Track("alpha", {{0, 0.55f}})})
        .Clip("Selected", "", true, 0, kMenuBeat,
              {Track("scale.x", {{0, 1.1f}, {kMenuBeat, 1.04f}}), Track("scale.y", {{0, 1.1f}, {kMenuBeat, 1.04f}}),
               Track("alpha", {{0, 1}})})
        .Clip("Clicked", "", true, 0, 0.16f, {Track("alpha", {{0, 1}, {0.08f, 0.2f}}, true)});
  }
  // Clicked can be entered from "Any", so an entry reacts whether or not it is highlighted yet. No
  // transition leads out of Clicked, so clearing "isSelected" does not end the flashing.
  b.State("Idle", "Idle")
      .State("Selected", "Selected")
      .State("Clicked", "Clicked")
      .Transition({{"from", "Any"}, {"to", "Clicked"}, {"conditions", {{{"param", "Clicked"}, {"op", "if"}}}}})
      .Transition({{"from", "Idle"}, {"to", "Selected"}, {"conditions", {{{"param", "isSelected"}, {"op", "if"}}}}})
      .Transition({{"from", "Selected"}, {"to", "Idle"}, {"conditions", {{{"param", "isSelected"}, {"op", "ifnot"}}}}});
  return b.Build();
}

// The background takes the highlighted entry's colour (int "SelectedMenu").
std::shared_ptr<engine::AnimatorController> BackgroundController(bool pictures) {
  ControllerBuilder b("main_menu_background");
  b.Int("SelectedMenu");
  for (int i = 0; i < 3; ++i) {
    // The label serves as the name of both the clip and the state, so the labels in kEntries must
    // differ from each other.
    const std::string state = kEntries[i].label;
    if (pictures) {
      // The first background is named "Menu Background Story", without the "Mode" of the entry's
      // art name, hence the special case; the others use art as it stands, as in "Menu Background
      // Freeplay".
      b.Clip(state, std::string("Menu Background ") + (i == 0 ? "Story" : kEntries[i].art), false);
    } else {
      const Color c = kEntries[i].colour;
      // One key per channel holds a flat colour: for i = 1 that is 0.2, 0.72, 0.72. Alpha has no
      // track and keeps the image's own value.
      b.Clip(state, "", false, 0, 0.1f,
             {Track("color.r", {{0, c.r}}), Track("color.g", {{0, c.g}}), Track("color.b", {{0, c.b}})});
    }
    b.State(state, state);
    // Starting from "Any" lets the highlight jump between two entries directly, with one
    // transition per entry instead of one per pair.
    b.Transition({{"from", "Any"},
                  {"to", state},
                  {"conditions", {{{"param", "SelectedMenu"}, {"op", "equals"}, {"value", i}}}}});
  }
  return b.Build();
}

// A white flicker over everything when an entry is opened (trigger "Click").
std::shared_ptr<engine::AnimatorController> FlashController() {
  ControllerBuilder b("main_menu_flash");
  std::vector<std::pair<float, float>> keys;
  // Even steps are lit and odd ones dark: 0.35 at 0 s, 0 at 0.12 s, 0.35 at 0.24 s, up to 0 at
  // 0.84 s, which makes four flashes.
  for (int i = 0; i < 8; ++i) keys.push_back({i * 0.12f, i % 2 == 0 ? 0.35f : 0.f});
  // The closing key keeps the overlay clear up to the end of the 1.0 s clip, after which the exit
  // transition returns to Idle.
  keys.push_back({0.96f, 0.f});
  b.Trigger("Click")
      .Clip("Idle", "", false, 0, 0.1f, {Track("alpha", {{0, 0}})})
      .Clip("Click", "", false, 0, 1.0f, {Track("alpha", keys, true)})
      .State("Idle", "Idle")
      .State("Click", "Click")
      .Transition({{"from", "Any"}, {"to", "Click"}, {"conditions", {{{"param", "Click"}, {"op", "if"}}}}})
      .Transition({{"from", "Click"}, {"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1.0}});
  return b.Build();
}

// Builds the panel with an empty container and a row prefab; the ToolsList component is given
// both, along with the text for an empty list. It is returned switched off.
GameObject* BuildToolsList(engine::Transform* parent, MainMenu* mainMenu) {
  GameObject* root = FullNode(parent, "ToolsList");
  // A dim over the main menu that also keeps clicks off it.
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  engine::Image* panel = Panel(&root->transform(), "Panel", {640, 360}, {720, 520});
  engine::Transform* p = &panel->transform();
  Label(p, "Title", "TOOLS", 48, {360, 470}, {600, 70}, TextAnchor::MiddleCenter, palette::kGold);
  GameObject* entries = Node(p, "Entries", {360, 250}, {600, 330});
  auto* layout = entries->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 8;
  // Rows keep the height of 54 that the prefab gives them. With the spacing of 8, five rows take 5
  // * 54 + 4 * 8 = 302 of the container's 330 units, and a sixth would run past it.
  layout->childControlHeight = false;
  auto* list = root->AddComponent<ToolsList>();
  list->entries = entries;
  list->entry = engine::Prefab{"ToolEntry", [](GameObject& go) {
                                 engine::RectTransform::Of(go)->sizeDelta = {600, 54};
                                 auto* text = go.AddComponent<engine::Text>();
                                 text->fontSize = 34;
                                 text->bold = true;
                                 text->alignment = TextAnchor::MiddleCenter;
                               }};
  list->emptyText = Label(p, "Empty", "No tools in this build yet.", 30, {360, 260}, {600, 60},
                          TextAnchor::MiddleCenter, palette::kSoftText, false);
  Label(p, "Hint", "\xE2\x86\x91 \xE2\x86\x93 choose    Enter open    Esc close", 22, {360, 40}, {640, 36},
        TextAnchor::MiddleCenter, palette::kSoftText, false);
  // The captured pointer stays valid as long as the button can be clicked, since the list
  // component sits on the root above it.
  IconButton(p, "Close", "Button Back", "X", {690, 490}, 56, [list] { list->Close(); });
  (void)mainMenu;
  root->SetActive(false);
  return root;
}

}  // namespace

// Builds the menu and wires it in two directions: the MainMenu component receives the shared
// controller and sounds, and the controller receives the animators made here.
GameObject* BuildMainMenu(engine::Transform* canvas, Shared& shared) {
  GameObject* root = FullNode(canvas, "MainMenu");
  engine::Transform* t = &root->transform();
  auto* main = root->AddComponent<MainMenu>();
  main->menuMenager = shared.menu;
  main->scrollMenu = shared.scroll;
  main->selectMenu = shared.select;

  // The background pictures are used as a set: if one is missing, the backdrop gets an empty name
  // and the entries are told apart by colour.
  const bool backgrounds = menu_art::HasAnim("Menu Background Story") && menu_art::HasAnim("Menu Background Freeplay") &&
                           menu_art::HasAnim("Menu Background Options");
  engine::Image* bg = Backdrop(t, "Background", backgrounds ? "Menu Background Story" : "", {1, 1, 1, 1},
                               {0.55f, 0.55f, 0.6f, 1});
  // The content's background controller shows the highlighted entry and flashes on "Click";
  // without it a colour per entry and a white flicker over the menu do the same.
  auto content = backgrounds ? menu_art::ContentController("menu_background") : nullptr;
  if (content) {
    main->bgAnimator = Animate(&bg->gameObject(), content);
    // One animator plays both parts here, the entry's background and the flash, so both fields
    // point to it.
    shared.menu->background = main->bgAnimator;
  } else {
    // The two parts are split: this animator follows "SelectedMenu", while the one on the flash
    // image below answers "Click". The backgrounds can still be pictures here, when just the
    // content's controller is absent.
    main->bgAnimator = Animate(&bg->gameObject(), BackgroundController(backgrounds));
    GameObject* flash = FullNode(t, "Flash");
    auto* flashImage = flash->AddComponent<engine::Image>();
    flashImage->color = {1, 1, 1, 0};
    flashImage->raycastTarget = false;
    shared.menu->background = Animate(flash, FlashController());
  }

  engine::Animator* buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    const Entry& e = kEntries[i];
    // Decided per entry, so a plate can stand next to entries that have their pictures.
    const bool pictures = HasEntryArt(e.art);
    // The centres lie at 505, 340 and 175. A picture 149 high leaves a gap of 16 to the next one,
    // a plate 120 high a gap of 45.
    const Vector2 centre{640, 505.f - 165.f * i};
    GameObject* go = nullptr;
    if (pictures) {
      go = &Picture(t, e.label, std::string("Menu ") + e.art + " Idle", centre, {560, 149}, {0, 0, 0, 0})->gameObject();
    } else {
      menu_art::ReportMissing(std::string("the main menu's \"") + e.art + "\" pictures");
      engine::Image* plate = Panel(t, e.label, centre, {520, 120}, e.colour);
      Label(&plate->transform(), "Text", e.label, 56, {260, 60}, {520, 120}, TextAnchor::MiddleCenter);
      go = &plate->gameObject();
    }
    // The pointer has to hit this image for MainMenuEntry on the same object to hear of it. Both
    // branches above must therefore leave an Image on go.
    go->GetComponent<engine::Image>()->raycastTarget = true;
    auto* hook = go->AddComponent<MainMenuEntry>();
    hook->mainMenu = main;
    hook->entry = i;
    // A copy of its own for the lambda, which captures it by value and does not depend on the
    // loop's reference.
    const std::string art = e.art;
    buttons[i] = Animate(go, pictures ? Prefer(kButtonControllers[i], [art] { return EntryController(art, true); })
                                      : EntryController(art, false));
  }
  // MainMenu and the controller below share the same three animators, so a parameter set through
  // one is seen by the other.
  main->storyButton = buttons[0];
  main->freeplayButton = buttons[1];
  main->optionsButton = buttons[2];
  shared.menu->storyButton = buttons[0];
  shared.menu->freeplayButton = buttons[1];
  shared.menu->optionsButton = buttons[2];

  // The tools: a small button at the side, and T.
  if (menu_art::HasAnim("Menu Tools Idle")) {
    engine::Image* tools = Picture(t, "ToolsButton", "Menu Tools Idle", {1140, 64}, {240, 64}, {0, 0, 0, 0});
    Animate(&tools->gameObject(), menu_art::ContentController("menu_button_tools"));
    // A picture becomes a button by hand: it takes raycasts, gets a Button and serves as that
    // button's target graphic.
    tools->raycastTarget = true;
    auto* b = tools->gameObject().AddComponent<engine::Button>();
    b->targetGraphic = tools;
    b->onClick.Subscribe([main] { main->OpenToolsList(); });
  } else {
    TextButton(t, "ToolsButton", "TOOLS", {1150, 64}, {200, 56}, [main] { main->OpenToolsList(); });
  }
  Label(t, "ToolsKey", "T", 26, {1140, 112}, {240, 36}, TextAnchor::MiddleCenter, palette::kText, true, true);
  // The mod list: a button above the tools, and M.
  TextButton(t, "ModsButton", "MODS", {1150, 196}, {200, 56}, [main] { main->OpenModsList(); });
  Label(t, "ModsKey", "M", 26, {1150, 244}, {240, 36}, TextAnchor::MiddleCenter, palette::kText, true, true);

  Label(t, "Hint",
        "\xE2\x86\x91 \xE2\x86\x93 choose     Enter open     T tools     M mods",
        24, {500, 34}, {960, 40}, TextAnchor::MiddleLeft, palette::kText, true, true);

  // The lists are made last so that they and their dims are drawn over the entries and buttons.
  main->toolsList = BuildToolsList(t, main);
  main->modsList = BuildModsList(t);
  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
