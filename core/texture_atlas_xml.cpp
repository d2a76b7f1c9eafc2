#include "core/texture_atlas_xml.h"

#include "engine/anim/sprite_sheet_xml.h"

namespace Gloamreel {

TextureAtlasXml TextureAtlasXml::FromXml(const pugi::xml_document& doc) {
  const engine::SpriteSheetXml sheet = engine::SpriteSheetXml::Read(doc);
  TextureAtlasXml atlas;
  atlas.imagePath = sheet.imagePath;
  atlas.frame.reserve(sheet.frames.size());
  for (const engine::SpriteSheetXmlFrame& f : sheet.frames)
    atlas.frame.push_back({f.name, f.x, f.y, f.width, f.height, f.frameX, f.frameY, f.frameWidth, f.frameHeight});
  return atlas;
}

}  // namespace Gloamreel
