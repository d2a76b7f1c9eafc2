// Sprite-sheet XML from outside (mods, the editors' file picker) through the one TextureAtlas
// reader and the frame cutter, by the built-in rules and by the mods' rules. Any failure must
// be an exception; a sheet that reads must cut into sprites that lie inside its image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/anim/sprite_sheet.h"
#include "engine/anim/sprite_sheet_xml.h"

#include "quiet_log.h"

namespace {

void Cut(const engine::SpriteSheetXml& xml, engine::SheetRules rules) {
  static const auto texture = engine::Texture::Solid(64, 64, 0xff00ffff);
  engine::SpriteSheetData parsed;
  try {
    parsed = engine::SpriteSheet::FromXml(xml, rules);
  } catch (const std::runtime_error&) {
    if (rules == engine::SheetRules::Mod) std::abort();  // the mods' rules refuse nothing the reader took
    return;
  }
  for (const auto& f : parsed.frames)
    if (f.width < 0 || f.height < 0) std::abort();  // the reader promised no negative sizes

  std::shared_ptr<engine::SpriteSheet> sheet;
  try {
    sheet = engine::SpriteSheet::FromData(parsed, texture, {}, rules);
  } catch (const std::runtime_error&) {
    return;
  }
  const auto sprites = sheet->CutFrames();
  if (sprites.size() != sheet->frames().size()) std::abort();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& f = sheet->frames()[i];
    auto sprite = rules == engine::SheetRules::Mod ? sprites[i] : sheet->GetSprite(f, {0.5f, 0.f});
    if (!sprite) continue;  // a blank frame
    const engine::Rect r = sprite->rect();
    if (r.x < 0 || r.y < 0 || r.x + r.width > 64 || r.y + r.height > 64) std::abort();
    if (r.width != float(f.width) || r.height != float(f.height)) std::abort();
    if (sheet->Find(f.name) == nullptr) std::abort();
  }
  (void)sheet->FramesWithPrefix("a");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SpriteSheetXml xml;
  try {
    xml = engine::SpriteSheetXml::Parse(text);
  } catch (const std::runtime_error&) {
    return 0;
  }
  Cut(xml, engine::SheetRules::BuiltIn);
  Cut(xml, engine::SheetRules::Mod);
  return 0;
}
