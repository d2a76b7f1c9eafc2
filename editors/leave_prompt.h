#pragma once
// LeavePrompt: asks before the chart editor's unsaved pages would be lost (leaving the editor,
// opening another chart): save first, go on without saving, or stay. Return saves and goes on,
// Escape stays.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class LeavePrompt : public engine::Component {
 public:
  static inline engine::Ref<LeavePrompt> instance;
  // The panel shown while asking (the component's object stays on).
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> message;

  // Shows the question; the answer loads `buildIndex` or closes the panel.
  void Ask(int buildIndex);
  // The same before `then` (which `what` describes: "opening another chart").
  void AskThen(const std::string& what, std::function<void()> then);
  void SaveAndLeave();
  void LeaveWithoutSaving();
  void Stay();

  static bool IsOpen();
  // Loads a scene of the build (logged when it is not in it).
  static void LoadScene(int buildIndex);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Open(const std::string& text);
  std::function<void()> then_;
  bool open_ = false;
  std::int64_t askedFrame_ = -1;
};

}  // namespace Gloamreel
