/*
 * Loads a custom character in two stages: checking, then decoding and cutting. LoadAnimations
 * reads the XML, checks the image header and the frame rectangles, and turns the record's frame
 * names into sheet indices kept in a PendingFrames. Cut uses those indices to fill the animations,
 * either at once or when LoadFrames asks for them. Between the stages pending_ holds the waiting
 * work and failed_ remembers a decode that went wrong.
 */
#include "core/vantry_character.h"

#include <stdexcept>
#include <unordered_map>

#include "core/global_data_sfutt.h"
#include "core/mod_images.h"
#include "core/texture_atlas_xml.h"
#include "engine/io/asset_resolver.h"
#include "engine/platform/log.h"

namespace Gloamreel {

void VantryCharacter::LoadAnimations(const ExportableVantryCharacter& loadedThing, const std::string& filePath,
                                     Frames frames) {
  characterName = loadedThing.characterName;
  xmlPath = loadedThing.xmlPath;
  piviots = loadedThing.piviots;
  // Old frames and any waiting sheet are dropped before the folder is read, so a load that throws
  // leaves no frames of the previous character behind.
  animations.clear();
  pending_.reset();
  failed_ = false;

  const engine::AssetResolver folder(filePath, "the character folder \"" + filePath + "\"");
  PendingFrames p;
  p.xmlFile = folder.Resolve("character.xml", engine::AssetResolver::Names::Plain);
  const std::optional<TextureAtlasXml> atlas = GlobalDataSfutt::ImportXml<TextureAtlasXml>(p.xmlFile);
  if (!atlas) throw std::runtime_error("\"" + p.xmlFile + "\" cannot be read as a sprite sheet");
  if (atlas->frame.size() > ModImages::kMaxFrames)
    throw std::runtime_error("\"" + p.xmlFile + "\" has " + std::to_string(atlas->frame.size()) +
                             " frames; a sheet may have at most " + std::to_string(ModImages::kMaxFrames));
  if (!atlas->imagePath || atlas->imagePath->empty())
    throw std::runtime_error("\"" + p.xmlFile + "\" names no sheet image (imagePath)");
  try {
    p.imageFile = folder.Resolve(*atlas->imagePath);
  } catch (const std::exception& e) {
    throw std::runtime_error("\"" + p.xmlFile + "\": its image " + e.what());
  }
  const engine::ImageHeader image = ModImages::Check(p.imageFile);
  p.sheet = atlas->SheetData();
  for (const engine::SpriteSheetFrame& f : p.sheet.frames) {
    if (f.width <= 0 || f.height <= 0) continue;  // a blank frame shows nothing
    // The sums are made in 64 bits because x and width come from the XML: x 2147483647 plus width
    // 1 would overflow an int.
    if (f.x < 0 || f.y < 0 || std::int64_t(f.x) + f.width > image.width || std::int64_t(f.y) + f.height > image.height)
      throw std::runtime_error("\"" + p.xmlFile + "\": frame \"" + f.name + "\" lies outside the " +
                               std::to_string(image.width) + " by " + std::to_string(image.height) + " image");
  }

  // Each animation shows the sheet's frames in sheet order, each once per time the record
  // lists its name.
  for (const char* name : kAnimationNames) {
    const std::vector<std::string>* listed = loadedThing.FindAnimation(name);
    if (!listed) {
      // With an empty sheet, a missing animation is accepted and still gets its entry, holding no
      // frames.
      if (!p.sheet.frames.empty())
        throw std::runtime_error("the character record has no animation \"" + std::string(name) + "\"");
      p.picks.emplace_back(name, std::vector<std::size_t>{});
      continue;
    }
    std::unordered_map<std::string, std::size_t> times;
    for (const std::string& f : *listed) ++times[f];
    std::vector<std::size_t> picks;
    // Walking the sheet, not the record, sets the order: a record listing b, a, b against a sheet
    // of a, b gives the picks 0, 1, 1. Listed names that the sheet lacks add nothing.
    for (std::size_t i = 0; i < p.sheet.frames.size(); ++i) {
      auto it = times.find(p.sheet.frames[i].name);
      if (it == times.end()) continue;
      if (picks.size() + it->second > kMaxAnimationFrames)
        throw std::runtime_error("the animation \"" + std::string(name) + "\" would be longer than " +
                                 std::to_string(kMaxAnimationFrames) + " frames");
      picks.insert(picks.end(), it->second, i);
    }
    p.picks.emplace_back(name, std::move(picks));
  }

  for (int i = 0; i < 2; ++i) {
    const std::string icon = folder.Resolve(i == 0 ? "icon.png" : "icon-ded.png", engine::AssetResolver::Names::Plain);
    icons[i] = ModImages::LoadWholeSprite(icon);
  }

  if (frames == Frames::WhenFirstUsed) {
    pending_ = std::move(p);
    return;
  }
  Cut(p, ModImages::LoadTexture(p.imageFile));
}

void VantryCharacter::Cut(const PendingFrames& p, const std::shared_ptr<engine::Texture>& texture) {
  auto sheet = engine::SpriteSheet::FromData(p.sheet, texture, p.xmlFile, engine::SheetRules::Mod);
  const std::vector<std::shared_ptr<engine::Sprite>> sprites = sheet->CutFrames();
  animations.clear();
  for (const auto& [name, picks] : p.picks) {
    std::vector<std::shared_ptr<engine::Sprite>> list;
    list.reserve(picks.size());
    // Picks are positions in p.sheet.frames, so the cut sprites must match those frames one for
    // one. A frame picked twice shares one sprite.
    for (std::size_t i : picks) list.push_back(sprites[i]);
    animations[name] = std::move(list);
  }
}

bool VantryCharacter::LoadFrames() {
  // This test must come first: a failed decode also empties pending_, which the next test would
  // take for success.
  if (failed_) return false;
  if (!pending_) return true;
  try {
    Cut(*pending_, ModImages::LoadTexture(pending_->imageFile));
    pending_.reset();
    return true;
  } catch (const std::exception& e) {
    failed_ = true;
    engine::Log::Error("The sprite sheet of the character \"" + characterName + "\" cannot be used: " + e.what());
    pending_.reset();
    return false;
  }
}

}  // namespace Gloamreel
