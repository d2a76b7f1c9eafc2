#pragma once
// The menu scene's UI elements on the 1280 by 720 canvas: placed nodes, pictures from the
// content build with plain fallbacks, panels, labels, buttons and toggles in the menus' look.
#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "scenes/menu_palette.h"

namespace Gloamreel::menu_scene {

// An object with a rectangle of `size` whose centre is at canvas point `centre` (parent
// stretched over the canvas).
engine::GameObject* Node(engine::Transform* parent, const std::string& name, engine::Vector2 centre,
                         engine::Vector2 size);
// An object stretched over its parent.
engine::GameObject* FullNode(engine::Transform* parent, const std::string& name);

// A picture: the first frame of `animation`, or a plain rectangle of `fallback` colour.
engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& animation,
                       engine::Vector2 centre, engine::Vector2 size, engine::Color fallback);
// A full-screen picture, or a gradient from `top` to `bottom` without it.
engine::Image* Backdrop(engine::Transform* parent, const std::string& name, const std::string& animation,
                        engine::Color top, engine::Color bottom);
engine::Image* Panel(engine::Transform* parent, const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                     engine::Color color = palette::kPanel);

// A text; `shadow` puts a dark copy behind it, for text over bright pictures (static texts).
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 centre, engine::Vector2 size, engine::TextAnchor align,
                    engine::Color color = palette::kText, bool bold = true, bool shadow = false);

// A round icon button ("Button Left", "Button OK"...) or, without the picture, a labelled one.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, const std::string& animation,
                           const std::string& fallbackLabel, engine::Vector2 centre, float size,
                           std::function<void()> onClick);
// A wide text button.
engine::Button* TextButton(engine::Transform* parent, const std::string& name, const std::string& label,
                           engine::Vector2 centre, engine::Vector2 size, std::function<void()> onClick,
                           int fontSize = 26);
// A toggle with a label in the menu's look.
engine::Toggle* MenuToggle(engine::Transform* parent, const std::string& name, const std::string& label,
                           engine::Vector2 centre, engine::Vector2 size);

}  // namespace Gloamreel::menu_scene
