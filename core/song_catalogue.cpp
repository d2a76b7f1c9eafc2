#include "core/song_catalogue.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/asset_paths.h"

namespace Gloamreel {
namespace {

std::string Where(std::size_t index, const std::string& title) {
  return title.empty() ? "song " + std::to_string(index) : "song \"" + title + "\"";
}

template <class T, class Check>
std::optional<T> Field(const nlohmann::json& row, const char* key, const std::string& where, Check isRightType) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (!isRightType(*it)) throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
  return it->get<T>();
}

}  // namespace

long long CatalogueRow::Require(const std::optional<long long>& field, const char* key) const {
  if (!field) throw std::runtime_error("song \"" + title + "\" has no \"" + key + "\"");
  return *field;
}
double CatalogueRow::Require(const std::optional<double>& field, const char* key) const {
  if (!field) throw std::runtime_error("song \"" + title + "\" has no \"" + key + "\"");
  return *field;
}
const std::string& CatalogueRow::Require(const std::optional<std::string>& field, const char* key) const {
  if (!field) throw std::runtime_error("song \"" + title + "\" has no \"" + key + "\"");
  return *field;
}

std::vector<CatalogueRow> ParseCatalogueRows(const std::string& jsonText) {
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw std::runtime_error("the catalogue is not JSON");
  const nlohmann::json* songs = &doc;
  if (doc.is_object()) {
    auto it = doc.find("songs");
    if (it == doc.end()) throw std::runtime_error("the catalogue has no \"songs\" list");
    songs = &*it;
  }
  if (!songs->is_array()) throw std::runtime_error("the catalogue's songs are not a list");
  auto whole = [](const nlohmann::json& v) { return v.is_number_integer(); };
  auto number = [](const nlohmann::json& v) { return v.is_number(); };
  auto text = [](const nlohmann::json& v) { return v.is_string(); };
  std::vector<CatalogueRow> rows;
  for (std::size_t i = 0; i < songs->size(); ++i) {
    const nlohmann::json& s = (*songs)[i];
    if (!s.is_object()) throw std::runtime_error(Where(i, "") + " is not an object");
    auto title = s.find("title");
    if (title == s.end() || !title->is_string()) throw std::runtime_error(Where(i, "") + " has no \"title\"");
    CatalogueRow row;
    row.title = title->get<std::string>();
    const std::string where = Where(i, row.title);
    row.stage = Field<long long>(s, "stage", where, whole);
    row.track = Field<long long>(s, "track", where, whole);
    row.week = Field<long long>(s, "week", where, whole);
    row.bpm = Field<double>(s, "bpm", where, number);
    row.seconds = Field<double>(s, "seconds", where, number);
    row.player2 = Field<std::string>(s, "player2", where, text);
    row.folder = Field<std::string>(s, "folder", where, text);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string StockCataloguePath() { return engine::AssetPaths::Resolve("songs/catalogue.json"); }

}  // namespace Gloamreel
