#include "scenes/play_rating_popup.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/sheet_cache.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/io/asset_paths.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "play/rate_object.h"
#include "scenes/menu_art.h"
#include "scenes/play_scene_art.h"
#include "scenes/text_picture.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;

const char* kRatingJson = R"({
  "name": "rating popup",
  "clips": {"Pop": {"length": 0.6,
    "tracks": [{"property": "scale.x", "keys": [[0, 0.62], [0.1, 0.55], [0.6, 0.52]]},
               {"property": "scale.y", "keys": [[0, 0.62], [0.1, 0.55], [0.6, 0.52]]},
               {"property": "alpha", "keys": [[0, 1], [0.35, 1], [0.6, 0]]}],
    "events": [{"time": 0.6, "call": "DestroyThing"}]}},
  "states": [{"name": "Pop", "clip": "Pop"}]
})";

struct RatingArt {
  std::shared_ptr<engine::Sprite> sick, good, bad, shit;
  std::shared_ptr<engine::RuntimeAnimatorController> controller;
};

// The sheet the content's rating pictures are on ("" without them).
std::string RatingSheet() {
  const menu_art::Anim* anim = menu_art::HasAnim("Rating Sick") ? menu_art::FindAnim("Rating Sick") : nullptr;
  return anim ? engine::AssetPaths::Resolve(anim->sheet) : std::string();
}

const RatingArt& Ratings() {
  // Made once per asset root, and again when the sheet cache has let the pictures' sheet go.
  static std::string root;
  static RatingArt art;
  const std::string sheet = RatingSheet();
  if (art.controller && root == engine::AssetPaths::root() && (sheet.empty() || engine::SheetCache::Holds(sheet))) {
    if (!sheet.empty()) engine::SheetCache::Keep(engine::SpriteSheet::Load(sheet));  // kept as used now
    return art;
  }
  root = engine::AssetPaths::root();
  art = RatingArt{};
  art = [] {
    // The content's pictures and popup animation when they are there; words otherwise.
    RatingArt a;
    auto picture = [](const char* anim, const char* word, Color c) {
      return menu_art::HasAnim(anim) ? menu_art::Frame(anim) : TextPicture(word, 90, c, 6);
    };
    a.sick = picture("Rating Sick", "Sick!!", Color{0.4f, 0.95f, 1.f, 1});
    a.good = picture("Rating Good", "Good", Color{0.5f, 1.f, 0.45f, 1});
    a.bad = picture("Rating Bad", "Bad", Color{1.f, 0.62f, 0.25f, 1});
    a.shit = picture("Rating Shit", "Shit", Color{0.7f, 0.55f, 0.45f, 1});
    if (menu_art::HasAnim("Rating Sick")) a.controller = menu_art::ContentController("rating");
    if (!a.controller) a.controller = PlaySceneController(kRatingJson, "rating popup");
    return a;
  }();
  if (!sheet.empty()) engine::SheetCache::Keep(engine::SpriteSheet::Load(sheet));
  return art;
}

}  // namespace

engine::Prefab RatingPopupPrefab() {
  Ratings();  // cut now, while the scene is built: the first rating of a song costs no frame
  return engine::Prefab{"Rating", [](GameObject& root) {
                          const RatingArt& art = Ratings();
                          // Beside the centre of the view, wherever the camera has glided to.
                          engine::Vector3 at{1.6f, 0.9f, 0};
                          if (engine::Camera* cam = engine::Camera::main()) {
                            const engine::Vector3 c = cam->transform().position();
                            at = {c.x + at.x, c.y + at.y, 0};
                          }
                          root.transform().SetPosition(at);
                          root.transform().SetLocalScale({0.55f, 0.55f, 1});
                          auto* sr = root.AddComponent<engine::SpriteRenderer>();
                          sr->sortingOrder = 140;
                          auto* rate = root.AddComponent<RateObject>();
                          rate->sick = art.sick;
                          rate->good = art.good;
                          rate->bad = art.bad;
                          rate->shit = art.shit;
                          rate->spriteRenderer = sr;
                          root.AddComponent<engine::Animator>()->runtimeAnimatorController = art.controller;
                          // Without its animation (a controller that failed to load) it still goes.
                          if (!art.controller) engine::Destroy(&root, 0.6f);
                        }};
}

}  // namespace Gloamreel
