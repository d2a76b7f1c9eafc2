/*
 * Scans the mods roots and prints one JSON object for each scanned folder, whether it loaded or
 * not. The data folder has to be settled first, because the log path is built from it. All lines
 * are gathered in one string and written at the end.
 */
#include "app/cli_mods.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/printable.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "mods/mod_scan.h"

int RunModsCommand(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The directory is consumed together with its flag. A final --data-dir with nothing after it
    // fails this test and gets the usage text; of several, the last one wins.
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      engine::Files::SetPersistentDataPath(args[++i]);
      continue;
    }
    std::fprintf(stderr, "usage: gloamreel mods [--data-dir DIR]\n");
    return 2;
  }
  // What is wrong with a mod is in its line; the log keeps the same lines.
  engine::Log::SetFile(engine::Files::Join(engine::Files::PersistentDataPath(), "log.txt"));
  // The echo is off only during the scan, so that standard error does not repeat what the
  // "skipped" lists report.
  engine::Log::SetEchoToStderr(false);
  const std::vector<Gloamreel::ScannedMod> scanned = Gloamreel::ModScan::Scan(Gloamreel::ModScan::Roots());
  engine::Log::SetEchoToStderr(true);

  std::string out;
  for (const Gloamreel::ScannedMod& m : scanned) {
    nlohmann::ordered_json line;
    line["root"] = m.root;
    line["folder"] = m.folder;
    // Null stands for a folder that did not load; every field below tests it before reaching into
    // the mod.
    const Gloamreel::LoadedMod* mod = m.loaded ? &*m.loaded : nullptr;
    line["title"] = mod && mod->mod.data.title ? nlohmann::ordered_json(*mod->mod.data.title) : nlohmann::ordered_json();
    line["loaded"] = mod != nullptr;
    line["characters"] = mod ? mod->mod.characters.size() : 0;
    line["weeks"] = mod ? mod->mod.weeks.size() : 0;
    line["songs"] = mod ? mod->mod.songNames.size() : 0;
    line["stages"] = mod ? mod->mod.stages.size() : 0;
    nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
    // A folder that failed has a single entry, filed under meta.json with the scan's error; a
    // loaded one lists each part that was left out.
    if (!mod) skipped.push_back({{"item", "meta.json"}, {"reason", m.error}});
    else
      for (const Gloamreel::ModProblem& p : mod->skipped) skipped.push_back({{"item", p.item}, {"reason", p.reason}});
    line["skipped"] = std::move(skipped);
    // Control characters (DEL and the C1 ones too) come out escaped; bytes that are not UTF-8
    // as U+FFFD.
    out += engine::PrintableJson(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + "\n";
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}
