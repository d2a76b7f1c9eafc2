/*
 * Lays out the dialogue editor and connects its widgets to the DialogueEditor component, which
 * holds the dialogue, the selected line and the operations. Buttons and list rows look up
 * DialogueEditor::instance at the moment of the click and call one of its methods. In the other
 * direction, onLinesChanged makes the DialogueLineList draw its rows afresh from the editor's
 * data, so the list keeps no copy of the lines. The editor is made first and is handed its widgets
 * one by one; UpdateThing runs once they are in place.
 */
#include "scenes/dialogue_editor_scene.h"

#include <string>

#include "core/scene_indexes.h"
#include "editors/dialogue_editor.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "scenes/menu_art.h"
#include "scenes/play_dialogue_box.h"

namespace Gloamreel {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Row positions, the content height, scrolling to the selected line and the scroll sensitivity all
// use this one height, so a change here keeps them in agreement.
constexpr float kRowH = 40;
constexpr Color kLabel{0.78f, 0.8f, 0.88f, 1};

// Pinned by its top-left corner, `y` down from the top of the parent.
template <class T>
T* At(T* c, float x, float y, float w, float h) {
  // The last argument puts the pivot in the top-left corner as well, so x and y give that corner
  // whatever the size, and a later change of height grows downwards. Offsets count upwards, hence
  // the minus: y = 132 becomes -132.
  engine::RectTransform::Of(c->gameObject())->Set({0, 1}, {0, 1}, {x, -y}, {w, h}, {0, 1});
  return c;
}

engine::Text* Label(engine::Transform* parent, const std::string& text, float x, float y, float w, int size = 20,
                    Color color = kLabel) {
  auto* t = At(engine::UIFactory::CreateText(parent, "Label " + text, text, size, {w, 30}, color), x, y, w, 30);
  // A label only shows text; it must not catch clicks meant for what lies under it.
  t->raycastTarget = false;
  return t;
}

engine::Button* SmallButton(engine::Transform* parent, const std::string& name, const std::string& label, float x,
                            float y, float w = 136) {
  // (Labels a little smaller than the factory's, so "New dialogue" fits.)
  engine::Button* b = At(engine::UIFactory::CreateButton(parent, name, label, {w, 46}), x, y, w, 46);
  // The caption is looked up as a child named "Text"; if there is none, the button is left as it
  // is.
  if (engine::Transform* t = b->transform().Find("Text"))
    if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->fontSize = 18;
  return b;
}

// The list of lines on the right: one row per line ("3. dad: Hm."), the selected one lit; a
// click selects a line. Rebuilt whenever the lines change.
class DialogueLineList : public engine::Component {
 public:
  engine::Ref<engine::ScrollView> view;

  void Rebuild() {
    DialogueEditor* editor = DialogueEditor::instance.Get();
    engine::ScrollView* v = view.Get();
    // Without an editor or a view there is nothing to draw from or into, and the old rows stay
    // untouched.
    if (!editor || !v) return;
    for (const auto& row : rows_)
      if (GameObject* g = row.Get()) {
        // Hidden first, so that an old row cannot show or be clicked beside the new ones should
        // Destroy take effect later.
        g->SetActive(false);
        engine::Destroy(g);
      }
    rows_.clear();
    const auto& lines = editor->dialogue.dialogues;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      GameObject* row = GameObject::Create("Line " + std::to_string(i + 1), &v->content->transform());
      // Anchored to the whole top edge, so the width follows the content, less 18. The third line,
      // i = 2, starts at -80 and ends at -120.
      engine::RectTransform::Of(*row)->Set({0, 1}, {1, 1}, {0, -float(i) * kRowH}, {-18, kRowH}, {0, 1});
      auto* bg = row->AddComponent<engine::Image>();
      // Selection wins over the striping, which tints the odd indices: the second line, the fourth
      // and so on.
      bg->color = int(i) == editor->selectedLine ? Color{0.25f, 0.42f, 0.78f, 1}
                                                 : (i % 2 ? Color{1, 1, 1, 0.05f} : Color{1, 1, 1, 0.0f});
      auto* b = row->AddComponent<engine::Button>();
      b->targetGraphic = bg;
      // The background colour carries the selection and the stripes, so the button must not
      // recolour it on hover or press.
      b->transition = engine::Selectable::Transition::None;
      const int index = int(i);
      // The index is copied into the handler and is right only while the lines keep their order,
      // so a change to them has to be followed by a Rebuild, which makes new handlers.
      b->onClick.Subscribe([index] {
        if (DialogueEditor* e = DialogueEditor::instance.Get()) e->SelectLine(index);
      });
      const Dialogue& d = lines[i];
      // Lines are numbered from 1 while indices count from 0. With i = 2, the character dad, both
      // flags set and the sentence "Hm.", the row reads "3. dad (right) (shout): Hm."
      std::string text = std::to_string(i + 1) + ". " + d.character + (d.isRight ? " (right)" : "") +
                         (d.altAnim ? " (shout)" : "") + ": " + d.sentece;
      auto* t = engine::UIFactory::CreateText(&row->transform(), "Text", text, 18, {100, kRowH});
      engine::RectTransform::Of(t->gameObject())->Stretch(12, 0, 8, 0);
      t->alignment = engine::TextAnchor::MiddleLeft;
      // A long sentence stays on one line instead of wrapping into the row below; the mask added
      // further down is for text wider than the row.
      t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
      t->raycastTarget = false;
      t->gameObject().AddComponent<engine::RectMask2D>();
      rows_.push_back(row);
    }
    // Set before scrolling, so that the scroll works with the new height and not the old one. Five
    // lines make 200; no lines make 0.
    v->SetContentHeight(float(lines.size()) * kRowH);
    v->ScrollToShow(float(editor->selectedLine) * kRowH, kRowH);
  }

