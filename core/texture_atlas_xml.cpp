#include "core/texture_atlas_xml.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Gloamreel {
namespace {
int IntAttribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return 0;  // an absent number reads as 0
  const char* text = a.value();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == text || *end != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    throw std::runtime_error(std::string("attribute \"") + name + "\" of <" + node.name() + "> is not an integer: \"" + text + "\"");
  return int(v);
}
}  // namespace

TextureAtlasXml TextureAtlasXml::FromXml(const pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "TextureAtlas")
    throw std::runtime_error(std::string("the root element is <") + root.name() + ">, not <TextureAtlas>");
  TextureAtlasXml atlas;
  if (auto a = root.attribute("imagePath")) atlas.imagePath = a.value();
  for (pugi::xml_node n : root.children("SubTexture")) {
    SubTextureXml f;
    if (auto a = n.attribute("name")) f.name = a.value();
    f.x = IntAttribute(n, "x");
    f.y = IntAttribute(n, "y");
    f.width = IntAttribute(n, "width");
    f.height = IntAttribute(n, "height");
    f.frameX = IntAttribute(n, "frameX");
    f.frameY = IntAttribute(n, "frameY");
    f.frameWidth = IntAttribute(n, "frameWidth");
    f.frameHeight = IntAttribute(n, "frameHeight");
    atlas.frame.push_back(std::move(f));
  }
  return atlas;
}

}  // namespace Gloamreel
