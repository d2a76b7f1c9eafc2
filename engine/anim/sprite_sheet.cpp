#include "engine/anim/sprite_sheet.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/io/asset_resolver.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

std::string CacheKey(const std::string& path, SheetRules rules) {
  std::string key = std::filesystem::path(path).lexically_normal().string();
  if (rules == SheetRules::Mod) key += "|mod";
  return key;
}

// Built-in sheets must give every frame its name and rectangle.
void RequireBuiltInFields(const SpriteSheetXmlFrame& x) {
  if (!x.name) throw std::runtime_error("a SubTexture has no name");
  using A = SpriteSheetXmlFrame;
  const std::pair<A::Attribute, const char*> needed[] = {{A::kX, "x"}, {A::kY, "y"}, {A::kWidth, "width"}, {A::kHeight, "height"}};
  for (const auto& [bit, attribute] : needed)
    if (!x.Has(bit)) throw std::runtime_error("SubTexture \"" + *x.name + "\" has no " + attribute);
}

std::unordered_map<std::string, std::weak_ptr<SpriteSheet>>& Cache() {
  static std::unordered_map<std::string, std::weak_ptr<SpriteSheet>> cache;
  return cache;
}

}  // namespace

SpriteSheetData SpriteSheet::Parse(std::string_view xml, SheetRules rules) {
  return FromXml(SpriteSheetXml::Parse(xml), rules);
}

SpriteSheetData SpriteSheet::FromXml(const SpriteSheetXml& xml, SheetRules rules) {
  SpriteSheetData data;
  data.imagePath = xml.imagePath.value_or("");
  data.frames.reserve(xml.frames.size());
  for (const SpriteSheetXmlFrame& x : xml.frames) {
    if (rules == SheetRules::BuiltIn) RequireBuiltInFields(x);
    SpriteSheetFrame f;
    f.name = x.name.value_or("");
    f.x = x.x;
    f.y = x.y;
    f.width = x.width;
    f.height = x.height;
    f.trimmed = x.HasAny(SpriteSheetXmlFrame::kTrim);
    f.frameX = x.frameX;
    f.frameY = x.frameY;
    f.frameWidth = x.frameWidth;
    f.frameHeight = x.frameHeight;
    if (rules == SheetRules::BuiltIn) {
      if (f.trimmed) {
        if (!x.Has(SpriteSheetXmlFrame::kFrameWidth)) f.frameWidth = f.width;
        if (!x.Has(SpriteSheetXmlFrame::kFrameHeight)) f.frameHeight = f.height;
        if (f.frameWidth <= 0 || f.frameHeight <= 0)
          throw std::runtime_error("SubTexture \"" + f.name + "\" has an empty untrimmed frame");
      } else {
        f.frameWidth = f.width;
        f.frameHeight = f.height;
      }
    }
    data.frames.push_back(std::move(f));
  }
  return data;
}

std::shared_ptr<SpriteSheet> SpriteSheet::FromData(SpriteSheetData data, std::shared_ptr<Texture> texture,
                                                   std::string path, SheetRules rules) {
  if (!texture) throw std::runtime_error("no image");
  auto sheet = std::shared_ptr<SpriteSheet>(new SpriteSheet());
  sheet->path_ = std::move(path);
  sheet->rules_ = rules;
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

std::shared_ptr<SpriteSheet> SpriteSheet::LoadOrThrow(const std::string& path, SheetRules rules) {
  const std::string key = CacheKey(path, rules);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end())
    if (auto live = it->second.lock()) return live;
  try {
    SpriteSheetData data = Parse(Files::ReadAllText(path), rules);
    const std::filesystem::path xmlPath(path);
    const std::string folder = xmlPath.parent_path().string();
    const AssetResolver beside(folder.empty() ? "." : folder, "the sheet's folder");
    std::string image = data.imagePath;
    if (image.empty()) {
      // Our own sheets may leave the image to its usual name; a mod's must name it.
      if (rules == SheetRules::Mod) throw std::runtime_error("it names no image (imagePath)");
      image = xmlPath.filename().replace_extension(".png").string();
    }
    std::string imageFile;
    try {
      imageFile = beside.Resolve(image);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("the image ") + e.what());
    }
    // One texture per image, however many sheets name it. Our own images are decoded when
    // first drawn or uploaded (a scene about to show uploads what it holds); a mod's now, so
    // that a damaged one fails its sheet at once.
    auto texture = Texture::LoadShared(imageFile, rules == SheetRules::BuiltIn ? Texture::Decode::WhenNeeded
                                                                              : Texture::Decode::Now);
    if (!texture) throw std::runtime_error("its image \"" + image + "\" could not be read");
    auto sheet = FromData(std::move(data), std::move(texture), path, rules);
    // A decoded mod image goes into the renderer at once, so that its pixels go before the
    // next sheet is read.
    if (sheet->texture()->hasPixels()) Renderer::Upload(*sheet->texture());
    cache[key] = sheet;
    return sheet;
  } catch (const std::exception& e) {
    throw std::runtime_error("Sprite sheet \"" + path + "\": " + e.what());
  }
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(const std::string& path, SheetRules rules) {
  try {
    return LoadOrThrow(path, rules);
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
  // Shared per frame of this sheet (by place: two frames may share a name), pivot and scale.
  const bool own = !frames_.empty() && &frame >= frames_.data() && &frame < frames_.data() + frames_.size();
  char key[96];
  std::snprintf(key, sizeof key, "%zu|%a|%a|%a", own ? std::size_t(&frame - frames_.data()) : 0, pivot.x, pivot.y,
                pixelsPerUnit);
  if (own)
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  Vector2 local = pivot;  // a mod's frame: over its rectangle, whatever its trim fields say
  Sprite::Padding padding;
  if (rules_ == SheetRules::BuiltIn) {
    // The pivot is given over the untrimmed frame; re-express it over the stored rectangle,
    // which starts (-frameX, -frameY) pixels into the untrimmed frame (top-down rows). An
    // untrimmed frame is its own untrimmed frame (frameX = frameY = 0, same size).
    const float px = float(frame.frameX) + pivot.x * float(frame.frameWidth);
    const float pyDown = float(frame.frameY) + (1.f - pivot.y) * float(frame.frameHeight);
    local = {px / float(frame.width), 1.f - pyDown / float(frame.height)};
    // The margins the trim cut away: the whole frame still fills a UI picture's box.
    padding = {float(-frame.frameX), float(frame.frameHeight - frame.height + frame.frameY),
               float(frame.frameWidth - frame.width + frame.frameX), float(-frame.frameY)};
  }
  const float bottom = float(texture_->height()) - float(frame.y) - float(frame.height);
  auto sprite = Sprite::CreateTrimmed(texture_, Rect{float(frame.x), bottom, float(frame.width), float(frame.height)}, local,
                                      padding, pixelsPerUnit, frame.name);
  if (own) sprites_.emplace(key, sprite);
  return sprite;
}

std::vector<std::shared_ptr<Sprite>> SpriteSheet::CutFrames() const {
  std::vector<std::shared_ptr<Sprite>> out;
  out.reserve(frames_.size());
  for (const SpriteSheetFrame& f : frames_) out.push_back(GetSprite(f));  // middle of the bottom edge, 100 px a unit
  return out;
}

}  // namespace engine
