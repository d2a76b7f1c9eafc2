#pragma once
// AnimationPlayer: the character editor's list of the custom characters of the running game
// (those of the loaded mods and those registered in the editor, in list order) and its preview
// buttons. The list remembers which character each entry shows, so the choice follows its
// character when the list is refilled (a character registered or a mod rescanned meanwhile),
// and a choice whose character is gone becomes no choice.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/dropdown.h"

namespace Gloamreel {

class VantryCharacter;

class AnimationPlayer : public engine::Component {
 public:
  engine::Ref<engine::Dropdown> charList;

  // Refills charList with the names of every custom character, in list order, keeping the
  // chosen character chosen where it still is.
  void UpdateCharacterList();
  // Plays animation `animName` of the chosen character on the selection, once.
  void PlayAnimation(const std::string& animName);

  // The chosen character's place in GlobalDataSfutt::customCharacters, or -1 (none chosen, or
  // the list no longer holds it: refresh with UpdateCharacterList).
  int ChosenIndex() const;
  std::shared_ptr<VantryCharacter> Chosen() const;
  // Chooses the character at `index` of GlobalDataSfutt::customCharacters (refilling the list).
  void Choose(int index);

 protected:
  void Start() override;

 private:
  void Changed();
  std::vector<std::weak_ptr<VantryCharacter>> shown_;  // what each option of charList shows
};

}  // namespace Gloamreel
