/*
 * Creates the engine's plain button and, when the content has the picture, puts its frame on the
 * button's image and switches the label off; otherwise the plain button is returned unchanged.
 */
#include "scenes/art_button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "scenes/menu_art.h"

namespace Gloamreel {

engine::Button* ArtButton(engine::Transform* parent, const std::string& name, const std::string& label,
                          const std::string& picture, engine::Vector2 size) {
  engine::Button* b = engine::UIFactory::CreateButton(parent, name, label, size);
  if (!menu_art::HasAnim(picture)) return b;
  if (auto* image = b->GetComponent<engine::Image>()) {
    image->sprite = menu_art::Frame(picture);
    image->color = engine::Color::White();
    image->preserveAspect = true;
  }
  // The label is found by its object name, so this depends on it being called "Text".
  for (const auto& child : b->gameObject().children())
    if (child->name() == "Text") child->SetActive(false);
  return b;
}

}  // namespace Gloamreel
