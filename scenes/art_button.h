#pragma once
// Buttons of the play and game-over screens: the engine's plain button, wearing the content
// build's picture of it when there is one (its own label is then hidden, the picture carries
// the word or the symbol).
#include <string>

#include "engine/base/math.h"
#include "engine/ui/button.h"

namespace Gloamreel {

// A button under `parent` with `label`, dressed in the content animation `picture` if the
// content has it. Sized and placed by the caller.
engine::Button* ArtButton(engine::Transform* parent, const std::string& name, const std::string& label,
                          const std::string& picture, engine::Vector2 size);

}  // namespace Gloamreel