 protected:
  // Draws the first list: a line the editor made before onLinesChanged was connected has not been
  // reported here.
  void Start() override { Rebuild(); }

 private:
  // The rows of the last Rebuild, kept so that the next one can remove them. A row destroyed
  // elsewhere reads as null and is skipped.
  std::vector<engine::Ref<GameObject>> rows_;
};

void BuildQuestion(engine::Transform* canvas, DialogueEditor& editor) {
  GameObject* q = GameObject::Create("Question", canvas);
  engine::RectTransform::Of(*q)->Stretch();
  q->AddComponent<engine::Image>()->color = Color{0, 0, 0, 0.6f};
  // A button without a handler over the whole canvas: a click beside the box ends here instead of
  // reaching the editor below, and does not answer the question.
  q->AddComponent<engine::Button>()->transition = engine::Selectable::Transition::None;
  engine::Image* box = engine::UIFactory::CreatePanel(&q->transform(), "Box", {680, 210}, Color{0.16f, 0.16f, 0.22f, 1});
  engine::Transform* b = &box->transform();
  editor.questionText = Label(b, "", 28, 22, 624, 22, Color::White());
  // Label makes its texts 30 high; 90 gives a question room for several lines. With its top at 22
  // it ends at 112, clear of the buttons at 140.
  engine::RectTransform::Of(editor.questionText->gameObject())->sizeDelta.y = 90;
  // The buttons end level with the text: 482 + 170 and 28 + 624 both make 652 of the box's 680.
  // The gap between the two is 12.
  editor.questionNo = SmallButton(b, "No Button", "Cancel", 300, 140, 170);
  editor.questionYes = SmallButton(b, "Yes Button", "Yes", 482, 140, 170);
  if (auto* img = editor.questionYes->gameObject().GetComponent<engine::Image>()) img->color = engine::UIStyle::kAccent;
  editor.questionNo->onClick.Subscribe([] {
    if (DialogueEditor* e = DialogueEditor::instance.Get()) e->Answer(false);
  });
  editor.questionYes->onClick.Subscribe([] {
    if (DialogueEditor* e = DialogueEditor::instance.Get()) e->Answer(true);
  });
  editor.question = q;
  q->SetActive(false);
}

}  // namespace

