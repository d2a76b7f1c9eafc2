// dialoguegen: writes the stock dialogues.
//
//   dialoguegen --dialogues DIR --songs DIR --out DIR
//
// DIR/<folder>.json of --dialogues names its song ("song", which must be the title of the song
// recipe --songs/<folder>.json), the portraits artgen draws for it and its lines; the lines
// become OUT/<folder>/dialogue.json, one line of JSON with the keys in the dialogue file's
// order. A recipe with a fault stops the build naming the file and the fault. One progress
// line per dialogue; a file whose text would not change is left alone.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using ordered = nlohmann::ordered_json;

namespace {

// Puts the file in front of the message, so main can print what() as it stands.
struct Fault : std::runtime_error {
  Fault(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what) {}
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Fault(p.string(), "cannot be read");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only parse errors are reworded; the Fault from ReadFile for an unreadable file passes through
// unchanged.
json Parse(const fs::path& p) {
  try {
    return json::parse(ReadFile(p));
  } catch (const json::parse_error& e) {
    throw Fault(p.string(), std::string("is not JSON: ") + e.what());
  }
}

// Through a temporary file, flushed, then renamed: never half a file.
void WriteAtomic(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces the old file in a single step.
  const fs::path tmp = path.string() + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) throw Fault(path.string(), "cannot be written");
  // The chain stops at the first failure. fflush moves the text from the C library to the system,
  // and fsync from there to the disk, so they must run in this order.
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  // fclose stands first in the condition so that the file is closed even when writing failed, and
  // a failure to close counts as a failed write.
  if (std::fclose(f) != 0 || !ok) throw Fault(path.string(), "cannot be written");
  fs::rename(tmp, path);
}

// Accepts a name that can serve as one path component: no separator of either kind, and neither of
// the two directory names. Dots inside a name are fine.
bool PlainName(const std::string& s) {
  return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos;
}

// Checks one recipe against its song and its own portraits, then returns the text of the dialogue
// file. Nothing is written here, so a recipe that fails leaves its existing output untouched.
std::string Dialogue(const fs::path& recipePath, const fs::path& songs) {
  const std::string file = recipePath.string();
  const json r = Parse(recipePath);
  if (!r.is_object()) throw Fault(file, "must hold one object");
  // Unknown keys are refused so that a misspelt one is not silently ignored. Keys starting with an
  // underscore pass and are never read, which leaves room for notes.
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it.key() != "song" && it.key() != "theme" && it.key() != "portraits" && it.key() != "lines" &&
        it.key().rfind('_', 0) != 0)
      throw Fault(file, "unknown key \"" + it.key() + "\"");
  if (!r.contains("song") || !r["song"].is_string()) throw Fault(file, "\"song\" must name the song");
  // The two recipes are paired by file name: <folder>.json here needs <folder>.json among the
  // songs. The title comparison below then catches a file paired with the wrong song.
  const fs::path songRecipe = songs / (recipePath.stem().string() + ".json");
  if (!fs::exists(songRecipe)) throw Fault(file, "there is no song recipe " + songRecipe.string());
  const json song = Parse(songRecipe);
  if (song.value("title", "") != r["song"].get<std::string>())
    throw Fault(file, "\"song\" is \"" + r["song"].get<std::string>() + "\" but " + songRecipe.string() + " is \"" +
                          song.value("title", "") + "\"");

