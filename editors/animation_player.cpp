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
  return shown_[std::size_t(v)].lock();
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
  const std::shared_ptr<VantryCharacter> before = Chosen();
  shown_.clear();
  std::vector<std::string> names;
  int keep = -1;
  for (const auto& c : GlobalDataSfutt::customCharacters) {
    if (c && c == before) keep = int(shown_.size());
    shown_.push_back(c);
    names.push_back(c ? c->characterName : std::string("(none)"));
  }
  d->ClearOptions();
  d->AddOptions(names);
  d->SetValueWithoutNotify(keep >= 0 ? keep : 0);
  d->RefreshShownValue();
  if (Chosen() != before) Changed();
}

void AnimationPlayer::Choose(int index) {
  const auto& list = GlobalDataSfutt::customCharacters;
  if (index < 0 || index >= int(list.size())) return;
  UpdateCharacterList();
  if (engine::Dropdown* d = charList.Get()) {
    d->SetValueWithoutNotify(index);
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
