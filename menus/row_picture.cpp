/*
 * Looks up the row's sprite once at start and hides the image when there is no row, lookup or
 * sprite.
 */
#include "menus/row_picture.h"

#include "menus/freeplay_item.h"

namespace Gloamreel {

void RowPicture::Start() {
  if (!image) return;
  auto* row = GetComponent<freeplayItem>();
  std::shared_ptr<engine::Sprite> picture = row && lookup ? lookup(row->songName, row->songPath) : nullptr;
  image->sprite = picture;
  image->gameObject().SetActive(picture != nullptr);
}

}  // namespace Gloamreel
