#pragma once
// LevelObject: an object of the stage editor's scene: its single image or sprite sheet, its
// animations (the sheet's frames grouped by base name, FrameAnimations), and the mouse:
// pressing it selects it, dragging it moves it (its pivot follows the cursor), both through
// LevelCreatorManager::Instance and as its switches allow. Static objects (the stage's five
// markers) can be moved and can take a sheet, but keep their name, scale and drawing order,
// take no single image and cannot be deleted.
//
// Its hit area (a BoxCollider2D, added when missing) follows the sprite it shows.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/frame_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class LevelObject : public engine::Component {
 public:
  std::string objName;
  bool dragging = false;
  bool isStaticObject = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // its own, looked up when created
  // The full path of the picture picked for it, or of the image its sheet names.
  std::string imagePath;
  // The full path of the sheet description loaded onto it ("" without one): the export copies it
  // beside the image.
  std::string sheetPath;
  // The sheet's frames in file order, until OrderAnimations groups them.
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  std::vector<std::string> frameNames;
  // Each animation's frames under its name (with a name used twice, the first run's).
  std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> sprites;
  int nAnims = 1;
  std::vector<int> nFramesPerAnim;
  int defAnim = 0;
  bool hasAnimation = false;

  // Plays animation number `anim` once, 40 frames per second, leaving its last frame shown.
  void Play(int anim);
  // Groups `frames` into animations and lets them go; the manager's animation dropdown shows
  // the names when this is the selection.
  void OrderAnimations();
  const std::vector<std::string>& animationNames() const { return anims_; }
  // The frames of animation number `anim` (empty outside the list).
  std::vector<std::shared_ptr<engine::Sprite>> AnimationFrames(int anim) const;

  // The picture `file` as its one image (pivot at its bottom-left corner, 100 pixels per unit).
  // False, with the reason, leaving the object as it was, when it cannot be loaded.
  bool LoadImage(const std::string& file, std::string& error);
  // The sheet `folder`/`name`.xml and the image it names (inside `folder`). False, with the
  // reason, leaving the object's frames and animations as they were, when it cannot be read.
  // It then shows the default animation's first frame, as the stage will before its first beat.
  bool LoadSheet(const std::string& folder, const std::string& name, std::string& error);
  // Shows the default animation's first frame (nothing without a sheet).
  void ShowDefaultFrame();

  // The press is for the editor: checks its switches and this object's kind.
  bool Selectable() const;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  std::vector<std::vector<std::shared_ptr<engine::Sprite>>> animations_;  // one row per animation
  std::vector<std::string> anims_;
  engine::FramePlayer player_{*this};
  engine::Ref<engine::BoxCollider2D> area_;
};

}  // namespace Gloamreel
