/*
 * Finds the mod folders under the known roots, loads each, and replaces the mods' share of the
 * game's global lists with the result. Roots and Scan gather, while Install changes
 * GlobalDataSfutt and the song catalogue. Install can be repeated, because it takes out the
 * earlier mods' content before adding the new.
 */
#include "mods/mod_scan.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

namespace fs = std::filesystem;

// Works on the text of the path without following links: "/a/../b" becomes "/b". If the absolute
// path cannot be formed, the path is returned as given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return path;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> ModScan::Roots() {
  const std::vector<std::string> candidates = {
      Absolute(engine::AssetPaths::Resolve("mods")),
      Absolute(engine::Files::Join(engine::Files::CurrentDirectory(), "data/Mods")),
      Absolute(engine::Files::Join(engine::Files::PersistentDataPath(), "Mods")),
  };
  std::vector<std::string> roots;
  std::set<std::string> seen;
  for (const std::string& c : candidates) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(c, ec);
    // Duplicates are judged by the real path, links followed, so two candidates leading to one
    // folder are scanned once, under the earlier candidate's spelling. When that path cannot be
    // found out, the candidate itself is the key.
    if (seen.insert(ec ? c : real.string()).second) roots.push_back(c);
  }
  return roots;
}

std::vector<ScannedMod> ModScan::Scan(const std::vector<std::string>& roots) {
  std::vector<ScannedMod> out;
  for (const std::string& root : roots) {
    std::vector<engine::FolderEntry> folders = engine::Files::ListSubfolders(root);
    // Sorted within one root only. Mods of the same name in two roots are both kept, the earlier
    // root's first.
    std::sort(folders.begin(), folders.end(),
              [](const engine::FolderEntry& a, const engine::FolderEntry& b) { return a.name < b.name; });
    for (const engine::FolderEntry& f : folders) {
      ScannedMod m;
      m.root = root;
      m.folder = f.name;
      m.path = engine::Files::Join(root, f.name);
      m.hasMeta = engine::Files::IsFile(engine::Files::Join(m.path, "meta.json"));
      if (!m.hasMeta) {
        // Such a folder stays in the result with its reason but is not logged, and ScanAndInstall
        // does not count it as unreadable.
        m.error = "it has no meta.json, so it is not a mod";
      } else {
        try {
          m.loaded = ModLoader::Load(m.path);
        } catch (const std::exception& e) {
          m.error = e.what();
          engine::Log::Error("Mod \"" + m.folder + "\" (in \"" + root + "\") is left out: " + m.error);
        }
      }
      out.push_back(std::move(m));
    }
  }
  return out;
}

void ModScan::Install(const std::vector<ScannedMod>& scanned) {
  // The characters of the mods installed before are the mods' part of the list.
  std::set<const VantryCharacter*> before;
  for (const Mod& mod : GlobalDataSfutt::mods)
    for (const auto& c : mod.characters) before.insert(c.get());
  std::vector<std::shared_ptr<VantryCharacter>> kept;
  for (const auto& c : GlobalDataSfutt::customCharacters)
    if (c && !before.count(c.get())) kept.push_back(c);

  GlobalDataSfutt::mods.clear();
  SongCatalogue& catalogue = SongCatalogue::Game();
  catalogue.RemoveModContent();
  GlobalDataSfutt::customCharacters.clear();
  for (const ScannedMod& m : scanned) {
    if (!m.loaded) continue;
    GlobalDataSfutt::mods.push_back(m.loaded->mod);
    for (const CatalogueRow& row : m.loaded->songs) catalogue.AddSong(row);
    for (const CatalogueWeek& week : m.loaded->weeks) catalogue.AddWeek(week);
    // The list shares its pointers with the mod records; the next Install recognises the mods'
    // characters by those pointers.
    for (const auto& c : m.loaded->mod.characters) GlobalDataSfutt::customCharacters.push_back(c);
  }
  // The other characters follow the mods' ones, so their indexes shift with the mods: the first is
  // at 2 after two mod characters and at 3 after three.
  for (auto& c : kept) GlobalDataSfutt::customCharacters.push_back(std::move(c));
  ++installs_;
}

std::vector<ScannedMod> ModScan::ScanAndInstall() {
  std::vector<ScannedMod> scanned = Scan(Roots());
  Install(scanned);
  GlobalDataSfutt::hasLoadedMods = true;
  int loaded = 0, failed = 0;
  for (const ScannedMod& m : scanned) {
    if (m.ok()) ++loaded;
    else if (m.hasMeta) ++failed;
  }
  unreadable_ = failed;
  engine::Log::Info("Mods: " + std::to_string(loaded) + " loaded" +
                    (failed ? ", " + std::to_string(failed) + " could not be read" : std::string()));
  return scanned;
}

}  // namespace Gloamreel
