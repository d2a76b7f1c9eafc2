#pragma once
// ModsList: the mod list, one row per loaded mod (GlobalDataSfutt::mods) with its icon, title,
// description and what it holds. Rows are 300 layout units tall and 10 apart; the rows'
// container (`viewport`) is sized to fit them: 310 x rows - 1 (929 for three), 0 without rows.
//
// Beyond showing the mods: Rescan reads every mods root again, rebuilds GlobalDataSfutt::mods,
// the mods' songs and weeks in the catalogue and the mods' part of the custom characters
// (characters the character editor registered stay), and rebuilds the list; freeplay and story
// mode show the new mods the next time they open.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mods/mod_list_item.h"

namespace Gloamreel {

class ModsList : public engine::Component {
 public:
  static constexpr float kRowHeight = 300;
  static constexpr float kRowGap = 10;

  engine::Prefab thingPrefab;                   // the row template, carrying a ModListItem
  engine::Ref<engine::RectTransform> viewport;  // the rows' container
  std::vector<engine::Ref<ModListItem>> things;
  // Beyond the list itself (optional): the scroll view showing `viewport`, and a line saying
  // what the last scan found.
  engine::Ref<engine::ScrollView> scrollView;
  engine::Ref<engine::Text> status;

  // Destroys the rows and makes one per loaded mod, in order.
  void UpdateModList();
  // Scans the mods roots again and rebuilds the list.
  void Rescan();
  // "2 mods" / "1 mod, 1 folder could not be read: see the log" (what `status` shows).
  const std::string& statusText() const { return statusText_; }

 protected:
  void Start() override;

 private:
  std::string statusText_;
};

}  // namespace Gloamreel
