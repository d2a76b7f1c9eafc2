#pragma once
// EditorQuestion: a yes/no question an editor asks before it does something that cannot be
// undone ("stage.json already exists in ... Replace it?"). It sits on its panel (hidden until
// asked); the panel's two buttons call Answer, and so do Return (yes) and Escape (no) while it
// is shown. An editor's routine awaits Ask.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class EditorQuestion : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  // Shows `question` and ends once it is answered; `yes` holds the answer then. Asking while
  // a question is shown answers the new one "no" at once.
  static engine::Routine Ask(engine::Ref<EditorQuestion> panel, std::string question, std::shared_ptr<bool> yes);
  void Answer(bool yes);
  bool asking() const { return asking_; }
  // True while any editor question is on screen, and for the rest of the frame in which one was
  // answered (the key that answered it is still down): editors skip their key shortcuts then.
  static bool AnyAsking();
  static void ResetAll();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool asking_ = false;
  bool answer_ = false;
  std::uint64_t asked_ = 0, answered_ = 0;
  std::int64_t shownFrame_ = -1;
};

}  // namespace Gloamreel
