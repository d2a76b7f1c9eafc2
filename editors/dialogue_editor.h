#pragma once
// DialogueEditor: writes the lines of a dialogue (speaker, text, side, shout), steps through
// them, tests them in the scene's dialogue box (test mode: no song starts) and imports or
// exports them as "dialogue.json" through the file browser.
//
// Edits in the fields reach a line through SaveLine; stepping, a new line, exporting and
// testing save the line shown first, so nothing typed is lost on the way. The dialogue lives
// only in the scene until exported: Escape (or a new dialogue, or an import) with changes not
// yet exported asks first. Export writes atomically and asks before replacing a
// "dialogue.json" already in the chosen folder; a failed write or a file that cannot be read
// is shown on the status line, and leaves the dialogue as it was.
#include <functional>
#include <memory>
#include <string>

#include "core/dialogue_thing.h"
#include "engine/platform/file_browser.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class DialogueEditor : public engine::Component {
 public:
  static inline engine::Ref<DialogueEditor> instance;

  DialogueThing dialogue;
  int selectedLine = 0;
  // Wired by the scene.
  engine::Ref<engine::InputField> characterName;
  engine::Ref<engine::InputField> phrase;
  engine::Ref<engine::Toggle> isLeft;   // shows and sets the line's isRight
  engine::Ref<engine::Toggle> altAnim;
  engine::Ref<engine::Text> selectedLineText;

  void CreateNewDialogue();
  void CreateNewLine();
  void ChangeSelectedLine(bool subtract);
  void UpdateThing();
  void SaveLine();
  void LoadDialogue();
  void ExportDialogue();
  void TestDialogue();

  // --- Beyond the editor's own fields ---
  // The "New dialogue" button: CreateNewDialogue, asking first when changes would be lost.
  void AskNewDialogue();
  engine::Ref<engine::Text> status;              // what the last action did, or why it failed
  engine::Ref<engine::GameObject> editorPanel;   // hidden while a test runs
  engine::Ref<engine::GameObject> testHint;      // shown while a test runs
  engine::Ref<engine::GameObject> unsavedMark;   // shown while the fields hold unsaved edits
  engine::Ref<engine::GameObject> question;      // the question panel
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Button> questionYes, questionNo;
  // Called when the lines change (the scene's list of lines).
  std::function<void()> onLinesChanged;

  // The fields hold edits the selected line does not have yet.
  bool FieldsChanged() const;
  // The dialogue (or the fields) differ from what was last exported, imported or made new.
  bool HasUnexportedChanges() const;
  const std::string& statusText() const { return status_; }
  bool testing() const { return testing_; }
  bool asking() const { return bool(onYes_); }
  // Answers the question on screen (Return = yes, Escape = no).
  void Answer(bool yes);
  // The folder of the file last imported or exported ("" before either): a test looks for
  // portraits and a theme tune there first, then in the song folders of the song it is named
  // after (a dialogue exported into a folder "Paper Moons" wears that song's portraits).
  const std::string& lastFolder() const { return lastFolder_; }
  // Selects line `index` after saving the one shown (the list of lines calls it).
  void SelectLine(int index);

  // Escape, when nothing else takes it: back to the menu scene, asking first when changes
  // would be lost.
  void Leave();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Routine Import();
  engine::Routine Export();
  void WriteExport(const std::string& path);
  void Ask(const std::string& text, const std::string& yes, const std::string& no, std::function<void()> onYes);
  void Say(const std::string& text, bool error = false);
  void MarkExported();
  void LinesChanged();

  std::string status_;
  std::string exported_;  // the dialogue's text as last exported, imported or made new
  std::string lastFolder_;
  bool testing_ = false;
  bool browsing_ = false;
  std::function<void()> onYes_;
  std::int64_t askedOnFrame_ = -1;
};

}  // namespace Gloamreel
