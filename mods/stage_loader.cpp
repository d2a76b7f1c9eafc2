#include "mods/stage_loader.h"

#include <stdexcept>

#include "core/mod_images.h"
#include "engine/io/asset_resolver.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "mods/runtime_level_object.h"
#include "mods/sheet_file.h"
#include "play/stage_settings.h"

namespace Gloamreel {
namespace {

using engine::AssetResolver;

// The frames of an animated object: its sheet description beside its image, and the sheet
// image that names, cut as characters' frames are. `imageFile` and `image` are the object's
// own picture, reused when the sheet names the same file.
void LoadFrames(RuntimeLevelObject& object, const AssetResolver& folder, const std::string& imageName,
                const std::string& imageFile, const std::shared_ptr<engine::Texture>& image) {
  const std::string xmlName = ExportableLevelObject::SheetXmlName(imageName);
  engine::Log::Info(folder.Resolve(xmlName, AssetResolver::Names::Plain));
  SheetFile sheet = SheetFile::Load(folder, xmlName, imageFile, image);
  object.frames = std::move(sheet.frames);
  object.frameNames = std::move(sheet.frameNames);
}

}  // namespace

void StageLoader::Start() {
  Instance = this;
  if (stageToLoad) LoadStage(*stageToLoad, pathToLoad);
}

void StageLoader::LoadStage(const Level& stage, const std::string& path) {
  objects_.clear();
  const AssetResolver folder(path, "the stage folder \"" + path + "\"");
  const std::vector<ExportableLevelObject> none;
  const std::vector<ExportableLevelObject>& list = stage.levelObjects ? *stage.levelObjects : none;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ExportableLevelObject& o = list[i];
    engine::GameObject* go = engine::GameObject::Create("No Name Sad");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    try {
      if (!o.imageName || o.imageName->empty()) throw std::runtime_error("it names no image (imageName)");
      const std::string imageFile = folder.Resolve(*o.imageName, AssetResolver::Names::Plain);
      const auto image = ModImages::LoadTexture(imageFile);
      renderer->sprite = engine::Sprite::FromTexture(image, {0.f, 0.f}, 100.f);
      renderer->sortingOrder = o.layer;
      go->transform().SetLocalPosition({o._position.x, o._position.y, 0});
      go->transform().SetLocalScale({o._scale.x, o._scale.y, 1});
      if (o.hasAnimation) {
        auto* animated = go->AddComponent<RuntimeLevelObject>();
        animated->spriteRenderer = renderer;
        animated->defAnim = o.defID;
        LoadFrames(*animated, folder, *o.imageName, imageFile, image);
        animated->OrderAnimations();
        // Shown from the start as it will bop: the default animation's first frame (rather than
        // the whole sheet picture, which would stand there until the first beat and then jump
        // by half a frame to where the frames are anchored).
        const auto& names = animated->animationNames();
        if (o.defID >= 0 && o.defID < int(names.size())) {
          const auto& first = animated->sprites[names[std::size_t(o.defID)]];
          if (!first.empty()) renderer->sprite = first.front();
        }
      }
      objects_.push_back(go);
    } catch (const std::exception& e) {
      engine::Log::Error("The stage \"" + path + "\": object " + std::to_string(i + 1) +
                         (o.imageName ? " (\"" + *o.imageName + "\")" : std::string()) + " is left out: " + e.what());
      engine::Destroy(go);
    }
  }
  if (StageSettings* settings = StageSettings::instance.Get()) {
    if (engine::GameObject* cam = settings->playerCam.Get())
      cam->transform().SetPosition({stage.bfCamPos.x, stage.bfCamPos.y, 0});
    if (engine::GameObject* cam = settings->enemyCam.Get())
      cam->transform().SetPosition({stage.enemyCamPos.x, stage.enemyCamPos.y, 0});
  } else {
    engine::Log::Error("The stage \"" + path + "\" has no stage settings: its camera anchors were not moved");
  }
}

}  // namespace Gloamreel
