#pragma once
// ModsPanel: the panel of the main menu that shows the mod list (M on the main menu opens it).
// While it is open it takes the keys: Up and Down scroll the rows, R scans the mods roots
// again, Escape or M closes it.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "mods/mods_list.h"

namespace Gloamreel {

class ModsPanel : public engine::Component {
 public:
  engine::Ref<ModsList> list;

  void Rescan();
  void Close();
  // Scrolls by whole rows (negative: up).
  void ScrollRows(int rows);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::int64_t openedFrame_ = -1;  // the key that opened the panel is not read again
};

}  // namespace Gloamreel
