/*
 * Shows the build's tool scenes as text rows and loads the one chosen. Enabling the object takes
 * the menu keys and rebuilds the rows; disabling it gives the keys back, so closing is only a
 * matter of deactivating the object. Keys and pointer share one path: Choose moves the selection
 * and recolours the rows, then OpenSelected loads the scene by its build index.
 */
#include "menus/tools_list.h"

#include "core/scene_indexes.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/pointer_event.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

namespace {
constexpr engine::Color kChosen{1.f, 0.82f, 0.25f, 1.f};
constexpr engine::Color kOther{1.f, 1.f, 1.f, 0.75f};
}  // namespace

std::vector<ToolsList::Tool> ToolsList::FindTools() {
  std::vector<Tool> out;
  for (int i = kFirstToolScene; i <= kLastToolScene; ++i) {
    if (!engine::SceneManager::Exists(i)) continue;
    // The build index is stored with the label because a gap in the range makes list positions and
    // build indexes differ.
    out.push_back({LabelOf(engine::SceneManager::NameOf(i)), i});
  }
  return out;
}

std::string ToolsList::LabelOf(const std::string& name) {
  std::string out;
  bool newWord = true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '_' || c == '-' || c == ' ') {
      // Leading separators add nothing and a run of them adds one space: "__a--b" becomes "A B".
      if (!out.empty() && out.back() != ' ') out += ' ';
      newWord = true;
      continue;
    }
    const bool upper = c >= 'A' && c <= 'Z';
    const bool prevLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
    // A capital starts a word only after a lowercase letter, so a run of capitals stays together:
    // "UIDemo" is left as it is.
    if (upper && prevLower && !out.empty() && out.back() != ' ') out += ' ';
    if (newWord && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    out += c;
    newWord = false;
  }
  return out;
}

void ToolsList::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
  Build();
}

void ToolsList::OnDisable() { MenuMenager::ReleaseKeys(this); }

void ToolsList::Build() {
  for (auto& label : labels_)
    if (label) engine::Destroy(&label->gameObject());
  labels_.clear();
  tools_ = FindTools();
  selected_ = 0;
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(entry, entries ? &entries->transform() : nullptr);
    if (!go) continue;
    auto* text = go->GetComponent<engine::Text>();
    if (text) text->text = tools_[i].label;
    auto* hook = go->AddComponent<ToolsListEntry>();
    hook->list = this;
    hook->index = int(i);
    // A row without a Text still takes its place here as a null, which Highlight passes over, so
    // the labels after it keep their index.
    labels_.push_back(text);
  }
  if (emptyText) emptyText->gameObject().SetActive(tools_.empty());
  Highlight();
}

void ToolsList::Highlight() {
  for (std::size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i]) labels_[i]->color = int(i) == selected_ ? kChosen : kOther;
}

void ToolsList::Choose(int index) {
  if (tools_.empty()) return;
  // Wraps at both ends. With 5 tools, -1 gives (-1 + 5) % 5 = 4 and 5 gives 0; the size is added
  // because % keeps the sign of a negative index.
  selected_ = (index % int(tools_.size()) + int(tools_.size())) % int(tools_.size());
  Highlight();
}

void ToolsList::OpenSelected() {
  if (selected_ < 0 || selected_ >= int(tools_.size())) return;
  engine::SceneManager::LoadScene(tools_[selected_].buildIndex);
}

void ToolsList::Close() { gameObject().SetActive(false); }

void ToolsList::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (engine::Time::frameCount() == openedFrame_) return;
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::T)) {
    Close();
    return;
  }
  if (Input::GetKeyDown(KeyCode::DownArrow)) Choose(selected_ + 1);
  if (Input::GetKeyDown(KeyCode::UpArrow)) Choose(selected_ - 1);
  if (Input::GetKeyDown(KeyCode::Return)) OpenSelected();
}

void ToolsListEntry::OnPointerEnter(engine::PointerEventData&) {
  if (list) list->Choose(index);
}

void ToolsListEntry::OnPointerClick(engine::PointerEventData&) {
  if (!list) return;
  // OpenSelected reads selected_, and the arrow keys may have moved it since the pointer entered
  // this row, so the row is chosen again first.
  list->Choose(index);
  list->OpenSelected();
}

}  // namespace Gloamreel
