#pragma once
// Pictures the editor scenes draw for themselves: the crosshair of a camera or pivot marker,
// the checkered stand-in of an object that has no picture yet, and a frame of one of the game's
// own character sheets (the stage editor's cast markers).
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"

namespace Gloamreel::editor_art {

// A ring with a cross through it, `size` pixels square, pivot in the middle, 100 pixels per unit.
std::shared_ptr<engine::Sprite> Crosshair(int size, engine::Color color);
// A checkered square with a border, `size` pixels, 100 pixels per unit; pivot at its
// bottom-left corner (as a single image's) unless given.
std::shared_ptr<engine::Sprite> Placeholder(int size, engine::Vector2 pivot = {0.f, 0.f});
// Frame `frame` of the built-in sheet `sheet` ("sprites/bf.xml"), pivot at the middle of its
// bottom edge; nullptr when the content lacks it (logged).
std::shared_ptr<engine::Sprite> SheetFrame(const std::string& sheet, const std::string& frame);

// A thin rectangle of `width` x `height` world units centred on `around`, made of four bars
// under it (they move with it and take no clicks).
void ViewFrame(engine::GameObject& around, float width, float height, engine::Color color, int sortingOrder);

}  // namespace Gloamreel::editor_art
