#pragma once
// SheetFile: a sprite sheet read from a folder of outside content (a mod's stage or character
// folder, or a folder picked in an editor): the sheet description, the image it names and the
// frames cut from that image by the mods' rule (upright, pivot at the middle of the bottom
// edge, 100 pixels per unit), in sheet order. Every name the description gives stays inside the
// folder: an imagePath that is absolute or leads out through ".." is refused, and the image is
// checked against ModImages' limits before it is decoded.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/asset_resolver.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Gloamreel {

struct SheetFile {
  std::string xmlFile;    // the description's full path
  std::string imagePath;  // the image's name as the description gives it
  std::string imageFile;  // the image's full path
  std::shared_ptr<engine::Texture> texture;
  // One per frame of the description, in its order; a blank frame (no width or height) is null.
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  std::vector<std::string> frameNames;

  // Reads `xmlName` of `folder` ("bg.xml"; a plain name) and its image. Throws
  // std::runtime_error naming the file at fault: the description missing or unreadable
  // ("Exception importing xml file: " and the reason are logged first), over ModImages' frame
  // limit, naming no image or one outside the folder; the image missing, not a picture, over
  // the size limits, or smaller than a frame needs. An image already decoded can be passed in
  // to be used when the description names that same file.
  static SheetFile Load(const engine::AssetResolver& folder, const std::string& xmlName,
                        const std::string& decodedFile = {}, std::shared_ptr<engine::Texture> decoded = {});

  // The text of the sheet description `xmlFile` naming `image` as its image instead (an editor
  // copies a sheet into another folder under a name of its own). Throws std::runtime_error
  // naming the file when it cannot be read or is no sprite sheet.
  static std::string WithImage(const std::string& xmlFile, const std::string& image);
};

}  // namespace Gloamreel