  // The names a line may use as its speaker. Portraits are optional in form, but without them this
  // set stays empty and the speaker check refuses the first line that reaches it.
  std::set<std::string> faces;
  if (r.contains("portraits")) {
    if (!r["portraits"].is_array()) throw Fault(file, "\"portraits\" must be a list");
    for (const json& p : r["portraits"]) {
      const std::string name = p.is_object() ? p.value("name", "") : "";
      if (!PlainName(name)) throw Fault(file, "a portrait needs a plain \"name\"");
      if (!faces.insert(name).second) throw Fault(file, "two portraits are named \"" + name + "\"");
    }
  }
  if (!r.contains("lines") || !r["lines"].is_array() || r["lines"].empty())
    throw Fault(file, "\"lines\" must list the lines spoken");
  // The ordered type writes keys in the order they are inserted; the plain json type would sort
  // them and put altAnim before character.
  ordered out = {{"dialogues", ordered::array()}};
  int n = 0;
  for (const json& l : r["lines"]) {
    // Lines are counted from 1 in messages.
    ++n;
    const std::string where = "line " + std::to_string(n);
    if (!l.is_object()) throw Fault(file, where + " must be an object");
    for (auto it = l.begin(); it != l.end(); ++it)
      if (it.key() != "character" && it.key() != "isRight" && it.key() != "altAnim" && it.key() != "sentece")
        throw Fault(file, where + ": unknown key \"" + it.key() + "\"");
    if (!l.contains("character") || !l["character"].is_string()) throw Fault(file, where + ": \"character\" must be a string");
    // The key is spelled this way in the recipe and in the output alike, so the checks and the
    // write below must keep the same spelling.
    if (!l.contains("sentece") || !l["sentece"].is_string() || l["sentece"].get<std::string>().empty())
      throw Fault(file, where + ": \"sentece\" must be the words spoken");
    // Both flags must be given; there is no default for a missing one.
    for (const char* k : {"isRight", "altAnim"})
      if (!l.contains(k) || !l[k].is_boolean()) throw Fault(file, where + ": \"" + std::string(k) + "\" must be true or false");
    const std::string who = l["character"];
    if (!faces.count(who)) throw Fault(file, where + ": the speaker \"" + who + "\" has no portrait in this recipe");
    out["dialogues"].push_back(ordered{{"character", who},
                                       {"isRight", l["isRight"].get<bool>()},
                                       {"altAnim", l["altAnim"].get<bool>()},
                                       {"sentece", l["sentece"].get<std::string>()}});
  }
  // Without an indent argument, dump puts everything on one line and adds no newline at the end.
  // main compares this text byte for byte with the existing file, so a change in formatting
  // rewrites every dialogue.
  return out.dump();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dialogues, songs, out;
  // Arguments are read in pairs. A last flag without a value is not read, so its directory stays
  // empty and the usage message follows. An unknown flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--dialogues") dialogues = argv[i + 1];
    else if (a == "--songs") songs = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
  }
  if (dialogues.empty() || songs.empty() || out.empty()) {
    std::fprintf(stderr, "usage: dialoguegen --dialogues DIR --songs DIR --out DIR\n");
    return 2;
  }
  try {
    std::vector<fs::path> recipes;
    for (const auto& e : fs::directory_iterator(dialogues))
      if (e.is_regular_file() && e.path().extension() == ".json") recipes.push_back(e.path());
    // Directory order is unspecified; sorting keeps the progress lines, and which fault is
    // reported first, the same from run to run.
    std::sort(recipes.begin(), recipes.end());
    int k = 0;
    for (const fs::path& p : recipes) {
      // Recipes are handled one at a time, so when one fails, the dialogues before it have already
      // been written and those after it are not looked at.
      const std::string text = Dialogue(p, songs);
      const fs::path target = fs::path(out) / p.stem() / "dialogue.json";
      // Existence is tested first because ReadFile throws when the file is not there.
      const bool same = fs::exists(target) && ReadFile(target) == text;
      if (!same) WriteAtomic(target, text);
      else fs::last_write_time(target, fs::file_time_type::clock::now());  // the build sees it made
      std::printf("dialoguegen [%d/%zu] %-24s %s\n", ++k, recipes.size(), p.stem().c_str(), same ? "up to date" : "written");
    }
  } catch (const std::exception& e) {
    // Faults, file system errors and JSON type errors all arrive here and end with status 1;
    // status 2 is kept for wrong usage.
    std::fprintf(stderr, "dialoguegen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
