/*
 * Turns the catalogue's JSON text into checked rows and answers look-ups over them.
 * ParseCatalogueRows checks types and paths and fills in the file paths; FromText then adds what
 * the stock catalogue demands. Game() runs this once and keeps the outcome, good or bad, until
 * SetGame or ResetAll replaces it. Stock and mod songs share one list, told apart by whether `mod`
 * is empty. The look-ups return pointers into that list, so they must not be kept across adding or
 * removing songs.
 */
#include "core/song_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

// Names a row in error messages: by its title once that is known, else by its position counted
// from 0, so "song 4" is the fifth entry.
std::string Where(std::size_t index, const std::string& title) {
  return title.empty() ? "song " + std::to_string(index) : "song \"" + title + "\"";
}

// A missing key and an explicit null both read as nullopt, but a value of the wrong type throws.
// The check must come before get<T>(), which converts between kinds of number: 2.7 read as a long
// long would quietly become 2.
template <class T, class Check>
std::optional<T> Field(const nlohmann::json& row, const char* key, const std::string& where, Check isRightType) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (!isRightType(*it)) throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
  return it->get<T>();
}

// A name from the catalogue used as a folder name: plain, with no way out of songs/.
bool PlainName(const std::string& s) {
  return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos;
}

// A path from the catalogue that must stay inside the asset folder.
bool InsideAssets(const std::string& s) {
  // Backslashes are refused on every platform: where they are ordinary characters, "..\x" would be
  // a single part and slip past the loop below.
  if (s.empty() || s.find('\\') != std::string::npos) return false;
  const std::filesystem::path p(s);
  if (p.is_absolute()) return false;
  // Whole parts are compared, so "videos/../x.mp4" is refused while "wait..what.mp4" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string Under(const std::string& root, const std::string& relative) {
  return root.empty() ? relative : engine::Files::Join(root, relative);
}

// A stock song's files, by the names the content build gives them.
SongFiles StockFiles(const CatalogueRow& row, const std::string& assetRoot) {
  SongFiles f;
  if (row.folder) {
    f.folder = Under(assetRoot, "songs/" + *row.folder);
    f.inst = f.folder + "/Inst.ogg";
    f.voices = f.folder + "/Voices.ogg";
    // Must stay in this order: SongFiles::chart() uses the difficulty's number as the index.
    f.charts = {f.folder + "/easy.json", f.folder + "/normal.json", f.folder + "/hard.json"};
  }
  if (row.cutscene) f.cutscene = Under(assetRoot, *row.cutscene);
  return f;
}

// The highest stage or track accepted, itself included. A row's week is not held to it; Weeks()
// leaves out weeks it has no place for.
constexpr long long kMaxIndex = 1000000;

// `tried` is kept apart from the catalogue so that a failed read is remembered too, instead of
// being repeated at every use.
struct GameCatalogue {
  bool tried = false;
  SongCatalogue catalogue;
};
GameCatalogue& G() {
  static GameCatalogue g;
  return g;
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
// Returns a reference to the field itself, so it lasts only as long as the row does.
const std::string& CatalogueRow::Require(const std::optional<std::string>& field, const char* key) const {
  if (!field) throw std::runtime_error("song \"" + title + "\" has no \"" + key + "\"");
  return *field;
}

std::vector<CatalogueRow> ParseCatalogueRows(const std::string& jsonText, const std::string& assetRoot) {
  // With exceptions off, bad text gives a discarded value, which becomes the std::runtime_error
  // callers expect rather than the library's own exception type.
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw std::runtime_error("the catalogue is not JSON");
  const nlohmann::json* songs = &doc;
  if (doc.is_object()) {
    auto it = doc.find("songs");
    if (it == doc.end()) throw std::runtime_error("the catalogue has no \"songs\" list");
    songs = &*it;
  }
  if (!songs->is_array()) throw std::runtime_error("the catalogue's songs are not a list");
  // Only whole numbers written as such pass: a stage of 3 is accepted, 3.0 is not. "bpm" and
  // "seconds" take either form.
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
    row.cutscene = Field<std::string>(s, "cutscene", where, text);
    for (const auto* index : {&row.stage, &row.track})
      if (*index && (**index < 0 || **index > kMaxIndex))
        throw std::runtime_error(where + " has a stage or track out of range");
    // Both path checks must stay ahead of StockFiles, which joins the folder and the cutscene to
    // the asset root without looking at them.
    if (row.folder && !PlainName(*row.folder)) throw std::runtime_error(where + " has no usable folder name");
    if (row.cutscene && !InsideAssets(*row.cutscene))
      throw std::runtime_error(where + " has a cutscene outside the asset folder");
    row.files = StockFiles(row, assetRoot);
    rows.push_back(std::move(row));
  }
  return rows;
}

