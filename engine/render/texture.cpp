#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
void EnsureImageLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::uint64_t g_decodes = 0;

void LogLoadError(const std::string& name, const std::string& reason) {
  Log::Error("Could not load the image \"" + name + "\": " + reason);
}

unsigned BigEndian(const std::uint8_t* p, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// SDL_image's PNG reader does not notice the end of its input: a chunk running past it makes
// libpng read the same stale bytes again and again, for ever. So a PNG goes to it only when
// every chunk, from the header to the end chunk, lies whole inside the file.
bool PngChunksFit(const std::uint8_t* d, std::size_t n) {
  std::size_t at = 8;
  while (at + 12 <= n) {
    const std::size_t length = BigEndian(d + at, 4);
    if (length > 0x7FFFFFFFu || length > n - at - 12) return false;
    const bool end = std::memcmp(d + at + 4, "IEND", 4) == 0;
    at += 12 + length;
    if (end) return true;
  }
  return false;
}

// Whether a PNG carries chunks that say how to turn its colours into the screen's (gamma,
// chromaticities, a colour profile, sRGB intent). SDL_image shows such a file's values as they
// are; libpng's simplified reader would correct them, so such files stay with SDL_image and
// every picture looks as it always has.
bool PngHasColourChunks(const std::uint8_t* d, std::size_t n) {
  std::size_t at = 8;
  while (at + 12 <= n) {
    const std::size_t length = BigEndian(d + at, 4);
    const char* type = reinterpret_cast<const char*>(d + at + 4);
    for (const char* c : {"gAMA", "cHRM", "iCCP", "sRGB"})
      if (std::memcmp(type, c, 4) == 0) return true;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return false;  // they come before
    at += 12 + length;
  }
  return false;
}

// A PNG decoded by libpng straight into RGBA bytes: the picture takes its own size while it
// loads, where a decoded surface and its conversion took up to three times as much. False when
// libpng cannot read it (SDL_image then tries, and reports).
bool DecodePngDirect(const std::uint8_t* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || image.width > unsigned(Texture::kMaxSide) ||
      image.height > unsigned(Texture::kMaxSide)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    png_image_free(&image);
    out.clear();
    return false;
  }
  w = int(image.width);
  h = int(image.height);
  return true;
}

// The size a PNG or JPEG says it has, read from its header alone; false when the header does
// not say (the decoder then reports the damage).
bool HeaderSize(const std::uint8_t* d, std::size_t n, unsigned& w, unsigned& h) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
    w = BigEndian(d + 16, 4);
    h = BigEndian(d + 20, 4);
    return true;
  }
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  // JPEG: walk the marker segments to the first start-of-frame.
  std::size_t at = 2;
  while (at + 4 <= n) {
    if (d[at] != 0xFF) return false;
    const std::uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const unsigned length = BigEndian(d + at + 2, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > n) return false;
      h = BigEndian(d + at + 5, 2);
      w = BigEndian(d + at + 7, 2);
      return true;
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
  if (width_ < 0 || height_ < 0) throw std::invalid_argument("texture size cannot be negative");
  if (rgba_.size() != std::size_t(width_) * std::size_t(height_) * 4)
    throw std::invalid_argument("texture \"" + name_ + "\": " + std::to_string(rgba_.size()) +
                                " bytes do not make " + std::to_string(width_) + " by " +
                                std::to_string(height_) + " RGBA pixels");
}

void Texture::Update(const std::uint8_t* rgba) {
  if (!rgba) return;
  pixels();  // back from the file, if they went
  if (rgba_.empty()) return;
  std::memcpy(rgba_.data(), rgba, rgba_.size());
  ++version_;
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Files::ReadAllBytes(path);
  } catch (const std::exception& e) {
    LogLoadError(path, e.what());
    return nullptr;
  }
  auto t = LoadFromMemory(bytes.data(), bytes.size(), path);
  if (t) t->path_ = path;
  return t;
}

