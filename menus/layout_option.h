#pragma once
// LayoutOption: a layout panel of the options menu. It shows the name and a preview of the
// chosen layout; the arrow buttons (and the Left and Right keys while the panel shows) step
// round the layouts and store the choice in the panel's settings key at once. A stored index
// that names no layout of the panel (a layout list that shrank) reads as the first layout.
#include <string>
#include <vector>

#include "core/settings_keys.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class LayoutOption : public engine::Component {
 public:
  engine::Ref<engine::Text> showText;
  std::vector<engine::Ref<engine::GameObject>> controlObject;  // one preview per layout

  void leftBtn();
  void rightBtn();
  int chosen() const { return intControl; }

 protected:
  // Where the choice is stored, and the layouts' names in preview order.
  virtual const SettingKey& settingKey() const = 0;
  virtual const std::vector<std::string>& layoutNames() const = 0;
  // Called once the stored choice shows, for what a panel wires of its own.
  virtual void OnLayoutStart() {}
  // The layout in use when the panel opens: the stored one (or the key's default).
  virtual int StoredChoice() const;

  void Start() final;
  void Update() final;

 private:
  void Show(bool store);
  int intControl = 0;
};

}  // namespace Gloamreel
