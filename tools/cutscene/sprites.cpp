/*
 * Loads a sprite sheet and draws its frames at any scale, mirrored or not, onto a cairo context.
 * The constructor reads the XML and the image and checks each frame's rectangle against the image
 * size. Animation then picks frames by name, and Draw places one by its anchor, the bottom middle
 * of the untrimmed frame. Draw goes through ScaledFrame, which keeps every scaled copy in a cache
 * until the sheet is destroyed, so a scale that changes continuously adds a surface per step.
 */
#include "sprites.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace cutscene {

SpriteSheet::SpriteSheet(const std::string& xmlPath) : path_(xmlPath) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(xmlPath.c_str());
  if (!parsed) throw std::runtime_error("\"" + xmlPath + "\": " + parsed.description());
  pugi::xml_node atlas = doc.child("TextureAtlas");
  if (!atlas) throw std::runtime_error("\"" + xmlPath + "\": no TextureAtlas element");
  std::string imageName = atlas.attribute("imagePath").as_string();
  if (imageName.empty() || imageName.find('/') != std::string::npos)
    throw std::runtime_error("\"" + xmlPath + "\": imagePath must name a file next to the sheet");
  const std::string imagePath = (std::filesystem::path(xmlPath).parent_path() / imageName).string();
  // Cairo reports a failed load through the surface's status, not through a null pointer.
  image_ = cairo_image_surface_create_from_png(imagePath.c_str());
  if (cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("\"" + imagePath + "\": " + cairo_status_to_string(cairo_surface_status(image_)));
  const int iw = cairo_image_surface_get_width(image_), ih = cairo_image_surface_get_height(image_);
  for (pugi::xml_node n : atlas.children("SubTexture")) {
    SpriteFrame f;
    f.name = n.attribute("name").as_string();
    f.x = n.attribute("x").as_int();
    f.y = n.attribute("y").as_int();
    f.width = n.attribute("width").as_int();
    f.height = n.attribute("height").as_int();
    f.frameX = n.attribute("frameX").as_int(0);
    f.frameY = n.attribute("frameY").as_int(0);
    // A sheet without trim data gets the stored size as the untrimmed size, so the anchor is the
    // bottom middle of the rectangle itself.
    f.frameWidth = n.attribute("frameWidth").as_int(f.width);
    f.frameHeight = n.attribute("frameHeight").as_int(f.height);
    if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0 || f.x + f.width > iw || f.y + f.height > ih)
      throw std::runtime_error("\"" + xmlPath + "\": frame \"" + f.name + "\" lies outside the image");
    frames_.push_back(std::move(f));
  }
}

SpriteSheet::~SpriteSheet() {
  for (auto& [key, s] : scaled_) cairo_surface_destroy(s.surface);
  if (image_) cairo_surface_destroy(image_);
}

// The rest of the name must be digits: "idle" matches "idle0001" but neither "idle" nor "idle
// left0001". The pointers refer into frames_, so they are valid only while the sheet lives.
std::vector<const SpriteFrame*> SpriteSheet::Animation(const std::string& prefix) const {
  std::vector<const SpriteFrame*> out;
  for (const SpriteFrame& f : frames_) {
    if (f.name.size() <= prefix.size() || f.name.compare(0, prefix.size(), prefix) != 0) continue;
    bool digits = true;
    for (std::size_t i = prefix.size(); i < f.name.size(); ++i)
      digits &= std::isdigit(static_cast<unsigned char>(f.name[i])) != 0;
    if (digits) out.push_back(&f);
  }
  if (out.empty()) throw std::runtime_error("\"" + path_ + "\" has no frames \"" + prefix + "\"");
  return out;
}

// A frame is scaled once (with a good filter) and then copied at whole pixels: far cheaper than
// filtering the full-size frame for every picture.
const SpriteSheet::Scaled& SpriteSheet::ScaledFrame(const SpriteFrame& f, double scale, bool mirror) const {
  char key[64];
  // The frame's address is part of the key, so pass frames obtained from this sheet, not copies.
  // Scales that agree to five decimals share one surface.
  std::snprintf(key, sizeof key, "%p %.5f %d", static_cast<const void*>(&f), scale, mirror ? 1 : 0);
  auto it = scaled_.find(key);
  if (it != scaled_.end()) return it->second;
  // The stored rectangle relative to the anchor (bottom-middle of the untrimmed frame).
  const double left = -f.frameWidth / 2.0 - f.frameX, top = -f.frameHeight - f.frameY;
  // Mirroring turns the right edge into the left one: left -40 and width 60 put the right edge at
  // 20, so x0 is -20 at scale 1.
  const double x0 = mirror ? -(left + f.width) * scale : left * scale, y0 = top * scale;
  // The two spare pixels hold the fraction lost to floor and a margin of one pixel. At x0 = -20.4
  // the surface starts at -22 and the picture 1.6 pixels into it.
  const int w = int(std::ceil(f.width * scale)) + 2, h = int(std::ceil(f.height * scale)) + 2;
  Scaled s;
  s.left = std::floor(x0) - 1;
  s.top = std::floor(y0) - 1;
  s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s.surface);
  cairo_translate(cr, x0 - s.left, y0 - s.top);
  if (mirror) {
    // The negative scale flips the picture to the left of the origin; moving by its scaled width
    // first brings it back onto the surface.
    cairo_translate(cr, f.width * scale, 0);
    cairo_scale(cr, -scale, scale);
  } else {
    cairo_scale(cr, scale, scale);
  }
  // The source is the whole sheet, so the clip keeps neighbouring frames from being painted.
  cairo_rectangle(cr, 0, 0, f.width, f.height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image_, -f.x, -f.y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The map takes over the surface, and its entries do not move when others are added, so the
  // returned reference stays valid.
  return scaled_.emplace(key, s).first->second;
}

void SpriteSheet::Draw(cairo_t* cr, const SpriteFrame& f, double x, double y, double scale, bool mirror) const {
  const Scaled& s = ScaledFrame(f, scale, mirror);
  // Both offsets are whole numbers, so pixels are copied without filtering; movement smaller than
  // a pixel does not show.
  cairo_set_source_surface(cr, s.surface, std::round(x) + s.left, std::round(y) + s.top);
  cairo_paint(cr);
}

}  // namespace cutscene