namespace {
std::unordered_map<std::string, std::weak_ptr<Texture>>& SharedCache() {
  static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadShared(const std::string& path, Decode when) {
  const std::string key = std::filesystem::path(path).lexically_normal().string();
  auto& cache = SharedCache();
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto live = it->second.lock()) return live;
    cache.erase(it);
  }
  std::shared_ptr<Texture> t;
  if (when == Decode::WhenNeeded) {
    // Only the size, from the header; the pixels come when first asked for. A header that does
    // not say is decoded now, which reports what is wrong with the file.
    std::uint8_t head[32] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    unsigned w = 0, h = 0;
    if (in.gcount() == std::streamsize(sizeof head) && HeaderSize(head, sizeof head, w, h) && w > 0 && h > 0 &&
        w <= unsigned(kMaxSide) && h <= unsigned(kMaxSide)) {
      t = std::make_shared<Texture>(0, 0, std::vector<std::uint8_t>{}, path);
      t->width_ = int(w);
      t->height_ = int(h);
      t->path_ = path;
      t->decoded_ = true;
      t->released_ = true;
    }
  }
  if (!t) t = LoadFromFile(path);
  if (!t) return nullptr;
  t->SetReleaseAfterUpload(true);
  // Forget entries whose textures are gone, now and then, so the map does not grow with them.
  if (cache.size() > 64) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
  cache[key] = t;
  return t;
}

