#pragma once
// The song catalogue: every song the game can play and the story weeks they form. There is one,
// SongCatalogue::Game(): the play scene looks a freeplay title up in it, the stage scenes take
// their songs from it, story mode its weeks, freeplay its opponents' icons, and `gloamreel
// songs` prints it. Each row says where the song's files lie, so whatever needs a song's
// tracks, charts or folder (the dialogue box, the chart editor) asks here.
//
// The stock songs come from the content build's "songs/catalogue.json" under the asset root: a
// list of song objects (or an object whose "songs" member is one) with "title" and, as the
// build writes them, "stage", "track", "week", "bpm", "seconds", "player2", "folder" (the
// song's folder under songs/) and "cutscene" (a video under the asset root). Mods add their
// songs and weeks to the same catalogue (the mod scan replaces them whenever it runs); a mod
// song has no stock stage: the play scene loads the mod song stage (kModSongStageName) for it,
// whose builder builds the song's own custom stage.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/diffuculty.h"
#include "engine/render/sprite.h"

namespace Gloamreel {

// Where a song's files lie ("" where it has no such file). A stock song's are found under its
// folder by the names the content build gives them; a mod fills in its own.
struct SongFiles {
  std::string folder;                 // the song's own folder (dialogue, portraits live here too)
  std::string inst;                   // the instrumental
  std::string voices;                 // the vocal track
  std::array<std::string, 3> charts;  // by difficulty: easy, normal, hard
  std::string cutscene;               // the story cutscene that opens the song
  std::string stage;                  // a mod song's custom stage folder ("" for none)
  const std::string& chart(Diffuculty d) const { return charts[std::size_t(d)]; }
};

struct CatalogueRow {
  std::string title;
  std::optional<long long> stage, track, week;  // stock stage and track index, story week
  std::optional<double> bpm, seconds;
  std::optional<std::string> player2, folder, cutscene;  // as the catalogue file gives them
  SongFiles files;
  std::string mod;      // "" for a stock song; the folder name of the mod that added it
  std::string modPath;  // the mod's folder ("" for a stock song)

  // The field, or a std::runtime_error naming the song and the key when it is absent.
  long long Require(const std::optional<long long>& field, const char* key) const;
  double Require(const std::optional<double>& field, const char* key) const;
  const std::string& Require(const std::optional<std::string>& field, const char* key) const;
};

struct CatalogueWeek {
  std::string name;                 // shown name; "" for a stock week (shown by its stage)
  int stage = -1;                   // the stage a stock week plays on; -1 for a mod's week
  std::vector<std::string> tracks;  // song titles, in play order
  std::string mod;                  // "" for a stock week; the mod's folder name otherwise
  // A mod's week: the mod's folder, the week's own folder name, and its picture.
  std::string modPath;
  std::string folder;
  std::shared_ptr<engine::Sprite> icon;
};

// Reads catalogue text into rows, with each song's files resolved under `assetRoot` (left
// relative to it when "" is given). Throws std::runtime_error for text that is not JSON, no
// list, a row that is not an object or has no string "title", a known key holding a value of
// the wrong type, a stage or track index out of range, a folder that is not a plain name, and
// a cutscene outside the asset folder.
std::vector<CatalogueRow> ParseCatalogueRows(const std::string& jsonText, const std::string& assetRoot = "");

class SongCatalogue {
 public:
  // An empty catalogue.
  SongCatalogue() = default;
  explicit SongCatalogue(std::vector<CatalogueRow> songs) : songs_(std::move(songs)) {}
  // The stock catalogue from its text: ParseCatalogueRows, and every song needs a "track" and
  // a "week" or "stage" (a catalogue without weeks plays stage i as week i). Throws
  // std::runtime_error naming the problem.
  static SongCatalogue FromText(const std::string& jsonText, const std::string& assetRoot = "");

  // ---- The game's catalogue ----
  // Read from the content build on first use. A missing or unreadable file gives an empty
  // catalogue whose error() says why (an unreadable one is logged too).
  static SongCatalogue& Game();
  // Puts a catalogue in its place (tests, tools, a run that plays one chart file).
  static void SetGame(SongCatalogue catalogue);
  // Forgets it; the next use reads the stock file again.
  static void ResetAll();
  // Where the stock catalogue lies.
  static std::string StockPath();

  // Every song: the stock songs in catalogue order, then the added ones.
  const std::vector<CatalogueRow>& songs() const { return songs_; }
  // The first song with exactly this title (titles are case-sensitive), or nullptr.
  const CatalogueRow* Find(const std::string& title) const;
  // The song a menu chose: a mod's song of that title when `songPath` is that mod's folder,
  // else the first song of the title (as Find).
  const CatalogueRow* FindSong(const std::string& title, const std::string& songPath) const;
  // The stock songs of a stage, ordered by track index.
  std::vector<const CatalogueRow*> OfStage(int stage) const;
  // The story weeks: the stock weeks 0 to stockWeeks-1 (always that many; a week's songs in
  // track order, songs of other weeks left out), then the weeks added.
  std::vector<CatalogueWeek> Weeks(int stockWeeks) const;

  // Mods add their songs and weeks here.
  void AddSong(CatalogueRow song) { songs_.push_back(std::move(song)); }
  void AddWeek(CatalogueWeek week) { weeks_.push_back(std::move(week)); }
  // Takes out every song and week a mod added (the mod scan runs again).
  void RemoveModContent();

  // False, with the reason, when the stock file could not be read.
  bool loaded() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::vector<CatalogueRow> songs_;
  std::vector<CatalogueWeek> weeks_;
  std::string error_;
};

}  // namespace Gloamreel
