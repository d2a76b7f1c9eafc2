#pragma once
// PlaySong: a button that starts a song by the name its text widget shows, keeping the mode,
// difficulty and song folder as they are.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class FreeplayMenu;

class PlaySong : public engine::Component {
 public:
  engine::Ref<FreeplayMenu> freeplay;

  void LoadSong(engine::Text* text);
  engine::Routine ActuallyLoadSong(std::string name);

 protected:
  void Start() override;
};

}  // namespace Gloamreel
