#pragma once
// QuitPrompt: the title screen's question "Quit Gloamreel?", asked once when Escape is pressed
// there. Return or Y (or the Yes button) quits the game; Escape or N (or No) closes the
// question and the title goes on. While it is open it takes the keys.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class QuitPrompt : public engine::Component {
 public:
  // Shows the question (its object is switched on).
  void Ask();
  void Yes();
  void No();
  bool asking() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::int64_t openedFrame_ = -1;  // the Escape that asked is not read again
};

}  // namespace Gloamreel
