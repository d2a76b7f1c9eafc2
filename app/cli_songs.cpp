/*
 * Lists the stock songs of the catalogue as JSON, one object per line. The file's presence is
 * tested before the catalogue is asked for, so that a missing file gets its own message with the
 * build hint, apart from the one for a catalogue that did not load. Rows are collected in a string
 * and printed only after the last one succeeds.
 */
#include "app/cli_songs.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/song_catalogue.h"
#include "engine/base/printable.h"
#include "engine/io/files.h"

int RunSongsCommand(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: gloamreel songs\n");
    return 2;
  }
  const std::string path = Gloamreel::SongCatalogue::StockPath();
  if (!engine::Files::IsFile(path)) {
    std::fprintf(stderr,
                 "gloamreel songs: the song catalogue \"%s\" is missing; the content build makes it "
                 "(./x build)\n",
                 path.c_str());
    return 1;
  }
  const Gloamreel::SongCatalogue& catalogue = Gloamreel::SongCatalogue::Game();
  if (!catalogue.loaded()) {
    std::fprintf(stderr, "gloamreel songs: %s\n", catalogue.error().c_str());
    return 1;
  }
  // Whole numbers print as the catalogue writes them (100, not 100.0).
  auto number = [](double v) {
    // 100.0 becomes the integer 100, and 102.5 stays a double. The bound keeps the cast within the
    // range of long long, and infinity and NaN fail the test and stay doubles.
    return v == std::floor(v) && std::fabs(v) < 1e15 ? nlohmann::ordered_json(static_cast<long long>(v))
                                                     : nlohmann::ordered_json(v);
  };
  try {
    // An exception on one row discards what was gathered here, so standard output holds either the
    // full list or nothing.
    std::string out;
    for (const Gloamreel::CatalogueRow& s : catalogue.songs()) {
      if (!s.mod.empty()) continue;  // the stock songs only
      nlohmann::ordered_json line;
      line["title"] = s.title;
      line["stage"] = s.Require(s.stage, "stage");
      line["track"] = s.Require(s.track, "track");
      line["week"] = s.Require(s.week, "week");
      line["bpm"] = number(s.Require(s.bpm, "bpm"));
      line["seconds"] = number(s.Require(s.seconds, "seconds"));
      // The JSON library escapes C0 controls; DEL and the C1 controls are escaped here.
      out += engine::PrintableJson(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloamreel songs: \"%s\" cannot be read: %s\n", engine::PrintableText(path).c_str(),
                 engine::PrintableText(e.what()).c_str());
    return 1;
  }
}
