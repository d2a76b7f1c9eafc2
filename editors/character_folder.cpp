/*
 * Turns a character into the files of a mod folder and makes icons out of animation frames.
 * IconFromFrame crops and shrinks a square of pixels; the resulting Icon can be shown through
 * IconSprite or passed to Write inside Sources. Write copies the sheet image and rewrites its
 * description from the source files, copies or encodes the icons, and encodes what Record gathers
 * from the character.
 */
#include "editors/character_folder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/mod_images.h"
#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "engine/render/png_encoder.h"
#include "mods/sheet_file.h"

namespace Gloamreel {
namespace {

std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  engine::AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

// Works in steps: crop the frame, find the box of drawn pixels, pick a square at its top, then
// average that down. The frame's rectangle counts y from the bottom while the crop counts rows
// from the top, so in a texture 100 high a frame at y 20 with height 30 starts at row 50.
CharacterFolder::Icon CharacterFolder::IconFromFrame(const engine::Sprite& frame, bool defeated) {
  Icon icon;
  const engine::Texture* tex = frame.texture().get();
  const engine::Rect r = frame.rect();
  const int w = int(std::lround(r.width)), h = int(std::lround(r.height));
  if (!tex || w <= 0 || h <= 0) return icon;
  // The frame's pixels, rows top down.
  const std::vector<std::uint8_t> px =
      engine::CropPixels(*tex, int(std::lround(r.x)), tex->height() - int(std::lround(r.y + r.height)), w, h);
  auto alpha = [&](int x, int y) { return px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3]; };
  // What is drawn of it (its see-through margins left out)...
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alpha(x, y) > 32) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  // No pixel has alpha above 32, so the whole frame is used; count then stays 0 below and the
  // middle of the frame becomes the centre.
  if (x1 < 0) x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
  // The side is the larger of 45% of the drawn height and 60% of the drawn width, but no more than
  // that width: 100 by 200 gives 90, 300 by 100 gives 180.
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  // ...and its top: a square under the top edge of what is drawn, where a character's head is,
  // centred on the drawn pixels of that band.
  const int side = std::max(1, std::min(bw, std::max(int(bh * 0.45f), int(bw * 0.6f))));
  double sum = 0;
  long count = 0;
  for (int y = y0; y < std::min(h, y0 + side); ++y)
    for (int x = x0; x <= x1; ++x)
      if (alpha(x, y) > 32) sum += x, ++count;
  const int centre = count ? int(std::lround(sum / double(count))) : (x0 + x1) / 2;
  // Keeps the square between the box's left and right edges: with x0 10, x1 109 and side 90, a
  // centre of 80 asks for 35 and gets 20.
  const int left = std::clamp(centre - side / 2, x0, std::max(x0, x1 - side + 1));
  std::vector<std::uint8_t> square(std::size_t(side) * std::size_t(side) * 4, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int sx = left + x, sy = y0 + y;
      // A wide, low figure gives a square taller than its box, which can run past the frame's
      // bottom; those rows stay transparent.
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      for (int k = 0; k < 4; ++k)
        square[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4 + std::size_t(k)] =
            px[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4 + std::size_t(k)];
    }
  const int out = std::min(side, kIconSize);
  icon.size = out;
  icon.pixels.assign(std::size_t(out) * std::size_t(out) * 4, 0);
  // Each icon pixel is the mean of the square's pixels it covers (alpha-weighted colour).
  for (int y = 0; y < out; ++y)
    for (int x = 0; x < out; ++x) {
      // Neighbouring blocks meet without gaps: for side 400 and out 150, pixel 0 averages columns
      // 0 and 1, and pixel 1 columns 2 to 4.
      const int sx0 = x * side / out, sx1 = std::max(sx0 + 1, (x + 1) * side / out);
      const int sy0 = y * side / out, sy1 = std::max(sy0 + 1, (y + 1) * side / out);
      double acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n) {
          const std::uint8_t* p = &square[(std::size_t(sy) * std::size_t(side) + std::size_t(sx)) * 4];
          const double a = p[3] / 255.0;
          for (int k = 0; k < 3; ++k) acc[k] += p[k] * a;
          acc[3] += p[3];
        }
      std::uint8_t* q = &icon.pixels[(std::size_t(y) * std::size_t(out) + std::size_t(x)) * 4];
      double rgb[3] = {0, 0, 0};
      // Dividing by the summed alpha keeps transparent pixels from darkening edges: one opaque red
      // and one clear pixel give full red at alpha 128. A fully clear block stays black, avoiding
      // a division by zero.
      if (acc[3] > 0)
        for (int k = 0; k < 3; ++k) rgb[k] = acc[k] / (acc[3] / 255.0);
      if (defeated) {
        // Weighted brightness, then a darker, bluish tint: white becomes 140, 148, 191. Alpha is
        // left as it was.
        const double grey = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
        rgb[0] = grey * 0.55, rgb[1] = grey * 0.58, rgb[2] = grey * 0.75;
      }
      for (int k = 0; k < 3; ++k) q[k] = std::uint8_t(std::clamp(std::lround(rgb[k]), 0L, 255L));
      q[3] = std::uint8_t(std::clamp(std::lround(acc[3] / n), 0L, 255L));
    }
  return icon;
}

