#pragma once
// The on-screen lane buttons of the play scene's touch layouts. A finger that lands on or slides
// onto a button presses its lane once and holds it; leaving the button releases the lane and
// returns its receptor to normal. The mouse does the same with its left button down (a click on
// the button, or a drag onto it). The button's image is tinted bright while held and dimmed
// while free. A click does nothing of its own.
//
// The four classes differ only in their lane: LeftBtnScripte 0, DownBtnScripte 1,
// UpBtnScripte 2, RightBtnScripte 3.
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace Gloamreel {

class LaneButton : public engine::Component {
 public:
  // The image tints, from the 8-bit colours (255, 255, 225, 255) and (255, 255, 225, 150).
  static constexpr engine::Color kHeldTint{1.f, 1.f, 225.f / 255.f, 1.f};
  static constexpr engine::Color kFreeTint{1.f, 1.f, 225.f / 255.f, 150.f / 255.f};

  int lane() const { return lane_; }

 protected:
  explicit LaneButton(int lane) : lane_(lane) {}
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData&) override {}

 private:
  void Press(const engine::PointerEventData& e);
  void Release();
  void Tint(const engine::Color& c);
  int lane_;
  bool held_ = false;
};

class LeftBtnScripte : public LaneButton {
 public:
  LeftBtnScripte() : LaneButton(0) {}
};
class DownBtnScripte : public LaneButton {
 public:
  DownBtnScripte() : LaneButton(1) {}
};
class UpBtnScripte : public LaneButton {
 public:
  UpBtnScripte() : LaneButton(2) {}
};
class RightBtnScripte : public LaneButton {
 public:
  RightBtnScripte() : LaneButton(3) {}
};

}  // namespace Gloamreel
