/*
 * Runs a yes/no question as a routine that waits until its panel is answered. Ask shows the panel
 * and takes a ticket; Answer, from a button or from the keys read in Update, stores the reply and
 * marks that ticket answered, which ends the wait. A count and a frame number shared by all panels
 * let AnyAsking report on every question at once.
 */
#include "editors/editor_question.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace Gloamreel {
namespace {
int& Shown() {
  static int n = 0;
  return n;
}
std::int64_t& LastClosed() {
  static std::int64_t frame = -1;
  return frame;
}
}  // namespace

bool EditorQuestion::AnyAsking() { return Shown() > 0 || LastClosed() == engine::Time::frameCount(); }

void EditorQuestion::ResetAll() {
  Shown() = 0;
  LastClosed() = -1;
}

engine::Routine EditorQuestion::Ask(engine::Ref<EditorQuestion> panel, std::string question, std::shared_ptr<bool> yes) {
  *yes = false;
  EditorQuestion* q = panel.Get();
  // `yes` is already false here, so a missing or busy panel counts as "no".
  if (!q || q->asking_) co_return;
  q->asking_ = true;
  ++Shown();
  const std::uint64_t ticket = ++q->asked_;
  q->answer_ = false;
  q->shownFrame_ = engine::Time::frameCount();
  if (engine::Text* t = q->text.Get()) t->text = question;
  q->gameObject().SetActive(true);
  while (panel && panel->answered_ < ticket) co_await engine::NextFrame{};
  // A panel destroyed during the wait leaves `yes` false.
  if (EditorQuestion* still = panel.Get()) *yes = still->answer_;
}

void EditorQuestion::Answer(bool yes) {
  if (!asking_) return;
  asking_ = false;
  --Shown();
  LastClosed() = engine::Time::frameCount();
  answer_ = yes;
  answered_ = asked_;
  gameObject().SetActive(false);
}

void EditorQuestion::Update() {
  // The key that led to the question is not its answer.
  if (!asking_ || engine::Time::frameCount() == shownFrame_) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Return)) Answer(true);
  else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Answer(false);
}

void EditorQuestion::OnDestroy() {
  // Without this, a panel destroyed while asking would keep AnyAsking true until ResetAll.
  if (asking_) --Shown();
  asking_ = false;
}

}  // namespace Gloamreel
