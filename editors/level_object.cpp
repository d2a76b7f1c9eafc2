/*
 * Turns a picture or sheet into what the object shows, and mouse events into selecting and moving
 * it. LoadSheet fills the frame lists, OrderAnimations regroups them into a name list and a map,
 * and playing or previewing then goes from number to name to frames. That lookup relies on both
 * coming from the same grouping. Pressing and dragging first ask Selectable, which reads the
 * manager's switches.
 */
#include "editors/level_object.h"

#include "core/mod_images.h"
#include "editors/level_creator_manager.h"
#include "editors/mouse_hit_area.h"
#include "engine/io/asset_resolver.h"
#include "engine/physics/world_pointer.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "mods/frame_animations.h"
#include "mods/sheet_file.h"

namespace Gloamreel {

void LevelObject::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  area_ = MouseHitArea(gameObject());
}

void LevelObject::LateUpdate() {
  // Done after the frame's Update pass, so a sprite changed there gets a box of its own size in
  // the same frame.
  if (engine::BoxCollider2D* box = area_.Get()) box->FitToSprite();
}

bool LevelObject::Selectable() const {
  const LevelCreatorManager* m = LevelCreatorManager::Instance.Get();
  if (!m || m->selectingSprite) return false;
  return !isStaticObject || m->canSelectStaticObjects;
}

void LevelObject::OnMouseDown() {
  if (!Selectable()) return;
  LevelCreatorManager::Instance->SelectObject(&gameObject(), this);
}

void LevelObject::OnMouseDrag() {
  const LevelCreatorManager* m = LevelCreatorManager::Instance.Get();
  if (!m || !m->moveObjectOnSelect || !Selectable()) return;
  const engine::Vector3 at = engine::WorldPointer::MouseWorldPosition();
  transform().SetPosition({at.x, at.y, 0});
  dragging = true;
}

void LevelObject::OnMouseUp() { dragging = false; }

void LevelObject::Play(int anim) {
  // Stopping comes before the checks, so asking for an unknown animation also ends the one that is
  // running.
  player_.Stop();
  const std::string name = anim >= 0 && anim < int(anims_.size()) ? anims_[std::size_t(anim)] : std::string();
  auto it = sprites.find(name);
  engine::Log::Info("Playing the animation \"" + name + "\": " + (it != sprites.end() ? "found" : "not found"));
  if (!hasAnimation || it == sprites.end()) return;
  player_.Play(spriteRenderer.Get(), it->second, /*loop=*/false);
}

std::vector<std::shared_ptr<engine::Sprite>> LevelObject::AnimationFrames(int anim) const {
  if (anim < 0 || anim >= int(anims_.size())) return {};
  auto it = sprites.find(anims_[std::size_t(anim)]);
  return it == sprites.end() ? std::vector<std::shared_ptr<engine::Sprite>>{} : it->second;
}

void LevelObject::OrderAnimations() {
  hasAnimation = true;
  const FrameAnimations groups = FrameAnimations::Order(frames, frameNames);
  nAnims = int(groups.size());
  nFramesPerAnim = groups.Counts();
  anims_ = groups.names;
  animations_ = groups.Grid(frames);
  sprites = groups.ByName(frames);
  // Cleared last, because Grid and ByName above still read the frames the groups refer to.
  frames.clear();
  frameNames.clear();
  LevelCreatorManager* m = LevelCreatorManager::Instance.Get();
  if (m && m->selectedSelectableObject.Get() == this) m->ShowAnimations(*this);
}

void LevelObject::ShowDefaultFrame() {
  engine::SpriteRenderer* r = spriteRenderer.Get();
  if (!r || !hasAnimation) return;
  for (const auto& f : AnimationFrames(defAnim))
    if (f) {
      r->sprite = f;
      return;
    }
}

bool LevelObject::LoadImage(const std::string& file, std::string& error) {
  try {
    auto sprite = ModImages::LoadWholeSprite(file);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = std::move(sprite);
    imagePath = file;
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool LevelObject::LoadSheet(const std::string& folder, const std::string& name, std::string& error) {
  SheetFile sheet;
  try {
    // Loads into a local first: a throw leaves before any member has been touched.
    sheet = SheetFile::Load(engine::AssetResolver(folder, "the folder \"" + folder + "\""), name + ".xml");
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  player_.Stop();
  frames = std::move(sheet.frames);
  frameNames = std::move(sheet.frameNames);
  OrderAnimations();
  imagePath = sheet.imageFile;
  sheetPath = sheet.xmlFile;
  // Needs the count OrderAnimations has just set. A default of 4 survives a sheet with six
  // animations, but falls back to 0 with three.
  if (defAnim < 0 || defAnim >= nAnims) defAnim = 0;
  ShowDefaultFrame();
  return true;
}

}  // namespace Gloamreel
