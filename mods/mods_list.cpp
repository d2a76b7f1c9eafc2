/*
 * Builds the visible list from GlobalDataSfutt::mods: the old rows go, each mod gets a row that is
 * placed and filled, and then the container, the scroll view and the status line follow from the
 * rows made. Building the list never scans; Rescan has ModScan replace the mods first and then
 * takes the same path as Start. `things` holds the live rows and also serves as the counter that
 * places the next one.
 */
#include "mods/mods_list.h"

#include "core/global_data_sfutt.h"
#include "engine/platform/log.h"
#include "mods/mod_scan.h"

namespace Gloamreel {
namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The toggles only indicate what a mod holds: they cannot be clicked, and setting them notifies
// nobody.
void Show(const engine::Ref<engine::Toggle>& toggle, bool on) {
  if (engine::Toggle* t = toggle.Get()) {
    t->SetInteractable(false);
    t->SetIsOnWithoutNotify(on);
  }
}

}  // namespace

void ModsList::Start() { UpdateModList(); }

void ModsList::UpdateModList() {
  for (auto& row : things)
    if (ModListItem* item = row.Get()) engine::Destroy(&item->gameObject());
  things.clear();

  engine::Transform* parent = viewport ? &viewport->transform() : nullptr;
  for (const Mod& mod : GlobalDataSfutt::mods) {
    engine::GameObject* go = engine::Instantiate(thingPrefab, parent);
    // A row that could not be made is not counted, so the next mod takes its place without a gap.
    if (!go) continue;
    ModListItem* item = go->GetComponent<ModListItem>();
    if (!item) item = go->AddComponent<ModListItem>();
    // Rows hang from the container's top, 310 apart.
    if (auto* rt = engine::RectTransform::Of(*go)) {
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {0, kRowHeight};
      // things.size() is still the number of rows before this one, as the push comes last: the
      // third row sits at -2 x 310 = -620.
      rt->SetAnchoredPosition({0, -float(things.size()) * (kRowHeight + kRowGap)});
    }
    if (engine::Text* t = item->title.Get()) t->text = mod.data.title.value_or(mod.FolderName());
    if (engine::Text* t = item->description.Get()) t->text = mod.data.description.value_or("");
    if (engine::Image* i = item->icon.Get()) {
      i->sprite = mod.modIcon;
      i->gameObject().SetActive(mod.modIcon != nullptr);
    }
    Show(item->hasCustomCharacter, !mod.characters.empty());
    Show(item->hasCustomSongs, !mod.songNames.empty());
    Show(item->hasCustomWeeks, !mod.weeks.empty());
    Show(item->hasCustomStages, !mod.stages.empty());
    things.push_back(item);
  }

  // 310 units a row, less one; nothing at all for no rows (not -1).
  const float height = things.empty() ? 0.f : float(things.size()) * (kRowHeight + kRowGap) - 1.f;
  if (engine::RectTransform* v = viewport.Get()) v->sizeDelta.y = height;
  if (engine::ScrollView* view = scrollView.Get()) view->SetContentHeight(height);

  statusText_ = things.empty() ? "No mods loaded" : Plural(things.size(), "mod", "mods");
  if (const int failed = ModScan::unreadable())
    statusText_ += ", " + Plural(std::size_t(failed), "folder", "folders") + " could not be read (see the log)";
  if (engine::Text* s = status.Get()) s->text = statusText_;
}

void ModsList::Rescan() {
  ModScan::ScanAndInstall();
  UpdateModList();
  engine::Log::Info("The mod list was rescanned: " + statusText_);
}

}  // namespace Gloamreel
