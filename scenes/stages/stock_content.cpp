#include "scenes/stages/stock_content.h"

#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "scenes/stages/stage_catalogue.h"

namespace Gloamreel {
namespace {

void NeedFile(const std::string& root, const std::string& relative, std::vector<std::string>& problems) {
  if (!engine::Files::IsFile(engine::Files::Join(root, relative))) problems.push_back(relative + " is missing");
}

// A name from a generated file used as a folder or file name: plain, with no way out of its folder.
bool PlainName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  return s.find('/') == std::string::npos && s.find('\\') == std::string::npos;
}

void CheckSongs(const std::string& root, std::vector<std::string>& problems) {
  const std::string catalogue = "songs/catalogue.json";
  const std::string path = engine::Files::Join(root, catalogue);
  if (!engine::Files::IsFile(path)) {
    problems.push_back(catalogue + " is missing");
    return;
  }
  std::vector<StockSong> songs;
  try {
    songs = ParseStockSongs(engine::Files::ReadAllText(path));
  } catch (const std::exception& e) {
    problems.push_back(catalogue + " cannot be read: " + e.what());
    return;
  }
  if (songs.empty()) problems.push_back(catalogue + " lists no songs");
  for (const StockSong& s : songs) {  // folder names are plain (the reader refuses others)
    for (const char* f : {"Inst.ogg", "Voices.ogg", "easy.json", "normal.json", "hard.json"})
      NeedFile(root, "songs/" + s.folder + "/" + f, problems);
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
    for (const nlohmann::json& sheet : doc.at("sheets")) {
      const std::string name = sheet.at("name").get<std::string>();
      if (!PlainName(name)) {
        problems.push_back(manifest + " names a sheet \"" + name + "\" outside its folder");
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
  const std::size_t shown = std::min<std::size_t>(problems.size(), 12);
  for (std::size_t i = 0; i < shown; ++i) m += "  " + problems[i] + "\n";
  if (problems.size() > shown) m += "  ... and " + std::to_string(problems.size() - shown) + " more\n";
  m += "The content generators make it when the game is built (./x build); or point GLOAMREEL_ASSET_DIR at a "
       "built asset folder.\n";
  return m;
}

}  // namespace Gloamreel
