/*
 * Collects rendered frames, grouped by animation, and turns them into one packed PNG, an XML atlas
 * and a JSON manifest. Each frame is trimmed to its visible pixels and stored once, so animations
 * hold only references into the shared image list. Animation must come before Frame, Hold and
 * Note, which act on the animation added last. Write sets the image positions and the sheet size,
 * and Manifest reports that size, so Write has to run first.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "packer.h"
#include "png_write.h"
#include "quantize.h"

namespace artgen {

namespace {

constexpr int kPadding = 2;
constexpr int kMaxSheet = 4096;

// Each byte is XORed in before the multiply, and the unsigned product simply wraps. Passing an
// earlier result as h chains several blocks into one hash.
std::uint64_t Fnv(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  // Going through the input once means the ampersands of inserted entities are not escaped again.
  // Other bytes pass unchanged, so UTF-8 names survive.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string FrameName(const std::string& anim, int index) {
  char buf[16];
  // Pads to at least four digits, so frame 7 of idle is idle0007. Indexes above 9999 simply grow
  // longer, and the buffer holds any 32-bit int.
  std::snprintf(buf, sizeof buf, "%04d", index);
  return anim + buf;
}

void Sheet::Animation(const std::string& name, double fps, bool loop, Pivot pivot) {
  // A trailing digit would make frame names ambiguous: frame 0 of run1 and frame 10000 of run
  // would both be run10000.
  if (name.empty() || (name.back() >= '0' && name.back() <= '9'))
    throw std::logic_error("sheet " + name_ + ": animation name '" + name + "' must not end in a digit");
  for (auto& a : anims_)
    if (a.name == name) throw std::logic_error("sheet " + name_ + ": animation '" + name + "' twice");
  anims_.push_back({name, fps, loop, pivot, {}, nlohmann::json::object()});
}

Sheet::FrameRef Sheet::AddImage(const Canvas& c) {
  const int W = c.width(), H = c.height();
  const std::uint8_t* src = c.data();
  auto alpha = [&](int x, int y) {
    std::uint32_t p;
    // Pixels are 32-bit words with alpha in the top byte. Rows are found through the stride, which
    // may be larger than width * 4.
    std::memcpy(&p, src + std::size_t(y) * c.stride() + std::size_t(x) * 4, 4);
    return p >> 24;
  };
  // The smallest rectangle holding every pixel that shows; a frame showing nothing keeps one
  // clear pixel (a frame is never empty).
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;
  // Keeps the trim offset and the full canvas size, so the atlas can put the trimmed image back in
  // its place.
  FrameRef ref{0, x0, y0, W, H};
  auto img = std::make_shared<Image>();
  img->width = x1 - x0 + 1;
  img->height = y1 - y0 + 1;
  img->argb.resize(std::size_t(img->width) * img->height);
  for (int y = 0; y < img->height; ++y)
    std::memcpy(&img->argb[std::size_t(y) * img->width], src + std::size_t(y0 + y) * c.stride() + std::size_t(x0) * 4,
                std::size_t(img->width) * 4);
  // The inner call reads width and height as two adjacent ints, so Image must keep them side by
  // side.
  img->hash = Fnv(img->argb.data(), img->argb.size() * 4, Fnv(&img->width, sizeof(int) * 2));
  for (std::size_t i = 0; i < images_.size(); ++i) {
    const Image& o = *images_[i];
    // The hash is only a quick filter; the full pixel comparison decides, so a collision cannot
    // merge different images. The same drawing shifted on the canvas still shares one image,
    // because the offset lives in ref.
    if (o.hash == img->hash && o.width == img->width && o.height == img->height && o.argb == img->argb) {
      ref.image = int(i);
      return ref;
    }
  }
  images_.push_back(std::move(img));
  ref.image = int(images_.size() - 1);
  return ref;
}

void Sheet::Frame(const Canvas& canvas) {
  if (anims_.empty()) throw std::logic_error("sheet " + name_ + ": frame before any animation");
  anims_.back().frames.push_back(AddImage(canvas));
}

void Sheet::Hold(int count) {
  if (anims_.empty() || anims_.back().frames.empty()) throw std::logic_error("sheet " + name_ + ": nothing to hold");
  // Repeats the reference and not the pixels, and a count of 0 or less adds nothing. Pushing a
  // vector's own last element is valid even when it reallocates.
  for (int i = 0; i < count; ++i) anims_.back().frames.push_back(anims_.back().frames.back());
}

void Sheet::Note(const std::string& key, nlohmann::json value) {
  if (anims_.empty()) throw std::logic_error("sheet " + name_ + ": note before any animation");
  anims_.back().extra[key] = std::move(value);
}

SheetStats Sheet::Write(const std::string& dir) const {
  std::vector<PackRect> rects;
  for (auto& img : images_) rects.push_back({img->width, img->height});
  PackSize size = ShelfPack(rects, kPadding, kMaxSheet);
  int usedW = 1, usedH = 1;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // rects was filled in the order of images_, so the same index links a packed position to its
    // image. Write is const, but the images are reached through pointers and can still be updated.
    images_[i]->x = rects[i].x;
    images_[i]->y = rects[i].y;
    usedW = std::max(usedW, rects[i].x + rects[i].w + kPadding);
    usedH = std::max(usedH, rects[i].y + rects[i].h + kPadding);
  }
  width_ = std::min(size.width, usedW);
  height_ = std::min(size.height, usedH);

  // Unpremultiply into straight RGBA.
  std::vector<std::uint8_t> rgba(std::size_t(width_) * height_ * 4, 0);
  for (auto& img : images_) {
    for (int y = 0; y < img->height; ++y) {
      std::uint8_t* row = &rgba[(std::size_t(img->y + y) * width_ + img->x) * 4];
      const std::uint32_t* src = &img->argb[std::size_t(y) * img->width];
      for (int x = 0; x < img->width; ++x) {
        std::uint32_t p = src[x];
        unsigned a = p >> 24;
        // The buffer starts as zeros, so clear pixels stay transparent black and the division
        // below never sees a zero alpha.
        if (a == 0) continue;
        unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a < 255) {
          // Adding a / 2 rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
          // The min guards against a colour larger than its alpha.
          r = std::min(255u, (r * 255 + a / 2) / a);
          g = std::min(255u, (g * 255 + a / 2) / a);
          b = std::min(255u, (b * 255 + a / 2) / a);
        }
        row[x * 4 + 0] = std::uint8_t(r);
        row[x * 4 + 1] = std::uint8_t(g);
        row[x * 4 + 2] = std::uint8_t(b);
        row[x * 4 + 3] = std::uint8_t(a);
      }
    }
  }
  std::vector<std::uint8_t> png;
  if (quantize_) {
    IndexedImage indexed = Quantize(rgba.data(), std::size_t(width_) * height_);
    png = EncodeIndexedPng(indexed, width_, height_);
  } else {
    png = EncodePng(rgba.data(), width_, height_);
  }
  WriteFileAtomic(dir + "/" + name_ + ".png", png.data(), png.size());

  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + XmlEscape(name_) +
                    ".png\">\n";
  int frames = 0;
  for (auto& a : anims_) {
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
      const FrameRef& f = a.frames[i];
      const Image& img = *images_[std::size_t(f.image)];
      char buf[256];
      // The text starts with the quote that closes the name, which is added outside buf so its
      // length cannot matter. Offsets are negated: an image trimmed by 12 pixels on the left gets
      // frameX -12. Held frames get their own entries with the same rectangle.
      std::snprintf(buf, sizeof buf,
                    "\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" frameX=\"%d\" frameY=\"%d\" frameWidth=\"%d\" "
                    "frameHeight=\"%d\"/>\n",
                    img.x, img.y, img.width, img.height, -f.left, -f.top, f.width, f.height);
      xml += "  <SubTexture name=\"" + XmlEscape(FrameName(a.name, int(i))) + buf;
      ++frames;
    }
  }
  xml += "</TextureAtlas>\n";
  WriteFileAtomic(dir + "/" + name_ + ".xml", xml.data(), xml.size());
  return {width_, height_, frames, int(images_.size()), png.size()};
}

nlohmann::json Sheet::Manifest() const {
  nlohmann::json anims = nlohmann::json::array();
  for (auto& a : anims_) {
    nlohmann::json frames = nlohmann::json::array();
    for (std::size_t i = 0; i < a.frames.size(); ++i) frames.push_back(FrameName(a.name, int(i)));
    // at throws std::out_of_range for an animation without frames. The first frame's untrimmed
    // canvas size stands for the whole animation.
    const FrameRef& first = a.frames.at(0);
    nlohmann::json j = {{"name", a.name},
                        {"frames", frames},
                        {"fps", a.fps},
                        {"loop", a.loop},
                        {"pivot", {a.pivot.x, a.pivot.y}},
                        {"size", {first.width, first.height}}};
    // Notes are written last, so one with a built-in key such as fps replaces that value. The
    // sheet's own info_ does the same below.
    for (auto& [k, v] : a.extra.items()) j[k] = v;
    anims.push_back(std::move(j));
  }
  nlohmann::json j = {{"name", name_},
                      {"image", name_ + ".png"},
                      {"atlas", name_ + ".xml"},
                      {"width", width_},
                      {"height", height_},
                      {"animations", anims}};
  for (auto& [k, v] : info_.items()) j[k] = v;
  return j;
}

}  // namespace artgen
