/*
 * Keeps a dropdown in step with the game's custom characters and plays animations of the chosen
 * one on the editor's selected object. UpdateCharacterList fills the options and shown_ side by
 * side, so a dropdown value is a position in shown_ and not in customCharacters. Chosen and
 * ChosenIndex turn that value back into a character, and Changed passes news of the choice to the
 * pivot editor.
 */
#include "editors/animation_player.h"

#include "core/global_data_sfutt.h"
#include "core/vantry_character.h"
#include "editors/level_editor_manager.h"
#include "editors/piviot_editor.h"
#include "editors/selectable_object.h"

namespace Gloamreel {

void AnimationPlayer::Start() {
  if (engine::Dropdown* d = charList.Get()) d->onValueChanged.Subscribe(*this, [this](int) { Changed(); });
  UpdateCharacterList();
}

void AnimationPlayer::Changed() {
  if (PiviotEditor* p = PiviotEditor::instance.Get()) p->CharacterChanged();
}

std::shared_ptr<VantryCharacter> AnimationPlayer::Chosen() const {
  const engine::Dropdown* d = charList.Get();
  if (!d || d->options.empty()) return nullptr;
  const int v = d->value();
  if (v < 0 || v >= int(shown_.size())) return nullptr;
  // The lock gives null once the character is destroyed; one that is still held elsewhere but has
  // left customCharacters is caught by the search below.
  std::shared_ptr<VantryCharacter> c = shown_[std::size_t(v)].lock();
  // Only a character the game still has.
  for (const auto& known : GlobalDataSfutt::customCharacters)
    if (c && known == c) return c;
  return nullptr;
}

int AnimationPlayer::ChosenIndex() const {
  const std::shared_ptr<VantryCharacter> c = Chosen();
  if (!c) return -1;
  const auto& list = GlobalDataSfutt::customCharacters;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == c) return int(i);
  return -1;
}

void AnimationPlayer::UpdateCharacterList() {
  engine::Dropdown* d = charList.Get();
  if (!d) return;
  // What the list showed as chosen, whether or not the game still has it.
  std::shared_ptr<VantryCharacter> before;
  if (d->value() >= 0 && d->value() < int(shown_.size())) before = shown_[std::size_t(d->value())].lock();
  const bool hadChoice = before != nullptr;
  shown_.clear();
  std::vector<std::string> names;
  int keep = -1;
  // Here 0 only marks the character as found; the second loop stores its real position.
  for (const auto& c : GlobalDataSfutt::customCharacters)
    if (c && c == before) keep = 0;
  // The character chosen before is gone: nothing is chosen until the modder chooses again
  // (never another character in its place).
  if (hadChoice && keep < 0) {
    shown_.emplace_back();
    names.push_back("(choose a character)");
  }
  for (const auto& c : GlobalDataSfutt::customCharacters) {
    if (c && c == before) keep = int(shown_.size());
    shown_.push_back(c);
    names.push_back(c ? c->characterName : std::string("(none)"));
  }
  d->ClearOptions();
  d->AddOptions(names);
  // The value is set without notice so that a refill does not reach Changed through the
  // subscription; the test below calls it when the choice was lost or nothing was chosen before.
  d->SetValueWithoutNotify(keep >= 0 ? keep : 0);
  d->RefreshShownValue();
  if (Chosen() != before || keep < 0) Changed();
}

void AnimationPlayer::Choose(int index) {
  const auto& list = GlobalDataSfutt::customCharacters;
  if (index < 0 || index >= int(list.size())) return;
  const std::shared_ptr<VantryCharacter> wanted = list[std::size_t(index)];
  UpdateCharacterList();
  engine::Dropdown* d = charList.Get();
  if (!d) return;
  // The match is by character, not by index: when the refill puts the blank entry first, the
  // character at index 0 is option 1.
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (shown_[i].lock() == wanted) {
      d->SetValueWithoutNotify(int(i));
      d->RefreshShownValue();
    }
  Changed();
}

void AnimationPlayer::PlayAnimation(const std::string& animName) {
  const LevelEditorManager* m = LevelEditorManager::Instance.Get();
  SelectableObject* o = m ? m->selectedSelectableObject.Get() : nullptr;
  const int chosen = ChosenIndex();
  if (!o || chosen < 0) return;
  o->PlayNew(animName, chosen);
}

}  // namespace Gloamreel
