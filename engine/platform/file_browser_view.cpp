// The file browser's objects: a dimmed screen, the panel with its title, the tool bar (up, home,
// data folder, new folder, path), the list, the status line, the name field or filter and the
// two buttons, and the question panel over it all.
#include <cmath>

#include "engine/platform/file_browser_panel.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace engine {
namespace {

// Over the game's own UI and under the dropdown lists (which open at 30000).
constexpr int kBrowserOrder = 20000;
// The positions below are in these panel units, measured from the top-left corner, with a margin
// of 24 at the sides.
constexpr float kPanelW = 1060, kPanelH = 640;
constexpr Color kPanelColor{0.1f, 0.1f, 0.14f, 0.98f};
constexpr Color kFolderColor{0.95f, 0.74f, 0.32f, 1};
constexpr Color kFileColor{0.78f, 0.8f, 0.86f, 1};

// One row of the list: a click selects it, a double-click enters or picks it.
class FileBrowserRow : public Selectable {
 public:
  // Held as a Ref and tested on each click, so a click that arrives after the panel is gone does
  // nothing.
  Ref<FileBrowserPanel> panel;
  // The place in the pool, fixed for the object's life. It is not the row's index in the list,
  // which ClickRow works out from the scroll offset.
  int slot = 0;

 protected:
  void OnPointerClick(PointerEventData& e) override {
    if (!e.IsLeft()) return;
    if (FileBrowserPanel* p = panel.Get()) p->ClickRow(slot, e.clickCount);
  }
};

// Pinned to the panel's top-left corner: x from the left edge, y down from the top edge.
void TopLeft(GameObject* go, float x, float y, float w, float h) {
  // Anchor and pivot are both the top-left corner, and y is negated because it grows upwards: 24,
  // 66 becomes the position (24, -66).
  RectTransform::Of(*go)->Set({0, 1}, {0, 1}, {x, -y}, {w, h}, {0, 1});
}

// Labels are no raycast targets, so a click on the text reaches the row or button underneath.
Text* AddLabel(Transform* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
               Color color = Color::White()) {
  GameObject* go = GameObject::Create(name, parent);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->horizontalOverflow = HorizontalWrapMode::Wrap;
  t->raycastTarget = false;
  return t;
}

Button* SmallButton(Transform* parent, const std::string& name, const std::string& label, float x, float y, float w,
                    float h = 40) {
  Button* b = UIFactory::CreateButton(parent, name, label, {w, h});
  TopLeft(&b->gameObject(), x, y, w, h);
  // The label is found by its child name "Text"; AskQuestion relies on the same name to relabel
  // the yes button.
  if (Transform* t = b->transform().Find("Text"))
    if (auto* text = t->gameObject().GetComponent<Text>()) text->fontSize = 19;
  return b;
}

// Builds one reusable row with nothing in it yet. ShowRows finds the children by the names "Name",
// "Detail", "Folder Icon" and "File Icon", so renaming one here leaves it without updates and
// without an error.
GameObject* MakeRow(Transform* content, FileBrowserPanel* panel, int slot) {
  GameObject* row = GameObject::Create("Row " + std::to_string(slot), content);
  // Stretched across the content, less 18 units at the right. The y of 0 is only a start: ShowRows
  // moves the row to its index.
  RectTransform::Of(*row)->Set({0, 1}, {1, 1}, {0, 0}, {-18, FileBrowserPanel::kRowHeight}, {0, 1});
  RectTransform::Of(*row)->anchorMax = {1, 1};
  auto* bg = row->AddComponent<Image>();
  bg->color = Color::Clear();
  auto* r = row->AddComponent<FileBrowserRow>();
  r->panel = panel;
  r->slot = slot;
  // ShowRows colours the background for selection and stripes; a Selectable transition would
  // compete for the same image.
  r->transition = Selectable::Transition::None;
  // A folder: a body and a tab; a file: a page.
  GameObject* folder = GameObject::Create("Folder Icon", &row->transform());
  RectTransform::Of(*folder)->Set({0, 0.5f}, {0, 0.5f}, {14, -2}, {22, 15}, {0, 0.5f});
  folder->AddComponent<Image>()->color = kFolderColor;
  // A child of the folder icon, so it is shown and hidden along with it.
  GameObject* tab = GameObject::Create("Tab", &folder->transform());
  RectTransform::Of(*tab)->Set({0, 1}, {0, 1}, {0, 0}, {10, 4}, {0, 0});
  tab->AddComponent<Image>()->color = kFolderColor;
  GameObject* file = GameObject::Create("File Icon", &row->transform());
  RectTransform::Of(*file)->Set({0, 0.5f}, {0, 0.5f}, {17, 0}, {16, 20}, {0, 0.5f});
  file->AddComponent<Image>()->color = kFileColor;
  // Clicks on the icons must land on the row, which carries the click handler.
  for (Image* img : {folder->GetComponent<Image>(), tab->GetComponent<Image>(), file->GetComponent<Image>()})
    img->raycastTarget = false;
  Text* name = AddLabel(&row->transform(), "Name", "", 20, TextAnchor::MiddleLeft);
  // A long name runs on in one line and is cut by the mask instead of wrapping into the next row.
  // The 48 on the left clears the icons, which end at 36; the 170 on the right clears the detail
  // text, 150 wide plus its 14 margin.
  name->horizontalOverflow = HorizontalWrapMode::Overflow;
  RectTransform::Of(name->gameObject())->Stretch(48, 0, 170, 0);
  name->gameObject().AddComponent<RectMask2D>();
  Text* detail = AddLabel(&row->transform(), "Detail", "", 17, TextAnchor::MiddleRight, Color{0.7f, 0.72f, 0.78f, 1});
  RectTransform::Of(detail->gameObject())->Set({1, 0}, {1, 1}, {-14, 0}, {150, 0}, {1, 0.5f});
  return row;
}

}  // namespace

