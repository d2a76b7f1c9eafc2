/*
 * Fits a label to one line by measuring it at ever smaller font sizes.
 */
#include "editors/editor_text.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Gloamreel {

void ShowOnOneLine(engine::Text& label, const std::string& text, int largest, int smallest) {
  label.text = text;
  const float width = engine::RectTransform::FrameOf(label.gameObject()).canvasRect().width;
  // `smallest` itself is not measured: the loop simply ends with it set.
  for (label.fontSize = largest; label.fontSize > smallest; --label.fontSize)
    if (label.PreferredSize(0).x <= width) return;
}

}  // namespace Gloamreel
