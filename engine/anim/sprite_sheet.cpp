#include "engine/anim/sprite_sheet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/io/asset_resolver.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Frame numbers are whole pixels. Some exporters write "12.0", which is accepted; anything
// that is not a plain number, or absurdly large, is refused rather than guessed at.
constexpr double kMaxPixels = 1 << 24;

int ReadNumber(const pugi::xml_node& node, const char* attribute, const std::string& frameName, bool required,
               int fallback) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) {
    if (!required) return fallback;
    throw std::runtime_error("SubTexture \"" + frameName + "\" has no " + attribute);
  }
  const char* text = a.value();
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == text || !end || *end != '\0' || !std::isfinite(v) || std::floor(v) != v || std::fabs(v) > kMaxPixels)
    throw std::runtime_error("SubTexture \"" + frameName + "\": " + attribute + "=\"" + text +
                             "\" is not a whole number of pixels");
  return int(v);
}

std::string CacheKey(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

std::unordered_map<std::string, std::weak_ptr<SpriteSheet>>& Cache() {
  static std::unordered_map<std::string, std::weak_ptr<SpriteSheet>> cache;
  return cache;
}

}  // namespace

SpriteSheetData SpriteSheet::Parse(std::string_view xml) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
  if (!ok) throw std::runtime_error(std::string("not valid XML: ") + ok.description());
  pugi::xml_node atlas = doc.child("TextureAtlas");
  if (!atlas) throw std::runtime_error("no TextureAtlas element");
  SpriteSheetData data;
  data.imagePath = atlas.attribute("imagePath").value();
  for (pugi::xml_node n = atlas.child("SubTexture"); n; n = n.next_sibling("SubTexture")) {
    SpriteSheetFrame f;
    pugi::xml_attribute name = n.attribute("name");
    if (!name) throw std::runtime_error("a SubTexture has no name");
    f.name = name.value();
    f.x = ReadNumber(n, "x", f.name, true, 0);
    f.y = ReadNumber(n, "y", f.name, true, 0);
    f.width = ReadNumber(n, "width", f.name, true, 0);
    f.height = ReadNumber(n, "height", f.name, true, 0);
    if (f.width < 0 || f.height < 0) throw std::runtime_error("SubTexture \"" + f.name + "\" has a negative size");
    f.trimmed = bool(n.attribute("frameWidth")) || bool(n.attribute("frameHeight")) || bool(n.attribute("frameX")) ||
                bool(n.attribute("frameY"));
    if (f.trimmed) {
      f.frameX = ReadNumber(n, "frameX", f.name, false, 0);
      f.frameY = ReadNumber(n, "frameY", f.name, false, 0);
      f.frameWidth = ReadNumber(n, "frameWidth", f.name, false, f.width);
      f.frameHeight = ReadNumber(n, "frameHeight", f.name, false, f.height);
      if (f.frameWidth <= 0 || f.frameHeight <= 0)
        throw std::runtime_error("SubTexture \"" + f.name + "\" has an empty untrimmed frame");
    } else {
      f.frameWidth = f.width;
      f.frameHeight = f.height;
    }
    data.frames.push_back(std::move(f));
  }
  return data;
}

std::shared_ptr<SpriteSheet> SpriteSheet::FromData(SpriteSheetData data, std::shared_ptr<Texture> texture,
                                                   std::string path) {
  if (!texture) throw std::runtime_error("no image");
  auto sheet = std::shared_ptr<SpriteSheet>(new SpriteSheet());
  sheet->path_ = std::move(path);
  const int w = texture->width(), h = texture->height();
  for (const auto& f : data.frames) {
    if (f.width > 0 && f.height > 0 &&
        (f.x < 0 || f.y < 0 || std::int64_t(f.x) + f.width > w || std::int64_t(f.y) + f.height > h)) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "\" (%d, %d, %d by %d) lies outside the %d by %d image", f.x, f.y, f.width,
                    f.height, w, h);
      throw std::runtime_error("frame \"" + f.name + buf);
    }
  }
  sheet->texture_ = std::move(texture);
  sheet->frames_ = std::move(data.frames);
  for (std::size_t i = 0; i < sheet->frames_.size(); ++i) sheet->byName_.emplace(sheet->frames_[i].name, i);
  return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::LoadOrThrow(const std::string& path) {
  const std::string key = CacheKey(path);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end())
    if (auto live = it->second.lock()) return live;
  try {
    SpriteSheetData data = Parse(Files::ReadAllText(path));
    const std::filesystem::path xmlPath(path);
    const std::string folder = xmlPath.parent_path().string();
    const AssetResolver beside(folder.empty() ? "." : folder, "the sheet's folder");
    std::string image = data.imagePath;
    if (image.empty()) image = xmlPath.filename().replace_extension(".png").string();
    std::string imageFile;
    try {
      imageFile = beside.Resolve(image);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("the image ") + e.what());
    }
    auto texture = Texture::LoadFromFile(imageFile);
    if (!texture) throw std::runtime_error("its image \"" + image + "\" could not be read");
    auto sheet = FromData(std::move(data), std::move(texture), path);
    cache[key] = sheet;
    return sheet;
  } catch (const std::exception& e) {
    throw std::runtime_error("Sprite sheet \"" + path + "\": " + e.what());
  }
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::string& path) {
  try {
    return LoadOrThrow(path);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

const SpriteSheetFrame* SpriteSheet::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &frames_[it->second];
}

std::vector<const SpriteSheetFrame*> SpriteSheet::FramesWithPrefix(std::string_view prefix) const {
  std::vector<const SpriteSheetFrame*> out;
  for (const auto& f : frames_) {
    std::string_view n = f.name;
    if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix) continue;
    bool digits = true;
    for (char c : n.substr(prefix.size()))
      if (c < '0' || c > '9') { digits = false; break; }
    if (digits) out.push_back(&f);
  }
  return out;
}

std::shared_ptr<Sprite> SpriteSheet::GetSprite(const SpriteSheetFrame& frame, Vector2 pivot,
                                               float pixelsPerUnit) const {
  if (frame.width <= 0 || frame.height <= 0) return nullptr;  // a blank frame shows nothing
  char key[96];
  std::snprintf(key, sizeof key, "|%a|%a|%a", pivot.x, pivot.y, pixelsPerUnit);
  std::string k = frame.name + key;
  if (auto it = sprites_.find(k); it != sprites_.end()) return it->second;
  // The pivot is given over the untrimmed frame; re-express it over the stored rectangle,
  // which starts (-frameX, -frameY) pixels into the untrimmed frame (top-down rows).
  const float px = float(frame.frameX) + pivot.x * float(frame.frameWidth);
  const float pyDown = float(frame.frameY) + (1.f - pivot.y) * float(frame.frameHeight);
  const Vector2 local{px / float(frame.width), 1.f - pyDown / float(frame.height)};
  auto sprite = Sprite::FromTopLeftRect(texture_, frame.x, frame.y, frame.width, frame.height, local, pixelsPerUnit,
                                        frame.name);
  sprites_.emplace(std::move(k), sprite);
  return sprite;
}

}  // namespace engine
