/*
 * Copies a parsed sheet description into TextureAtlasXml, then into the engine's sheet data,
 * keeping the frame order both times. FromXml leaves the reading to the engine's sheet reader.
 */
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

engine::SpriteSheetData TextureAtlasXml::SheetData() const {
  engine::SpriteSheetData d;
  // An absent path and an empty one look the same from here on; code that must tell them apart has
  // to test imagePath itself.
  d.imagePath = imagePath.value_or("");
  d.frames.reserve(frame.size());
  for (const SubTextureXml& s : frame) {
    engine::SpriteSheetFrame f;
    f.name = s.name.value_or("");
    f.x = s.x, f.y = s.y, f.width = s.width, f.height = s.height;
    f.frameX = s.frameX, f.frameY = s.frameY, f.frameWidth = s.frameWidth, f.frameHeight = s.frameHeight;
    d.frames.push_back(std::move(f));
  }
  return d;
}

}  // namespace Gloamreel
