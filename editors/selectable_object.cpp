/*
 * Connects one sprite object of the editor to its sheet, the mouse and the preview keys. LoadSheet
 * fills the animation grid and its per-row counts together, and Row reads both to give the frames
 * that PlayRow plays. Playback goes through the shared AnimationSystem, so without an instance of
 * it the play calls do nothing. A drag relies on the press before it, which stores the offset that
 * the drag adds to the cursor.
 */
#include "editors/selectable_object.h"

#include "editors/animation_player.h"
#include "editors/editor_question.h"
#include "editors/level_editor_manager.h"
#include "editors/mouse_hit_area.h"
#include "editors/piviot_editor.h"
#include "engine/input/input.h"
#include "engine/io/asset_resolver.h"
#include "engine/physics/world_pointer.h"
#include "engine/platform/file_browser.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"
#include "mods/frame_animations.h"
#include "mods/sheet_file.h"
#include "play/animation_system.h"

namespace Gloamreel {

void SelectableObject::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  area_ = MouseHitArea(gameObject());
}

void SelectableObject::LateUpdate() {
  // Refitted every frame because the sprites of one animation can differ in size.
  if (engine::BoxCollider2D* box = area_.Get()) box->FitToSprite();
}

void SelectableObject::OnMouseDown() {
  if (LevelEditorManager* m = LevelEditorManager::Instance.Get()) m->SelectObject(&gameObject(), this);
  const engine::Vector3 at = engine::WorldPointer::MouseWorldPosition(), p = transform().position();
  // Stored at every press, even with pivot mode off, since the mode is only tested while dragging.
  // With the object at x 5 and the cursor at 4.5 this keeps 0.5, so moving the cursor to 6 puts
  // the object at 6.5.
  grab_ = {p.x - at.x, p.y - at.y};
}

void SelectableObject::OnMouseDrag() {
  if (!PiviotEditor::editingPiviot) return;
  // The point grabbed stays under the cursor, so a frame can be nudged onto the cross by a
  // pixel (were its feet put on the cursor, the first move would throw it there).
  const engine::Vector3 at = engine::WorldPointer::MouseWorldPosition();
  transform().SetPosition({at.x + grab_.x, at.y + grab_.y, 0});
  dragging = true;
}

void SelectableObject::OnMouseUp() { dragging = false; }

void SelectableObject::PlayNew(const std::string& animID, int charID) { PlayNew(animID, charID, false); }

void SelectableObject::PlayNew(const std::string& animID, int charID, bool loop) {
  if (AnimationSystem* player = AnimationSystem::instance.Get()) player->Play(spriteRenderer.Get(), animID, charID, loop);
}

std::vector<std::shared_ptr<engine::Sprite>> SelectableObject::Row(int r) const {
  if (r < 0 || r >= int(animations.size()) || r >= int(nFramesPerAnim.size())) return {};
  const auto& row = animations[std::size_t(r)];
  // The count must not exceed the row's own size, because the end of the range is formed from it
  // without a check.
  return std::vector<std::shared_ptr<engine::Sprite>>(row.begin(), row.begin() + std::ptrdiff_t(nFramesPerAnim[std::size_t(r)]));
}

void SelectableObject::PlayRow(int r) {
  if (AnimationSystem* player = AnimationSystem::instance.Get()) player->Play(spriteRenderer.Get(), Row(r), false);
}

bool SelectableObject::LoadSheet(const std::string& folder, const std::string& name, std::string& error) {
  SheetFile sheet;
  try {
    // Loaded into a local, so a throw here leaves through the catch with every member still as it
    // was.
    sheet = SheetFile::Load(engine::AssetResolver(folder, "the character folder \"" + folder + "\""), name + ".xml");
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  const FrameAnimations groups = FrameAnimations::Order(sheet.frameNames);
  frames = std::move(sheet.frames);
  nAnims = int(groups.size());
  nFramesPerAnim = groups.Counts();
  animationNames = groups.names;
  // Reads the member, since the local sheet's frames were moved away above.
  animations = groups.Grid(frames);
  sheetFile = sheet.xmlFile;
  imageFile = sheet.imageFile;
  // Shown as its first animation's first frame until something plays.
  if (engine::SpriteRenderer* r = spriteRenderer.Get())
    for (const auto& f : Row(0))
      if (f) {
        // Null frames are passed over. If the first row has no picture at all, the renderer keeps
        // the sprite it had.
        r->sprite = f;
        break;
      }
  return true;
}

void SelectableObject::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Keys meant for a text field, the file browser or an open question must not start a preview.
  if (!debugAnim || engine::InputField::IsTyping() || engine::FileBrowser::IsBlockingInput() ||
      EditorQuestion::AnyAsking())
    return;
  struct Preview {
    KeyCode key;
    const char* anim;
  };
  static constexpr Preview kKeys[] = {{KeyCode::K, "idle"},
                                      {KeyCode::LeftArrow, "Sing Left"},
                                      {KeyCode::DownArrow, "Sing Down"},
                                      {KeyCode::UpArrow, "Sing Up"},
                                      {KeyCode::RightArrow, "Sing Right"}};
  for (const Preview& p : kKeys) {
    if (!Input::GetKeyDown(p.key)) continue;
    const LevelEditorManager* m = LevelEditorManager::Instance.Get();
    const AnimationPlayer* list = m ? m->animationPlayer.Get() : nullptr;
    // A missing manager or list gives -1 as well, so one test below covers every case without a
    // character.
    const int chosen = list ? list->ChosenIndex() : -1;
    if (chosen >= 0) PlayNew(p.anim, chosen);
  }
}

}  // namespace Gloamreel
