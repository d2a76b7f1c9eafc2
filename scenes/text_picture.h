#pragma once
// Pictures of words for the play scene's popups and screens ("Sick!!", "Ready?", "Go!"): the
// UI font rasterised once into a texture of its own, filled with a colour and ringed with a
// dark outline so it reads over any stage. Used where the content build has no drawing.
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/base/math.h"

namespace Gloamreel {

// `pixelSize` is the font size; `outline` the ring's width in pixels. Pivot in the centre,
// 100 pixels per world unit. Null (logged by the text layer) when no font can be opened.
std::shared_ptr<engine::Sprite> TextPicture(const std::string& text, int pixelSize, engine::Color fill,
                                            int outline = 4, engine::Color ring = {0.05f, 0.04f, 0.08f, 1});

}  // namespace Gloamreel
