/*
 * Turns a sheet description and its image into cut frames, and can rewrite a description to name
 * another image. Load resolves and parses the description, checks it, obtains the texture and cuts
 * last; a failing step throws, so a caller never receives a half-filled SheetFile. WithImage works
 * on the XML text alone and neither opens the image nor writes a file.
 */
#include "mods/sheet_file.h"

#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "core/global_data_sfutt.h"
#include "core/mod_images.h"
#include "core/texture_atlas_xml.h"
#include "engine/anim/sprite_sheet.h"

namespace Gloamreel {

SheetFile SheetFile::Load(const engine::AssetResolver& folder, const std::string& xmlName,
                          const std::string& decodedFile, std::shared_ptr<engine::Texture> decoded) {
  SheetFile out;
  out.xmlFile = folder.Resolve(xmlName, engine::AssetResolver::Names::Plain);
  const std::optional<TextureAtlasXml> atlas = GlobalDataSfutt::ImportXml<TextureAtlasXml>(out.xmlFile);
  if (!atlas) throw std::runtime_error("\"" + out.xmlFile + "\" cannot be read as a sprite sheet");
  // Checked before the image is touched, so an oversized description costs no decoding.
  if (atlas->frame.size() > ModImages::kMaxFrames)
    throw std::runtime_error("\"" + out.xmlFile + "\" has " + std::to_string(atlas->frame.size()) +
                             " frames; a sheet may have at most " + std::to_string(ModImages::kMaxFrames));
  if (!atlas->imagePath || atlas->imagePath->empty())
    throw std::runtime_error("\"" + out.xmlFile + "\" names no sheet image (imagePath)");
  out.imagePath = *atlas->imagePath;
  try {
    out.imageFile = folder.Resolve(out.imagePath);
  } catch (const std::exception& e) {
    throw std::runtime_error("\"" + out.xmlFile + "\": its image " + e.what());
  }
  // A passed texture counts only if its path equals the resolved one exactly; otherwise the image
  // is loaded from its file.
  out.texture = decoded && out.imageFile == decodedFile ? std::move(decoded) : ModImages::LoadTexture(out.imageFile);
  auto sheet = engine::SpriteSheet::FromData(atlas->SheetData(), out.texture, out.xmlFile, engine::SheetRules::Mod);
  out.frames = sheet->CutFrames();
  for (const auto& f : sheet->frames()) out.frameNames.push_back(f.name);
  return out;
}

std::string SheetFile::WithImage(const std::string& xmlFile, const std::string& image) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(xmlFile.c_str());
  if (!r) throw std::runtime_error("\"" + xmlFile + "\" cannot be read: " + r.description());
  pugi::xml_node atlas = doc.child("TextureAtlas");
  if (!atlas) throw std::runtime_error("\"" + xmlFile + "\" is not a sprite sheet (its root is not TextureAtlas)");
  pugi::xml_attribute a = atlas.attribute("imagePath");
  // set_value below then serves both cases, an existing attribute and one just added.
  if (!a) a = atlas.prepend_attribute("imagePath");
  a.set_value(image.c_str());
  std::ostringstream text;
  // pugixml's default parsing skips comments, so the returned text lacks them; it is UTF-8
  // whatever the source's encoding was.
  doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

}  // namespace Gloamreel