// Builds from back to front, since later siblings are drawn over earlier ones: the shade, the
// panel with its controls, and the question last. Widgets that a mode does not need stay unset in
// `ui`, so the panel tests each Ref before using it.
FileBrowserPanel* BuildFileBrowserPanel(const FileBrowserRequest& request) {
  Canvas* canvas = UIFactory::CreateCanvas("File Browser", kBrowserOrder);
  GameObject* root = &canvas->gameObject();
  // The dimmed game behind takes every click, so nothing under the browser is pressed.
  GameObject* shade = GameObject::Create("Shade", &root->transform());
  RectTransform::Of(*shade)->Stretch();
  shade->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};
  shade->AddComponent<Button>()->transition = Selectable::Transition::None;

  Image* panelImage = UIFactory::CreatePanel(&root->transform(), "Panel", {kPanelW, kPanelH}, kPanelColor);
  GameObject* panelGo = &panelImage->gameObject();
  auto* panel = panelGo->AddComponent<FileBrowserPanel>();
  // Start reads both request and ui, so this copy and the widgets below must be complete before it
  // runs.
  panel->request = request;
  Transform* p = &panelGo->transform();
  FileBrowserWidgets& ui = panel->ui;

  ui.title = AddLabel(p, "Title", request.title, 28, TextAnchor::MiddleLeft);
  ui.title->bold = true;
  TopLeft(&ui.title->gameObject(), 24, 14, kPanelW - 48, 40);

  // The tool bar.
  const Ref<FileBrowserPanel> self(panel);
  // Turns a panel method without arguments into a click handler. The Ref is looked up at the
  // click, so a handler that outlives the panel does nothing.
  auto on = [self](void (FileBrowserPanel::*op)()) {
    return [self, op] {
      if (FileBrowserPanel* b = self.Get()) (b->*op)();
    };
  };
  SmallButton(p, "Up Button", "Up", 24, 66, 70)->onClick.Subscribe(on(&FileBrowserPanel::GoUp));
  SmallButton(p, "Home Button", "Home", 102, 66, 90)->onClick.Subscribe(on(&FileBrowserPanel::GoHome));
  SmallButton(p, "Data Button", "Game data", 200, 66, 130)->onClick.Subscribe(on(&FileBrowserPanel::GoToDataFolder));
  SmallButton(p, "New Folder Button", "New folder", 338, 66, 130)->onClick.Subscribe(on(&FileBrowserPanel::BeginNewFolder));
  // Starts at 476 and is 560 wide, so it ends at 1036, 24 short of the panel's right edge.
  ui.pathField = UIFactory::CreateInputField(p, "Path", "Folder", {kPanelW - 500, 40});
  TopLeft(&ui.pathField->gameObject(), 476, 66, kPanelW - 500, 40);

  // The list.
  const float listTop = 120, listH = kPanelH - listTop - 128;
  // The height is 640 - 120 - 128 = 392. The 128 below holds the status line and the bottom row of
  // controls.
  ui.list = UIFactory::CreateScrollView(p, "List", {kPanelW - 48, listH}, Color{0.06f, 0.06f, 0.09f, 1});
  TopLeft(&ui.list->gameObject(), 24, listTop, kPanelW - 48, listH);
  ui.list->scrollSensitivity = FileBrowserPanel::kRowHeight * 3;
  Transform* content = &ui.list->content->transform();
  // 392 / 34 is about 11.5, so 12 rows fill the list, and one more covers the case where the top
  // and bottom rows are both cut. At offset 20, rows 0 to 12 are in sight, which is 13. With a
  // smaller pool a gap would show at the bottom while scrolling.
  const int pool = int(std::ceil(listH / FileBrowserPanel::kRowHeight)) + 1;
  for (int i = 0; i < pool; ++i) ui.rowPool.push_back(MakeRow(content, panel, i));
  // Attached to the list and not to its content, so it stays centred and does not scroll. Relist
  // switches it on when there is something to say.
  ui.listMessage = AddLabel(&ui.list->transform(), "List Message", "", 22, TextAnchor::MiddleCenter,
                            Color{0.75f, 0.75f, 0.8f, 1});
  RectTransform::Of(ui.listMessage->gameObject())->Stretch(40, 0, 40, 0);
  ui.listMessage->gameObject().SetActive(false);

  ui.status = AddLabel(p, "Status", "", 18, TextAnchor::MiddleLeft);
  TopLeft(&ui.status->gameObject(), 24, listTop + listH + 6, kPanelW - 48, 30);

  // The bottom row: the name (saving) or the filter (opening), then Cancel and the button.
  const float rowY = kPanelH - 72;
  if (request.mode == FileBrowserMode::SaveFile) {
    Text* label = AddLabel(p, "Name Label", "Name:", 20, TextAnchor::MiddleLeft);
    TopLeft(&label->gameObject(), 24, rowY, 70, 48);
    ui.nameField = UIFactory::CreateInputField(p, "File Name", "File name", {360, 48});
    TopLeft(&ui.nameField->gameObject(), 94, rowY, 360, 48);
  }
  if (request.mode != FileBrowserMode::PickFolder) {
    // Saving, the filter sits between the name and Cancel, with a gap on either side.
    const bool saving = request.mode == FileBrowserMode::SaveFile;
    // When saving, the filter runs from 466 to 696, between the name field ending at 454 and
    // Cancel starting at 708: a gap of 12 on each side. When opening there is no name field, so it
    // starts at the margin.
    const float x = saving ? 466 : 24, width = saving ? 230 : 420;
    ui.filter = UIFactory::CreateDropdown(p, "Filter", {}, {width, 48});
    TopLeft(&ui.filter->gameObject(), x, rowY, width, 48);
    // A long filter name is shown whole, smaller.
    ui.filter->minCaptionFontSize = 14;
  }
  SmallButton(p, "Cancel Button", "Cancel", kPanelW - 352, rowY, 150, 48)->onClick.Subscribe(on(&FileBrowserPanel::Cancel));
  ui.confirm = SmallButton(p, "Confirm Button", request.buttonText, kPanelW - 194, rowY, 170, 48);
  ui.confirm->onClick.Subscribe(on(&FileBrowserPanel::Confirm));
  if (auto* img = ui.confirm->gameObject().GetComponent<Image>()) img->color = UIStyle::kAccent;

  // The question panel: over the rest, which it shades.
  GameObject* prompt = GameObject::Create("Question", p);
  RectTransform::Of(*prompt)->Stretch();
  prompt->AddComponent<Image>()->color = Color{0, 0, 0, 0.55f};
  // A button without a handler: it takes the clicks meant for the controls underneath, so the tool
  // bar and the list cannot be used while a question is open.
  prompt->AddComponent<Button>()->transition = Selectable::Transition::None;
  Image* box = UIFactory::CreatePanel(&prompt->transform(), "Box", {640, 200}, Color{0.16f, 0.16f, 0.22f, 1});
  Transform* b = &box->transform();
  ui.promptText = AddLabel(b, "Message", "", 21, TextAnchor::UpperLeft);
  TopLeft(&ui.promptText->gameObject(), 24, 18, 592, 56);
  // The hint shows the name that CreateFolder uses when the answer is left empty.
  ui.promptField = UIFactory::CreateInputField(b, "Answer", FileBrowserPanel::kNewFolderName, {592, 46});
  TopLeft(&ui.promptField->gameObject(), 24, 78, 592, 46);
  // Serves both questions: it closes the question only, and the browser stays open with the folder
  // and typed name as they were.
  SmallButton(b, "No Button", "Cancel", 300, 140, 150, 44)->onClick.Subscribe(on(&FileBrowserPanel::CloseQuestion));
  // The label is only a start; AskQuestion sets it each time to suit the question.
  ui.promptYes = SmallButton(b, "Yes Button", "Make folder", 466, 140, 150, 44);
  if (auto* img = ui.promptYes->gameObject().GetComponent<Image>()) img->color = UIStyle::kAccent;
  // One button answers both questions, so the choice is made at the click from the question then
  // open. The text is passed as typed, since CreateFolder trims it and fills in the default name.
  ui.promptYes->onClick.Subscribe([self] {
    FileBrowserPanel* b = self.Get();
    if (!b) return;
    if (b->askingReplace()) b->AnswerReplace(true);
    else if (InputField* f = b->ui.promptField.Get()) b->CreateFolder(f->text());
  });
  // Still active at this point; the panel's Start hides it through CloseQuestion.
  ui.prompt = prompt;
  return panel;
}

}  // namespace engine
