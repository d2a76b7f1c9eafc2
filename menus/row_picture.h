#pragma once
// RowPicture: a picture beside a freeplay row chosen by the row's song (the opponent's icon of
// a stock or mod song). The scene gives the lookup; a song it has no picture for shows none.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"

namespace Gloamreel {

class RowPicture : public engine::Component {
 public:
  // Given the row's song name and the folder its song is played from (songPath).
  std::function<std::shared_ptr<engine::Sprite>(const std::string& songName, const std::string& songPath)> lookup;
  engine::Ref<engine::Image> image;

 protected:
  void Start() override;
};

}  // namespace Gloamreel
