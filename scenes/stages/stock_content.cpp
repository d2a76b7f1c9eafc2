/*
 * Checks an asset folder for the files the stock game needs and words the result for the player.
 * StockContentProblems() runs the song, sprite and controller checks in turn, each appending lines
 * to one shared list, so a failure in one does not stop the others. StockContentMessage() then
 * turns that list into a single text. Parse errors are caught inside the checks and become problem
 * lines as well.
 */
#include "scenes/stages/stock_content.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/song_catalogue.h"
#include "engine/io/files.h"
#include "scenes/stages/stage_table.h"

namespace Gloamreel {
namespace {

// Reports the relative path rather than the joined one, since the final message names the asset
// folder once at its top.
void NeedFile(const std::string& root, const std::string& relative, std::vector<std::string>& problems) {
  if (!engine::Files::IsFile(engine::Files::Join(root, relative))) problems.push_back(relative + " is missing");
}

// A name from a generated file used as a folder or file name: plain, with no way out of its folder.
bool PlainName(const std::string& s) {
  // The two dot names contain no slash, so the search below would let them through.
  if (s.empty() || s == "." || s == "..") return false;
  return s.find('/') == std::string::npos && s.find('\\') == std::string::npos;
}

void CheckSongs(const std::string& root, std::vector<std::string>& problems) {
  const std::string catalogue = "songs/catalogue.json";
  const std::string path = engine::Files::Join(root, catalogue);
  // Tested apart from the parse so that an absent file reads as "is missing" and not as a parse
  // error.
  if (!engine::Files::IsFile(path)) {
    problems.push_back(catalogue + " is missing");
    return;
  }
  std::vector<CatalogueRow> songs;
  try {
    // Read as the game reads it, with every field the stock songs need there. Files are named
    // relative to the asset folder, as the problems name them.
    songs = SongCatalogue::FromText(engine::Files::ReadAllText(path)).songs();
    // Require() is called here for its exception alone and the values are dropped. The first bad
    // row ends the whole song check through the catch below, so the files of the good rows are not
    // looked at either.
    for (const CatalogueRow& s : songs) {
      s.Require(s.stage, "stage");
      s.Require(s.track, "track");
      if (s.Require(s.week, "week") < 0) throw std::runtime_error("song \"" + s.title + "\" has a negative index");
      s.Require(s.bpm, "bpm");
      s.Require(s.seconds, "seconds");
      s.Require(s.player2, "player2");
      s.Require(s.folder, "folder");
    }
  } catch (const std::exception& e) {
    problems.push_back(catalogue + " cannot be read: " + e.what());
    return;
  }
  // A catalogue that parses but holds no rows would otherwise pass, because the loop below would
  // have nothing to check.
  if (songs.empty()) problems.push_back(catalogue + " lists no songs");
  for (const CatalogueRow& s : songs) {
    const SongFiles& f = s.files;
    // An empty name means the song has no such file, for example no cutscene, and is not a
    // problem. Up to six files are checked per song.
    for (const std::string* file : {&f.inst, &f.voices, &f.charts[0], &f.charts[1], &f.charts[2], &f.cutscene})
      if (!file->empty()) NeedFile(root, *file, problems);
  }
}

void CheckSprites(const std::string& root, std::vector<std::string>& problems) {
  const std::string manifest = "sprites/manifest.json";
  const std::string path = engine::Files::Join(root, manifest);
  if (!engine::Files::IsFile(path)) {
    problems.push_back(manifest + " is missing");
    return;
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(engine::Files::ReadAllText(path));
    // at() throws when the key is absent, which the catch reports as an unreadable manifest.
    // Problems found for earlier sheets stay in the list.
    for (const nlohmann::json& sheet : doc.at("sheets")) {
      const std::string name = sheet.at("name").get<std::string>();
      if (!PlainName(name)) {
        problems.push_back(manifest + " names a sheet \"" + name + "\" outside its folder");
        // Only this sheet is skipped: its name is never joined into a path, and the remaining
        // sheets are still checked.
        continue;
      }
      NeedFile(root, "sprites/" + name + ".xml", problems);
      NeedFile(root, "sprites/" + name + ".png", problems);
    }
  } catch (const std::exception& e) {
    problems.push_back(manifest + " cannot be read: " + e.what());
  }
}

}  // namespace

std::vector<std::string> StockContentProblems(const std::string& assetRoot) {
  std::vector<std::string> problems;
  if (!engine::Files::IsDirectory(assetRoot)) {
    problems.push_back("the asset folder does not exist");
    // Stops here, as every later check would only add another missing file to the one real cause.
    return problems;
  }
  CheckSongs(assetRoot, problems);
  CheckSprites(assetRoot, problems);
  for (const std::string& c : StockControllerFiles()) NeedFile(assetRoot, c, problems);
  return problems;
}

std::string StockContentMessage(const std::string& assetRoot, const std::vector<std::string>& problems) {
  if (problems.empty()) return "";
  std::string m = "gloamreel: the game's content is missing or incomplete in \"" + assetRoot + "\":\n";
  // Caps the listing at 12 lines: 15 problems print 12 and then "... and 3 more", while exactly 12
  // print without that last line.
  const std::size_t shown = std::min<std::size_t>(problems.size(), 12);
  for (std::size_t i = 0; i < shown; ++i) m += "  " + problems[i] + "\n";
  if (problems.size() > shown) m += "  ... and " + std::to_string(problems.size() - shown) + " more\n";
  m += "The content generators make it when the game is built (./x build); or point GLOAMREEL_ASSET_DIR at a "
       "built asset folder.\n";
  return m;
}

}  // namespace Gloamreel
