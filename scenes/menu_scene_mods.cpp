// The mod list's panel over the main menu: a row per loaded mod with its icon, title,
// description and the four read-only toggles saying what it holds, a scroll view for many
// mods, the scan's outcome, and the rescan and close buttons.
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "menus/mods_panel.h"
#include "mods/mods_list.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"

namespace Gloamreel::menu_scene {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {

constexpr float kRowWidth = 1010;  // the list's width less its scrollbar

// One row: 300 units tall, the icon on the left, the words and the four toggles beside it.
void BuildRow(GameObject& row) {
  auto* item = row.AddComponent<ModListItem>();
  engine::RectTransform::Of(row)->sizeDelta = {0, ModsList::kRowHeight};
  engine::Transform* t = &row.transform();
  Panel(t, "Back", {kRowWidth / 2, 150}, {kRowWidth, 300}, {1, 1, 1, 0.06f});
  GameObject* iconBox = Node(t, "IconBox", {150, 150}, {250, 250});
  iconBox->AddComponent<engine::Image>()->color = {0, 0, 0, 0.35f};
  auto* icon = Node(&iconBox->transform(), "Icon", {125, 125}, {234, 234})->AddComponent<engine::Image>();
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  item->icon = icon;
  item->title = Label(t, "Title", "", 40, {655, 252}, {670, 56}, TextAnchor::MiddleLeft, palette::kGold);
  item->description =
      Label(t, "Description", "", 24, {655, 150}, {670, 130}, TextAnchor::UpperLeft, palette::kSoftText, false);
  const char* labels[4] = {"Characters", "Songs", "Weeks", "Stages"};
  engine::Ref<engine::Toggle>* slots[4] = {&item->hasCustomCharacter, &item->hasCustomSongs, &item->hasCustomWeeks,
                                           &item->hasCustomStages};
  for (int i = 0; i < 4; ++i) {
    engine::Toggle* toggle = MenuToggle(t, labels[i], labels[i], {382.f + 177.f * float(i), 42}, {172, 34});
    toggle->SetInteractable(false);
    *slots[i] = toggle;
  }
}

}  // namespace

GameObject* BuildModsList(engine::Transform* parent) {
  GameObject* root = FullNode(parent, "ModsList");
  // A dim over the main menu that also keeps clicks off it.
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
  engine::Image* panel = Panel(&root->transform(), "Panel", {640, 360}, {1100, 680});
  engine::Transform* p = &panel->transform();
  Label(p, "Title", "MODS", 48, {550, 636}, {600, 64}, TextAnchor::MiddleCenter, palette::kGold);

  auto* list = root->AddComponent<ModsList>();
  list->status = Label(p, "Status", "", 24, {550, 590}, {1000, 34}, TextAnchor::MiddleCenter, palette::kSoftText, false);
  engine::ScrollView* view = engine::UIFactory::CreateScrollView(p, "Rows", {1040, 480}, {0, 0, 0, 0.25f});
  engine::RectTransform::Of(view->gameObject())->Set({0, 0}, {0, 0}, {550, 320}, {1040, 480});
  view->scrollSensitivity = 60;
  list->scrollView = view;
  list->viewport = view->content;
  list->thingPrefab = engine::Prefab{"ModRow", [](GameObject& go) { BuildRow(go); }};

  auto* panelScript = root->AddComponent<ModsPanel>();
  panelScript->list = list;
  TextButton(p, "Rescan", "RESCAN (R)", {170, 44}, {260, 54}, [panelScript] { panelScript->Rescan(); }, 26);
  Label(p, "Hint", "\xE2\x86\x91 \xE2\x86\x93 scroll    R rescan the mod folders    Esc close", 22, {680, 44},
        {700, 36}, TextAnchor::MiddleCenter, palette::kSoftText, false);
  IconButton(p, "Close", "Button Back", "X", {1066, 646}, 56, [panelScript] { panelScript->Close(); });
  root->SetActive(false);
  return root;
}

}  // namespace Gloamreel::menu_scene