namespace {
struct PngInput {
  const std::uint8_t* data;
  std::size_t size, at;
};
void ReadPngInput(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (n > in->size - in->at) png_error(png, "the file ends early");
  std::memcpy(out, in->data + in->at, n);
  in->at += n;
}
void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// Decodes a plain 8-bit, not interlaced PNG (the kind the art generator writes) row by row into
// bands of `rows` rows. Everything the decode needs is made before setjmp, so that an error's
// jump leaves nothing behind.
bool DecodePngInBands(const std::vector<std::uint8_t>& file, int width, int height, std::vector<std::uint8_t>& bandBuffer,
                      int rows, const std::function<void(int, int, const std::uint8_t*)>& band) {
  PngInput in{file.data(), file.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  volatile bool ok = false;  // read after an error's jump
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, ReadPngInput);
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    if (int(png_get_image_width(png, info)) == width && int(png_get_image_height(png, info)) == height &&
        png_get_bit_depth(png, info) <= 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
      png_set_expand(png);  // a palette or low bit depths to 8-bit channels, tRNS to alpha
      png_set_gray_to_rgb(png);
      if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      png_read_update_info(png, info);
      if (png_get_rowbytes(png, info) == std::size_t(width) * 4) {
        const std::size_t stride = std::size_t(width) * 4;
        for (int y = 0; y < height; y += rows) {
          const int n = std::min(rows, height - y);
          for (int r = 0; r < n; ++r) png_read_row(png, bandBuffer.data() + std::size_t(r) * stride, nullptr);
          band(y, n, bandBuffer.data());
        }
        ok = true;
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}
}  // namespace

bool Texture::ReadInBands(int rows, const std::function<void(int, int, const std::uint8_t*)>& band) const {
  if (!released_) {
    band(0, height_, rgba_.data());
    return true;
  }
  if (rows <= 0 || path_.empty()) return false;
  std::vector<std::uint8_t> file;
  try {
    file = Files::ReadAllBytes(path_);
  } catch (const std::exception&) {
    return false;  // pixels() reports it
  }
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0 || !PngChunksFit(file.data(), file.size()) ||
      PngHasColourChunks(file.data(), file.size()))
    return false;
  std::vector<std::uint8_t> bandBuffer(std::size_t(rows) * std::size_t(width_) * 4);
  ++g_decodes;
  return DecodePngInBands(file, width_, height_, bandBuffer, rows, band);
}

std::vector<std::shared_ptr<Texture>> Texture::Shared() {
  std::vector<std::shared_ptr<Texture>> out;
  for (const auto& [key, weak] : SharedCache())
    if (auto t = weak.lock()) out.push_back(std::move(t));
  return out;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
  if (!released_) return rgba_;
  released_ = false;
  auto again = LoadFromFile(path_);
  if (again && again->width_ == width_ && again->height_ == height_) {
    rgba_ = std::move(again->rgba_);
  } else {
    rgba_.assign(byteSize(), 0);
    Log::Error("The image \"" + path_ + "\" could not be read when its pixels were needed: it shows as transparent");
  }
  return rgba_;
}

void Texture::ReleasePixels() const {
  if (!releaseAfterUpload_ || released_ || path_.empty()) return;
  released_ = true;
  std::vector<std::uint8_t>().swap(rgba_);
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string name) {
  if (!data || size == 0) {
    LogLoadError(name, "the file is empty");
    return nullptr;
  }
  if (size > std::size_t(INT32_MAX)) {
    LogLoadError(name, "the file is too large");
    return nullptr;
  }
  if (unsigned w = 0, h = 0; HeaderSize(data, size, w, h) && (w > unsigned(kMaxSide) || h > unsigned(kMaxSide))) {
    LogLoadError(name, "it is " + std::to_string(w) + " by " + std::to_string(h) + " pixels, more than the " +
                           std::to_string(kMaxSide) + " a side an image may have");
    return nullptr;
  }
  ++g_decodes;
  if (size >= 8 && png_sig_cmp(data, 0, 8) == 0 && PngChunksFit(data, size) && !PngHasColourChunks(data, size)) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (DecodePngDirect(data, size, w, h, pixels)) {
      auto texture = std::make_shared<Texture>(w, h, std::move(pixels), std::move(name));
      texture->decoded_ = true;
      return texture;
    }
  }
  EnsureImageLibrary();
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) {
    LogLoadError(name, SDL_GetError());
    return nullptr;
  }
  // Only the formats the game ships and mods may bring: PNG and JPEG.
  SDL_Surface* decoded = nullptr;
  if (IMG_isPNG(rw)) {
    if (!PngChunksFit(data, size)) {
      SDL_RWclose(rw);
      LogLoadError(name, "the image is damaged (a PNG cut short or with a chunk longer than the file)");
      return nullptr;
    }
    decoded = IMG_LoadTyped_RW(rw, 0, "PNG");
  }
  else if (IMG_isJPG(rw)) decoded = IMG_LoadTyped_RW(rw, 0, "JPG");
  else {
    SDL_RWclose(rw);
    LogLoadError(name, "not a PNG or JPEG image");
    return nullptr;
  }
  SDL_RWclose(rw);
  if (!decoded) {
    LogLoadError(name, std::string("the image is damaged (") + IMG_GetError() + ")");
    return nullptr;
  }
  // A file whose header and image disagree is still held to the limit.
  if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
    LogLoadError(name, "it is " + std::to_string(decoded->w) + " by " + std::to_string(decoded->h) +
                           " pixels, more than the " + std::to_string(kMaxSide) + " a side an image may have");
    SDL_FreeSurface(decoded);
    return nullptr;
  }
  // Into RGBA bytes, straight from the decoded surface where SDL can convert its pixels (a
  // picture with a palette or a colour key goes through a converted surface first, which turns
  // them into alpha): a big sheet then takes twice its size at most while it loads, not three
  // times.
  const int w = decoded->w, h = decoded->h;
  std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
  bool converted = false;
  if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) && !SDL_HasColorKey(decoded)) {
    SDL_LockSurface(decoded);
    converted = SDL_ConvertPixels(w, h, decoded->format->format, decoded->pixels, decoded->pitch, SDL_PIXELFORMAT_RGBA32,
                                  pixels.data(), w * 4) == 0;
    SDL_UnlockSurface(decoded);
  }
  if (!converted) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
      SDL_FreeSurface(decoded);
      LogLoadError(name, SDL_GetError());
      return nullptr;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
      std::memcpy(pixels.data() + std::size_t(y) * w * 4,
                  static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  SDL_FreeSurface(decoded);
  auto texture = std::make_shared<Texture>(w, h, std::move(pixels), std::move(name));
  texture->decoded_ = true;
  return texture;
}

std::uint64_t Texture::decodeCount() { return g_decodes; }

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t rgba8, std::string name) {
  if (width < 0 || height < 0) {
    Log::Error("A solid texture cannot have a negative size");
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
  const std::uint8_t px[4] = {std::uint8_t(rgba8 >> 24), std::uint8_t(rgba8 >> 16), std::uint8_t(rgba8 >> 8),
                              std::uint8_t(rgba8)};
  for (std::size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], px, 4);
  return std::make_shared<Texture>(width, height, std::move(pixels), std::move(name));
}

}  // namespace engine