void BuildDialogueEditorScene(engine::Scene&) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.08f, 0.07f, 0.12f, 1};

  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Editor");
  engine::Transform* c = &canvas->transform();
  GameObject* back = GameObject::Create("Background", c);
  engine::RectTransform::Of(*back)->Stretch();
  auto* backImage = back->AddComponent<engine::Image>();
  backImage->sprite = menu_art::Gradient({0.2f, 0.13f, 0.34f, 1}, {0.07f, 0.06f, 0.11f, 1});
  backImage->raycastTarget = false;

  // The editor comes before its widgets so that it has made its first line when they start; it
  // stays on while its panel makes room for a test.
  auto* editor = GameObject::Create("Dialogue Editor", c)->AddComponent<DialogueEditor>();
  GameObject* editorGo = GameObject::Create("Editor Panel", c);
  engine::RectTransform::Of(*editorGo)->Stretch();
  editor->editorPanel = editorGo;
  engine::Transform* p = &editorGo->transform();

  Label(p, "Dialogue Editor", 40, 24, 600, 34, Color::White())->bold = true;
  Label(p, "Escape: back to the menu", 860, 34, 380, 18)->alignment = engine::TextAnchor::UpperRight;
  editor->selectedLineText = Label(p, "Line 1/1", 40, 84, 200, 28, Color{1.f, 0.84f, 0.42f, 1});
  // Kept as a game object because it is shown and hidden as a whole.
  editor->unsavedMark = &Label(p, "edited, not saved yet", 220, 92, 380, 18, Color{1.f, 0.62f, 0.4f, 1})->gameObject();
  editor->unsavedMark->SetActive(false);

  Label(p, "Speaker (a portrait's name)", 40, 132, 560);
  editor->characterName = At(engine::UIFactory::CreateInputField(p, "Character Name", "bf", {560, 46}), 40, 162, 560, 46);
  editor->isLeft = At(engine::UIFactory::CreateToggle(p, "Is Right", "Speaks from the right", false, {420, 34}), 40, 226,
                      420, 34);
  editor->altAnim = At(engine::UIFactory::CreateToggle(p, "Alt Anim", "Shouts (the other box)", false, {420, 34}), 40,
                       272, 420, 34);

  // The buttons, two rows of four.
  struct B {
    const char* name;
    const char* label;
    void (DialogueEditor::*op)();
  };
  const B buttons[] = {{"New Dialogue", "New dialogue", &DialogueEditor::AskNewDialogue},
                       {"New Line", "New line", &DialogueEditor::CreateNewLine},
                       {"Save Line", "Save line", &DialogueEditor::SaveLine},
                       {"Test", "Test", &DialogueEditor::TestDialogue},
                       {"Import", "Import", &DialogueEditor::LoadDialogue},
                       {"Export", "Export", &DialogueEditor::ExportDialogue}};
  // The column is i % 3 and the row i / 3: Import, i = 4, lands at 40 + 148 = 188 across and 330 +
  // 58 = 388 down. Previous and Next below fill the fourth column, at 40 + 3 * 148 = 484. Buttons
  // are 136 wide, which leaves gaps of 12. The count of 6 must follow the table's length.
  for (int i = 0; i < 6; ++i) {
    const B& b = buttons[i];
    // The member pointer is copied out because the table is a local that is gone when the button
    // is clicked.
    auto op = b.op;
    SmallButton(p, b.name + std::string(" Button"), b.label, 40.f + float(i % 3) * 148, 330.f + float(i / 3) * 58)
        ->onClick.Subscribe([op] {
          if (DialogueEditor* e = DialogueEditor::instance.Get()) (e->*op)();
        });
  }
  SmallButton(p, "Previous Button", "< Previous", 484, 330)->onClick.Subscribe([] {
    // The argument is the direction: true steps back, false forward.
    if (DialogueEditor* e = DialogueEditor::instance.Get()) e->ChangeSelectedLine(true);
  });
  SmallButton(p, "Next Button", "Next >", 484, 388)->onClick.Subscribe([] {
    if (DialogueEditor* e = DialogueEditor::instance.Get()) e->ChangeSelectedLine(false);
  });

  Label(p, "What they say", 40, 460, 600);
  editor->phrase = At(engine::UIFactory::CreateInputField(p, "Phrase", "beep bop", {1200, 50}), 40, 490, 1200, 50);
  if (auto* t = editor->phrase->textComponent.Get()) t->fontSize = 22;
  editor->status = Label(p, "", 40, 556, 1200, 20);

  // The lines, on the right.
  Label(p, "Lines (click one to show it)", 660, 84, 580);
  engine::ScrollView* list = engine::UIFactory::CreateScrollView(p, "Lines", {580, 316}, Color{0.05f, 0.05f, 0.08f, 0.9f});
  At(list, 660, 116, 580, 316);
  list->scrollSensitivity = kRowH;
  auto* lines = editorGo->AddComponent<DialogueLineList>();
  lines->view = list;
  const engine::Ref<DialogueLineList> linesRef(lines);
  // The editor holds the list through a Ref, so a call made after the list is destroyed does
  // nothing.
  editor->onLinesChanged = [linesRef] {
    if (DialogueLineList* l = linesRef.Get()) l->Rebuild();
  };

  Label(p, "Return in a field ends the edit; stepping, New line, Test and Export save the line shown first.", 40, 640,
        1200, 18);

  // A child of the canvas and not of the editor panel, so it can be seen during a test, while that
  // panel is away.
  GameObject* hint = GameObject::Create("Test Hint", c);
  engine::RectTransform::Of(*hint)->Set({0.5f, 1}, {0.5f, 1}, {0, -20}, {1000, 40}, {0.5f, 1});
  auto* hintText = hint->AddComponent<engine::Text>();
  hintText->text = "Testing: Return or Z for the next line, Escape to stop";
  hintText->fontSize = 22;
  hintText->alignment = engine::TextAnchor::MiddleCenter;
  hintText->raycastTarget = false;
  hint->SetActive(false);
  editor->testHint = hint;

  BuildQuestion(c, *editor);
  // Called only after the panel, the fields, the hint and the question have been handed over, so
  // the editor does not refresh half-connected widgets.
  editor->UpdateThing();
  // The box the test plays in, over the editor.
  BuildDialogueBox(true);
}

void RegisterDialogueEditorScene() {
  // Has to run before the scene is loaded by its index or name, since this is what links them to
  // the builder.
  engine::SceneManager::Register(kDialogueEditorScene, kDialogueEditorSceneName, BuildDialogueEditorScene);
}

}  // namespace Gloamreel
