#pragma once
// The editor scenes' UI pieces on the 1280 by 720 canvas: panels, labels, fields, buttons,
// toggles and dropdowns placed by their top-left corner inside their parent (x to the right, y
// down from the parent's top edge), in the engine's default look at a size that fits a tool
// panel.
#include <functional>
#include <string>

#include "editors/editor_question.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel::editor_ui {

inline constexpr engine::Color kPanel{0.1f, 0.11f, 0.15f, 0.94f};
inline constexpr engine::Color kHeading{1.f, 0.84f, 0.42f, 1.f};
inline constexpr engine::Color kText{0.92f, 0.93f, 0.96f, 1.f};
inline constexpr engine::Color kHint{0.66f, 0.7f, 0.78f, 1.f};

// Places `go` by its top-left corner inside its parent.
void Place(engine::GameObject& go, float x, float y, float w, float h);

engine::Image* Panel(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                     engine::Color color = kPanel);
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, float x, float y,
                    float w, float h, int size = 17, engine::Color color = kText,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft);
engine::InputField* Field(engine::Transform* parent, const std::string& name, const std::string& placeholder, float x,
                          float y, float w, float h = 30);
engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& label, float x, float y,
                       float w, float h, std::function<void()> onClick, int size = 16);
engine::Toggle* Toggle(engine::Transform* parent, const std::string& name, const std::string& label, bool isOn,
                       float x, float y, float w, float h, std::function<void(bool)> onChange);
engine::Dropdown* Dropdown(engine::Transform* parent, const std::string& name, float x, float y, float w,
                           float h = 30);

// The "Replace" / "Keep it" question panel in the middle of the canvas, hidden until asked.
EditorQuestion* ReplaceQuestion(engine::Transform* canvas);

// The selected object's property rows of a stage or character editor `m` (name, position,
// scale, layer) in `panel`, the first at `top`, a row every `step`, each `h` high. A field
// applies when its editing ends.
template <class Manager>
void PropertyFields(engine::Transform* panel, Manager* m, float top, float step, float h) {
  Label(panel, "Name Label", "Name", 12, top, 70, h);
  m->proprietiesName = Field(panel, "Name", "object name", 84, top, 234, h);
  Label(panel, "Position Label", "Position", 12, top + step, 70, h);
  m->xCoord = Field(panel, "X", "x", 84, top + step, 114, h);
  m->yCoord = Field(panel, "Y", "y", 204, top + step, 114, h);
  Label(panel, "Scale Label", "Scale", 12, top + 2 * step, 70, h);
  m->xScale = Field(panel, "Scale X", "x", 84, top + 2 * step, 114, h);
  m->yScale = Field(panel, "Scale Y", "y", 204, top + 2 * step, 114, h);
  Label(panel, "Layer Label", "Layer", 12, top + 3 * step, 70, h);
  m->layer = Field(panel, "Layer", "drawing order", 84, top + 3 * step, 234, h);
  m->layer->contentType = engine::InputField::ContentType::IntegerNumber;

  m->proprietiesName->onEndEdit.Subscribe(*m, [m](const std::string& t) { m->SetName(t); });
  for (auto* f : {m->xCoord.Get(), m->yCoord.Get()}) f->onEndEdit.Subscribe(*m, [m](const std::string&) { m->SetPosition(); });
  for (auto* f : {m->xScale.Get(), m->yScale.Get()}) f->onEndEdit.Subscribe(*m, [m](const std::string&) { m->SetScale(); });
  m->layer->onEndEdit.Subscribe(*m, [m](const std::string&) { m->SetLayer(); });
}

}  // namespace Gloamreel::editor_ui
