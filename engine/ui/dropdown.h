#pragma once
// Dropdown: a list of options of which one (value) is shown in the caption. A click opens the
// list over everything else (on its own canvas above a screen-wide blocker); choosing an item
// sets the value and closes the list, and a click anywhere else closes it. The mouse wheel
// scrolls a list longer than maxVisibleItems.
//
// SetValue (and choosing an item) calls the onValueChanged listeners with the new index when
// it changes; SetValueWithoutNotify does not. The value is kept inside the options (0 while
// there are none).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/scene/event.h"

namespace engine {

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Event<int> onValueChanged;

  // Look of the open list (canvas units).
  float itemHeight = 36;
  int maxVisibleItems = 8;
  int itemFontSize = 0;  // 0: the caption's size
  // Above 0: an option too long for the caption's line is shown whole in a smaller size (down
  // to this one) instead of being cut off before the arrow. The open list keeps the full size.
  int minCaptionFontSize = 0;
  Color listColor{0.14f, 0.14f, 0.18f, 1};
  Color itemTextColor{1, 1, 1, 1};
  Color chosenItemColor{0.25f, 0.42f, 0.78f, 1};

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }

  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  // Removes every option; the value becomes 0 (without notifying).
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return bool(list_); }
  // The open list's item objects, in option order (empty while closed).
  std::vector<GameObject*> listItems() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  int Clamp(int v) const;
  void FitCaption(Text& caption);
  int value_ = 0;
  int fullCaptionFontSize_ = 0;  // the caption's size before any fitting
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  Ref<GameObject> content_;
};

}  // namespace engine
