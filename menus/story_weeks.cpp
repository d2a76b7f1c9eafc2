/*
 * Turns the song catalogue into one ordered track list per week and a map from song title to
 * opponent. Parse lets its exceptions through, and Load turns them into a result with empty lists
 * and an error text.
 */
#include "menus/story_weeks.h"

#include <algorithm>
#include <stdexcept>

#include "core/song_catalogue.h"
#include "engine/io/files.h"

namespace Gloamreel {

StoryWeeks StoryWeeks::Parse(const std::string& jsonText, int weekCount) {
  struct Row {
    int week, track;
    std::string title;
  };
  std::vector<Row> rows;
  std::map<std::string, std::string> opponents;
  for (const CatalogueRow& song : ParseCatalogueRows(jsonText)) {
    // A catalogue without weeks plays each stage as its week.
    const long long w = song.week ? *song.week : song.Require(song.stage, "week");
    const long long track = song.Require(song.track, "track");
    // Recorded before the range check, so songs outside the wanted weeks have their opponent
    // listed too.
    if (song.player2) opponents[song.title] = *song.player2;
    if (w < 0 || w >= weekCount) continue;
    // The clamp makes the track number fit an int.
    rows.push_back({int(w), int(std::clamp<long long>(track, -1000000, 1000000)), song.title});
  }
  // Stable, so songs with the same track number keep their catalogue order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.week != b.week) return a.week < b.week;
    return a.track < b.track;
  });
  StoryWeeks out;
  out.tracks.resize(std::size_t(std::max(weekCount, 0)));
  for (const Row& r : rows) out.tracks[std::size_t(r.week)].push_back(r.title);
  out.opponents = std::move(opponents);
  return out;
}

StoryWeeks StoryWeeks::Load(const std::string& path, int weekCount) {
  try {
    return Parse(engine::Files::ReadAllText(path), weekCount);
  } catch (const std::exception& e) {
    StoryWeeks out;
    // The lists exist even after a failure, so a caller can still index by week.
    out.tracks.resize(std::size_t(std::max(weekCount, 0)));
    out.error = std::string(e.what());
    // The path is put in front unless the message already names it.
    if (out.error.find(path) == std::string::npos) out.error = path + ": " + out.error;
    return out;
  }
}

std::string StoryWeeks::DefaultPath() {
  return StockCataloguePath();
}

}  // namespace Gloamreel
