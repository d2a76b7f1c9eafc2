#pragma once
// The stock song catalogue ("songs/catalogue.json" under the asset root): one row per song with
// its title and, as the content build writes them, its stage and track index, story week,
// tempo, length, opponent and folder. The title catalogue, the story weeks and the stage scenes
// all read it through here; each asks for the fields it needs.
#include <optional>
#include <string>
#include <vector>

namespace Gloamreel {

struct CatalogueRow {
  std::string title;
  std::optional<long long> stage, track, week;
  std::optional<double> bpm, seconds;
  std::optional<std::string> player2, folder;

  // The field, or a std::runtime_error naming the song and the key when it is absent.
  long long Require(const std::optional<long long>& field, const char* key) const;
  double Require(const std::optional<double>& field, const char* key) const;
  const std::string& Require(const std::optional<std::string>& field, const char* key) const;
};

// Reads catalogue text: a list of song objects, or an object whose "songs" member is one.
// Throws std::runtime_error for text that is not JSON, no list, a row that is not an object or
// has no string "title", or a known key holding a value of the wrong type.
std::vector<CatalogueRow> ParseCatalogueRows(const std::string& jsonText);

// Where the stock catalogue lies under the asset root.
std::string StockCataloguePath();

}  // namespace Gloamreel
