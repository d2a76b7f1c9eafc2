// A mod character's record (character.dat) from outside: it reads or fails with the binary
// format's error; a record that reads is written back and reads the same, and loading a
// character folder with it (a small sheet of our own beside it) fails only with an error
// naming what is wrong.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/exportable_vantry_character.h"
#include "core/vantry_character.h"
#include "engine/io/nrbf_value.h"
#include "engine/render/texture.h"

#include "quiet_log.h"

namespace {

// The same record, pivots compared bit for bit (a NaN read back is the same NaN).
bool Same(const Gloamreel::ExportableVantryCharacter& a, const Gloamreel::ExportableVantryCharacter& b) {
  if (a.characterName != b.characterName || a.xmlPath != b.xmlPath || a.animations != b.animations) return false;
  if (a.piviots.size() != b.piviots.size()) return false;
  for (std::size_t i = 0; i < a.piviots.size(); ++i) {
    const auto& [ka, pa] = a.piviots[i];
    const auto& [kb, pb] = b.piviots[i];
    if (ka != kb || pa.size() != pb.size()) return false;
    if (!pa.empty() && std::memcmp(pa.data(), pb.data(), pa.size() * sizeof pa[0]) != 0) return false;
  }
  return true;
}

// A character folder whose sheet has frames named as the sample records name theirs.
std::string Folder() {
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamreel-fuzz-character-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string xml = "<TextureAtlas imagePath=\"sheet.png\">";
    const char* names[] = {"a0", "a1", "lamp idle0000", "lamp idle0001", "lamp left0000", "lamp up0000", "x"};
    for (int i = 0; i < 7; ++i)
      xml += "<SubTexture name=\"" + std::string(names[i]) + "\" x=\"" + std::to_string(i) + "\" y=\"0\" width=\"1\" height=\"1\"/>";
    xml += "</TextureAtlas>";
    std::ofstream(dir / "character.xml") << xml;
    // An 8 by 1 picture, and the icons.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 1, 32, SDL_PIXELFORMAT_RGBA32);
    for (const char* f : {"sheet.png", "icon.png", "icon-ded.png"}) IMG_SavePNG(surface, (dir / f).c_str());
    SDL_FreeSurface(surface);
    return dir.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  Gloamreel::ExportableVantryCharacter record;
  try {
    record = Gloamreel::DecodeCharacterFile(std::span<const std::uint8_t>(data, size));
  } catch (const engine::nrbf::FormatError&) {
    return 0;
  }
  try {
    if (!Same(Gloamreel::DecodeCharacterFile(Gloamreel::EncodeCharacterFile(record)), record)) {
      std::fprintf(stderr, "a written record reads back differently\n");
      std::abort();
    }
  } catch (const engine::nrbf::FormatError& e) {
    std::fprintf(stderr, "a written record does not read: %s\n", e.what());
    std::abort();
  }
  try {
    Gloamreel::VantryCharacter character;
    character.LoadAnimations(record, Folder(), Gloamreel::VantryCharacter::Frames::Now);
    for (const auto& [name, frames] : character.animations)
      if (frames.size() > Gloamreel::VantryCharacter::kMaxAnimationFrames) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