std::shared_ptr<engine::Sprite> CharacterFolder::IconSprite(const Icon& icon) {
  if (!icon.file.empty()) return ModImages::LoadWholeSprite(icon.file);
  if (icon.size <= 0 || icon.pixels.size() != std::size_t(icon.size) * std::size_t(icon.size) * 4)
    throw std::runtime_error("the icon has no picture");
  auto tex = std::make_shared<engine::Texture>(icon.size, icon.size, icon.pixels, "icon");
  return engine::Sprite::FromTexture(tex, {0.f, 0.f}, 100.f);
}

ExportableVantryCharacter CharacterFolder::Record(const VantryCharacter& c) {
  ExportableVantryCharacter r;
  r.characterName = c.characterName;
  r.xmlPath = c.xmlPath;
  for (const char* name : VantryCharacter::kAnimationNames) {
    std::vector<std::string> frames;
    // The entry is added even when it has no frames, because VantryCharacter::LoadAnimations
    // refuses a record that lacks one of the names while the sheet has frames. Names come from the
    // cut sprites, so a character still waiting for LoadFrames gives empty lists.
    auto it = c.animations.find(name);
    if (it != c.animations.end())
      for (const auto& f : it->second) frames.push_back(f ? f->name() : std::string());
    r.animations.emplace_back(name, std::move(frames));
  }
  r.piviots = c.piviots;
  return r;
}

std::vector<std::string> CharacterFolder::Write(const std::string& folder, const VantryCharacter& character,
                                                const Sources& sources) {
  std::vector<std::string> failed;
  // Catches errors file by file, so one failure is noted and the remaining files are still tried.
  auto attempt = [&](const std::string& name, const auto& write) {
    try {
      write(engine::Files::Join(folder, name));
    } catch (const std::exception& e) {
      failed.push_back(name + ": " + e.what());
    }
  };
  const std::string image = FileName(sources.imageFile);
  // The image keeps its own name in the folder, so a sheet image called "icon.png" would be
  // overwritten when the icon is written further down.
  if (sources.sheetFile.empty() || image.empty() || image == "character.xml" || image == "character.dat" ||
      image == "icon.png" || image == "icon-ded.png") {
    failed.push_back("character.xml: " + std::string(sources.sheetFile.empty() ? "the character has no sheet this editor loaded"
                                                                              : "the sheet image's name \"" + image +
                                                                                    "\" is one of the folder's own files"));
  } else {
    attempt(image, [&](const std::string& to) { WriteBytes(to, engine::Files::ReadAllBytes(sources.imageFile)); });
    attempt("character.xml", [&](const std::string& to) {
      engine::AtomicFile::Write(to, SheetFile::WithImage(sources.sheetFile, image));
    });
  }
  const char* iconNames[2] = {"icon.png", "icon-ded.png"};
  for (int i = 0; i < 2; ++i) {
    const Icon& icon = sources.icons[i];
    attempt(iconNames[i], [&](const std::string& to) {
      if (!icon.file.empty()) WriteBytes(to, engine::Files::ReadAllBytes(icon.file));
      else if (icon.size > 0) WriteBytes(to, engine::EncodePng(icon.size, icon.size, icon.pixels.data(), icon.size * 4));
      else throw std::runtime_error("the character has no icon this editor made or picked");
    });
  }
  // The record is written even if earlier files failed, so its presence does not prove the folder
  // complete; callers have to look at the returned list.
  attempt("character.dat", [&](const std::string& to) { WriteBytes(to, EncodeCharacterFile(Record(character))); });
  return failed;
}

}  // namespace Gloamreel