SongCatalogue SongCatalogue::FromText(const std::string& jsonText, const std::string& assetRoot) {
  std::vector<CatalogueRow> rows = ParseCatalogueRows(jsonText, assetRoot);
  for (const CatalogueRow& row : rows) {
    // Require is called only for its exception. A row with stage 3 and no week passes, and Weeks()
    // puts it in week 3; with neither, the error names "week".
    row.Require(row.track, "track");
    if (!row.week) row.Require(row.stage, "week");
  }
  return SongCatalogue(std::move(rows));
}

std::string SongCatalogue::StockPath() { return engine::AssetPaths::Resolve("songs/catalogue.json"); }

SongCatalogue& SongCatalogue::Game() {
  GameCatalogue& g = G();
  if (g.tried) return g.catalogue;
  // Set before reading, so a missing or broken file is tried once and the empty catalogue with its
  // error stands until ResetAll.
  g.tried = true;
  g.catalogue = SongCatalogue{};
  const std::string path = StockPath();
  if (!engine::Files::IsFile(path)) {
    g.catalogue.error_ = "the song catalogue \"" + path + "\" is missing (the content build makes it)";
    return g.catalogue;
  }
  try {
    // The assignment happens only if FromText returns, so after an exception the catalogue is
    // still the empty one made above and just gains its error.
    g.catalogue = FromText(engine::Files::ReadAllText(path), engine::AssetPaths::root());
  } catch (const std::exception& e) {
    g.catalogue.error_ = "the song catalogue \"" + path + "\" cannot be read: " + e.what();
    engine::Log::Error("The song catalogue \"" + path + "\" cannot be read: " + e.what());
  }
  return g.catalogue;
}

void SongCatalogue::SetGame(SongCatalogue catalogue) {
  // Without this, the next Game() would read the stock file over the catalogue put here.
  G().tried = true;
  G().catalogue = std::move(catalogue);
}

void SongCatalogue::ResetAll() { G() = GameCatalogue{}; }

const CatalogueRow* SongCatalogue::Find(const std::string& title) const {
  for (const CatalogueRow& row : songs_)
    if (row.title == title) return &row;
  return nullptr;
}

// Paths are compared as text apart from trailing slashes: "mods/A/" matches "mods/A", but
// "./mods/A" does not. When no mod song matches, the fallback goes by title alone.
const CatalogueRow* SongCatalogue::FindSong(const std::string& title, const std::string& songPath) const {
  auto same = [](std::string a, std::string b) {
    while (a.size() > 1 && a.back() == '/') a.pop_back();
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    return a == b;
  };
  if (!songPath.empty())
    for (const CatalogueRow& row : songs_)
      if (!row.mod.empty() && row.title == title && same(row.modPath, songPath)) return &row;
  return Find(title);
}

void SongCatalogue::RemoveModContent() {
  // The songs that stay keep their order. Every entry of weeks_ can go, since stock weeks are not
  // stored there but worked out in Weeks().
  songs_.erase(std::remove_if(songs_.begin(), songs_.end(), [](const CatalogueRow& r) { return !r.mod.empty(); }),
               songs_.end());
  weeks_.clear();
}

std::vector<const CatalogueRow*> SongCatalogue::OfStage(int stage) const {
  std::vector<const CatalogueRow*> out;
  for (const CatalogueRow& row : songs_)
    if (row.mod.empty() && row.stage && *row.stage == stage) out.push_back(&row);
  // A missing track counts as 0, and songs with equal tracks keep their catalogue order.
  std::stable_sort(out.begin(), out.end(),
                   [](const CatalogueRow* a, const CatalogueRow* b) { return a->track.value_or(0) < b->track.value_or(0); });
  return out;
}

std::vector<CatalogueWeek> SongCatalogue::Weeks(int stockWeeks) const {
  // A negative count is taken as 0; cast directly, it would become an enormous size.
  std::vector<CatalogueWeek> out(std::size_t(std::max(stockWeeks, 0)));
  std::vector<std::vector<const CatalogueRow*>> rows(out.size());
  for (const CatalogueRow& row : songs_) {
    if (!row.mod.empty()) continue;
    // The row's own week wins over its stage: week 2 with stage 5 goes into week 2. The range
    // check that follows keeps the index into `rows` valid.
    const std::optional<long long> week = row.week ? row.week : row.stage;
    if (!week || *week < 0 || *week >= stockWeeks) continue;
    rows[std::size_t(*week)].push_back(&row);
  }
  for (std::size_t w = 0; w < out.size(); ++w) {
    std::stable_sort(rows[w].begin(), rows[w].end(), [](const CatalogueRow* a, const CatalogueRow* b) {
      return a->track.value_or(0) < b->track.value_or(0);
    });
    // Set even for a week without songs, so entry w is always week w.
    out[w].stage = int(w);
    for (const CatalogueRow* row : rows[w]) out[w].tracks.push_back(row->title);
  }
  // Added weeks start at index stockWeeks (0 if that is negative), in the order they were added.
  out.insert(out.end(), weeks_.begin(), weeks_.end());
  return out;
}

}  // namespace Gloamreel
