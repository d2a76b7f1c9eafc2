#pragma once
// SelectableObject: an object of the character editor's scene that shows a sprite sheet. It
// holds the sheet's frames (in file order) and the animation grid (one row per animation, the
// frames grouped by base name, FrameAnimations). Pressing it selects it; dragging moves it
// (the point grabbed stays under the cursor) only while pivot mode is on. While `debugAnim` is set, the
// keys K, Left, Down, Up and Right play "idle", "Sing Left", "Sing Down", "Sing Up" and
// "Sing Right" of the character chosen in the editor's character list on it, once.
//
// Its hit area (a BoxCollider2D, added when missing) follows the sprite it shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class SelectableObject : public engine::Component {
 public:
  std::string objName;
  bool dragging = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // its own, looked up when created
  std::vector<std::shared_ptr<engine::Sprite>> frames;  // the sheet's frames in file order
  std::vector<std::vector<std::shared_ptr<engine::Sprite>>> animations;  // the grid, one row per animation
  int nAnims = 1;
  std::vector<int> nFramesPerAnim;
  bool debugAnim = true;

  // Beyond the grid: each row's name, and the sheet the frames came from (saving a character
  // copies it): its description and its image.
  std::vector<std::string> animationNames;
  std::string sheetFile, imageFile;

  // AnimationSystem::Play of animation `animID` of custom character `charID` on this object.
  void PlayNew(const std::string& animID, int charID);
  void PlayNew(const std::string& animID, int charID, bool loop);
  // Row `r` of the grid: its first nFramesPerAnim[r] frames (empty outside the grid).
  std::vector<std::shared_ptr<engine::Sprite>> Row(int r) const;
  // Plays row `r` once on this object (the sheet's own animations, before any character).
  void PlayRow(int r);

  // Reads `folder`/`name`.xml and its image (inside `folder`), cuts the frames and groups them.
  // False, with the reason, leaving the frames and animations as they were, when it cannot.
  bool LoadSheet(const std::string& folder, const std::string& name, std::string& error);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  engine::Ref<engine::BoxCollider2D> area_;
  engine::Vector2 grab_{0, 0};  // the object's position less the cursor's, at the press
};

}  // namespace Gloamreel
