// The binary-stream reader on arbitrary bytes: it must fail cleanly or give a tree that the game's
// records accept or reject cleanly, and that the writer writes and the reader reads back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/exportable_vantry_character.h"
#include "core/player_stat.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"

namespace nrbf = engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nrbf::Document doc;
  try {
    doc = nrbf::Read(std::span<const std::uint8_t>(data, size));
  } catch (const nrbf::FormatError&) {
    return 0;
  }
  try {
    Gloamreel::PlayerStat::FromNrbf(doc.root);
  } catch (const nrbf::FormatError&) {
  }
  try {
    Gloamreel::ExportableVantryCharacter::FromNrbf(doc.root);
  } catch (const nrbf::FormatError&) {
  }

  std::vector<std::uint8_t> again = nrbf::Serialize(doc.root);
  try {
    nrbf::Document back = nrbf::Read(again);
    if (!nrbf::SameContent(doc.root, back.root)) {
      std::fprintf(stderr, "rewritten stream reads back differently\n");
      std::abort();
    }
  } catch (const nrbf::FormatError& e) {
    // The rewrite can be much smaller than the input (repeated strings are written once), and the
    // reader allows null runs and library names in proportion to the input's size.
    std::string what = e.what();
    if (what.find("can hold") == std::string::npos && what.find("size allows") == std::string::npos) {
      std::fprintf(stderr, "rewritten stream does not read: %s\n", e.what());
      std::abort();
    }
  }
  return 0;
}
