#pragma once
// ModListItem: one row of the mod list, wired by the scene: the mod's icon, title and
// description, and four toggles saying what the mod holds (characters, songs, weeks, stages).
// The toggles are drawn read-only: they show, they switch nothing.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class ModListItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Toggle> hasCustomCharacter;
  engine::Ref<engine::Toggle> hasCustomSongs;
  engine::Ref<engine::Toggle> hasCustomWeeks;
  engine::Ref<engine::Toggle> hasCustomStages;
};

}  // namespace Gloamreel
