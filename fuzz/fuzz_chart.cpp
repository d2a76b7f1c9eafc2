// Chart text from outside (mods, downloads) through the chart reader and the editing model.
// Any failure must be an exception; a chart that reads must save to text that reads back to
// the same text.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "chart/chart_reader.h"
#include "chart/chart_writer.h"
#include "chart/vantry_song.h"

namespace {

class DiscardBuf : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

using Gloamreel::VantrySong;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DiscardBuf discard;
  std::ostream progress(&discard);

  // The records alone: whatever reads writes out and reads back unchanged. Exceptions after
  // the first read are findings, so they are not caught.
  Gloamreel::Json::Song::Root root;
  bool read = false;
  try {
    root = Gloamreel::Json::ReadChart(text);
    read = true;
  } catch (const std::exception&) {
  }
  if (read) {
    const std::string once = Gloamreel::Json::WriteChart(root);
    if (Gloamreel::Json::WriteChart(Gloamreel::Json::ReadChart(once)) != once) __builtin_trap();
  }

  // The editing model: build, edit a little, save, read the save back.
  std::string saved;
  try {
    VantrySong song(text, VantrySong::DataReadType::AsRawJson);
    for (auto& section : song.Sections) {
      if (section->Notes.empty()) continue;
      auto first = section->Notes.front();
      section->ModifyNote(first, std::make_shared<VantrySong::VantryNote>(first->Time, first->Type, first->Length));
      section->RemoveNote(section->Notes.back());
    }
    song.CompileSong(progress);
    saved = song.SerializeSong();
  } catch (const std::exception&) {
    return 0;
  }
  VantrySong again(saved, VantrySong::DataReadType::AsRawJson);
  again.CompileSong(progress);
  if (again.SerializeSong() != saved) __builtin_trap();
  return 0;
}
