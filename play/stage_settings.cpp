/*
 * Publishes the running stage through the static instance when it starts, builds the
 * name-to-character map from two parallel lists, and picks a difficulty's chart list.
 */
#include "play/stage_settings.h"

#include "engine/platform/log.h"

#include "play/gf_bop.h"

namespace Gloamreel {

const std::vector<std::string>& StageSettings::ChartsOf(int difficulty) const {
  switch (difficulty) {
    case 0: return easy;
    case 1: return normal;
    // Every value other than 0 and 1 ends here, negative ones included.
    default: return hard;
  }
}

void StageSettings::Start() {
  instance = this;
  if (gf) gfAnimation = gf->GetComponent<GfBop>();
  charactersDictionary.clear();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // With three characters and two names, the first two are mapped, then one error is logged and
    // the loop ends.
    if (i >= characterNames.size()) {
      engine::Log::Error("Stage \"" + name() + "\" has " + std::to_string(characters.size()) +
                         " characters but only " + std::to_string(characterNames.size()) + " names");
      break;
    }
    if (!charactersDictionary.emplace(characterNames[i], characters[i]).second)
      engine::Log::Error("Stage \"" + name() + "\" names two characters \"" + characterNames[i] +
                         "\"; the first is used");
  }
}

}  // namespace Gloamreel
