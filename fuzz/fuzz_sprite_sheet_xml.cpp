// Sprite-sheet XML from outside (mods, the editors' file picker) through the TextureAtlas
// reader and the frame cutter. Any failure must be an exception; a sheet that reads must cut
// into sprites that lie inside its image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/anim/sprite_sheet.h"
#include "engine/platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile("");
    return true;
  }();
  (void)quiet;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  engine::SpriteSheetData parsed;
  try {
    parsed = engine::SpriteSheet::Parse(xml);
  } catch (const std::runtime_error&) {
    return 0;
  }
  for (const auto& f : parsed.frames)
    if (f.width < 0 || f.height < 0) std::abort();  // the reader promised no negative sizes

  static const auto texture = engine::Texture::Solid(64, 64, 0xff00ffff);
  std::shared_ptr<engine::SpriteSheet> sheet;
  try {
    sheet = engine::SpriteSheet::FromData(parsed, texture);
  } catch (const std::runtime_error&) {
    return 0;
  }
  for (const auto& f : sheet->frames()) {
    auto sprite = sheet->GetSprite(f, {0.5f, 0.f});
    if (!sprite) continue;  // a blank frame
    const engine::Rect r = sprite->rect();
    if (r.x < 0 || r.y < 0 || r.x + r.width > 64 || r.y + r.height > 64) std::abort();
    if (sheet->Find(f.name) == nullptr) std::abort();
  }
  (void)sheet->FramesWithPrefix("a");
  return 0;
}
