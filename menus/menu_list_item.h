#pragma once
// MenuListItem: an entry of a menu list (the options captions carry one), numbered by ID.
// SetValue is part of the list-entry interface and has no effect on this kind of entry.
#include "engine/scene/component.h"

namespace Gloamreel {

class MenuListItem : public engine::Component {
 public:
  int ID = 0;
  void SetValue(bool) {}
};

}  // namespace Gloamreel
