/*
 * Turns sprite-sheet XML into plain frame records with pugixml. Parse loads the text and hands the
 * document to Read, which walks the root's SubTexture children in file order and passes each
 * numeric attribute through ReadNumber to WholePixels. An absent number keeps its 0 and leaves its
 * bit in `given` clear, so a caller can tell it from a written 0. The first bad value throws, so a
 * caller gets the whole sheet or none of it.
 */
#include "engine/anim/sprite_sheet_xml.h"

#include <stdexcept>

#include <pugixml.hpp>

namespace engine {
namespace {

constexpr std::int64_t kMaxPixels = std::int64_t(1) << 24;

// How error messages name a frame: by its name, or by its place when it has none.
std::string FrameLabel(const SpriteSheetXmlFrame& f, std::size_t index) {
  if (f.name) return "SubTexture \"" + *f.name + "\"";
  return "SubTexture #" + std::to_string(index + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A whole number of pixels: blanks, an optional sign, decimal digits, optionally a point
// followed by zeros, blanks. Nothing on anything else.
std::optional<int> WholePixels(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t digitsFrom = i;
  std::int64_t v = 0;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Tested after each digit, so v stays near ten times the limit at most and cannot overflow,
    // however long the digits run. 16777216 passes, 16777217 does not.
    if (v > kMaxPixels) return std::nullopt;
  }
  // No digits: a blank value, a lone sign and ".5" all end here.
  if (i == digitsFrom) return std::nullopt;
  if (i < n && s[i] == '.') {
    // "-12.00" gets to the end and gives -12, and "12." passes too; "12.5" stops at the 5 and is
    // refused below.
    for (++i; i < n && s[i] == '0';) ++i;
  }
  if (i != n) return std::nullopt;
  return int(negative ? -v : v);
}

void ReadNumber(const pugi::xml_node& node, const char* attribute, SpriteSheetXmlFrame::Attribute bit, int& out,
                SpriteSheetXmlFrame& f, std::size_t index) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return;  // an absent number reads as 0
  const std::optional<int> v = WholePixels(a.value());
  if (!v)
    throw std::runtime_error(FrameLabel(f, index) + ": attribute \"" + attribute + "\" is not a whole number of pixels: \"" +
                             a.value() + "\"");
  out = *v;
  f.given |= bit;
}

}  // namespace

SpriteSheetXml SpriteSheetXml::Parse(std::string_view xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  if (!ok) throw std::runtime_error(std::string("not valid XML: ") + ok.description());
  return Read(doc);
}

SpriteSheetXml SpriteSheetXml::Read(const pugi::xml_document& doc) {
  const pugi::xml_node root = doc.document_element();
  if (!root) throw std::runtime_error("no root element, not <TextureAtlas>");
  if (std::string_view(root.name()) != "TextureAtlas")
    throw std::runtime_error(std::string("the root element is <") + root.name() + ">, not <TextureAtlas>");
  SpriteSheetXml sheet;
  if (pugi::xml_attribute a = root.attribute("imagePath")) sheet.imagePath = a.value();
  for (pugi::xml_node n = root.child("SubTexture"); n; n = n.next_sibling("SubTexture")) {
    const std::size_t index = sheet.frames.size();
    SpriteSheetXmlFrame f;
    // Read before the numbers, so that their error messages can name the frame.
    if (pugi::xml_attribute a = n.attribute("name")) f.name = a.value();
    using A = SpriteSheetXmlFrame;
    ReadNumber(n, "x", A::kX, f.x, f, index);
    ReadNumber(n, "y", A::kY, f.y, f, index);
    ReadNumber(n, "width", A::kWidth, f.width, f, index);
    ReadNumber(n, "height", A::kHeight, f.height, f, index);
    ReadNumber(n, "frameX", A::kFrameX, f.frameX, f, index);
    ReadNumber(n, "frameY", A::kFrameY, f.frameY, f, index);
    ReadNumber(n, "frameWidth", A::kFrameWidth, f.frameWidth, f, index);
    ReadNumber(n, "frameHeight", A::kFrameHeight, f.frameHeight, f, index);
    // Only the size is held to 0 or more; x, y and the trim offsets may be negative.
    if (f.width < 0 || f.height < 0) throw std::runtime_error(FrameLabel(f, index) + " has a negative size");
    sheet.frames.push_back(std::move(f));
  }
  return sheet;
}

}  // namespace engine
