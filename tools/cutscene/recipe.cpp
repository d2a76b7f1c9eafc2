/*
 * Turns a JSON file of cutscene recipes into checked CutsceneRecipe values, so later stages can
 * rely on the ranges tested here. ReadRecipes parses the whole file first, then takes each entry
 * through type checks, name checks, range checks and colour parsing before adding it to the
 * result. The first fault throws and no partial list is returned. Colours are kept under whatever
 * keys the recipe uses, so a missing one shows up when Color is called, not while reading.
 */
#include "recipe.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace cutscene {
namespace {

// Builds one 24-bit number from six hex digits of either case, then splits it into channels scaled
// to 0..1. "#ff8000" gives red 255/255 = 1, green 128/255, about 0.502, and blue 0.
Rgb ParseColor(const std::string& text, const std::string& where) {
  if (text.size() != 7 || text[0] != '#') throw std::runtime_error(where + ": colour \"" + text + "\" is not #rrggbb");
  unsigned v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) throw std::runtime_error(where + ": colour \"" + text + "\" is not #rrggbb");
    v = v * 16 + unsigned(d);
  }
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Restates the library's type errors as a message with the recipe and key in it. The library
// converts between number kinds, so 7.9 read as an int becomes 7 and does not fail.
template <typename T>
T Required(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) throw std::runtime_error(where + ": missing \"" + key + "\"");
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(where + ": \"" + key + "\" has the wrong type");
  }
}

// The cast matters because isalnum is undefined for negative char values. Dots and slashes are
// refused, so a name stays a single path component.
bool SafeName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

Rgb CutsceneRecipe::Color(const std::string& key) const {
  auto it = colors.find(key);
  if (it == colors.end()) throw std::runtime_error("cutscene \"" + name + "\": missing colour \"" + key + "\"");
  return it->second;
}

std::vector<CutsceneRecipe> ReadRecipes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("\"" + path + "\": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  // The last argument turns parse exceptions off; bad JSON comes back as a discarded value, tested
  // next.
  nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error("\"" + path + "\": not valid JSON");
  if (!doc.is_object() || !doc.contains("cutscenes") || !doc["cutscenes"].is_array())
    throw std::runtime_error("\"" + path + "\": needs a \"cutscenes\" list");
  std::vector<CutsceneRecipe> out;
  std::set<std::string> names;
  std::size_t index = 0;
  for (const nlohmann::json& j : doc["cutscenes"]) {
    // Until the name is known, the zero-based position in the list identifies the entry in
    // messages.
    std::string where = "\"" + path + "\" cutscene " + std::to_string(index++);
    if (!j.is_object()) throw std::runtime_error(where + ": not an object");
    CutsceneRecipe r;
    r.source = j;
    r.name = Required<std::string>(j, "name", where);
    where = "\"" + path + "\" cutscene \"" + r.name + "\"";
    if (!SafeName(r.name)) throw std::runtime_error(where + ": the name must be letters, digits, '-' or '_'");
    if (!names.insert(r.name).second) throw std::runtime_error(where + ": the name is used twice");
    r.week = Required<int>(j, "week", where);
    r.place = Required<std::string>(j, "place", where);
    r.seconds = Required<double>(j, "seconds", where);
    r.fps = Required<int>(j, "fps", where);
    auto size = Required<std::vector<int>>(j, "size", where);
    r.bpm = Required<double>(j, "bpm", where);
    r.key = Required<int>(j, "key", where);
    r.seed = Required<std::uint32_t>(j, "seed", where);
    r.visitor = Required<std::string>(j, "visitor", where);
    if (r.week < 0 || r.week > 10) throw std::runtime_error(where + ": \"week\" must be 0 to 10");
    if (!(r.seconds >= 6 && r.seconds <= 10)) throw std::runtime_error(where + ": \"seconds\" must be 6 to 10");
    if (r.fps < 10 || r.fps > 60) throw std::runtime_error(where + ": \"fps\" must be 10 to 60");
    // The length is tested first, so size[0] and size[1] are read only when both exist. Both must
    // be even because the video stores one chroma sample per 2x2 block: 1280x720 has 640x360
    // chroma planes.
    if (size.size() != 2 || size[0] < 160 || size[1] < 90 || size[0] > 1920 || size[1] > 1080 || size[0] % 2 ||
        size[1] % 2)
      throw std::runtime_error(where + ": \"size\" must be [width, height], even, up to 1920x1080");
    r.width = size[0];
    r.height = size[1];
    if (!(r.bpm >= 40 && r.bpm <= 240)) throw std::runtime_error(where + ": \"bpm\" must be 40 to 240");
    if (r.key < 24 || r.key > 84) throw std::runtime_error(where + ": \"key\" must be a MIDI note 24 to 84");
    if (!SafeName(r.visitor)) throw std::runtime_error(where + ": \"visitor\" must name a sprite sheet");
    auto colors = j.find("colors");
    if (colors == j.end() || !colors->is_object()) throw std::runtime_error(where + ": missing \"colors\"");
    // An empty object passes, since which colours are needed is not known here.
    for (auto it = colors->begin(); it != colors->end(); ++it) {
      if (!it->is_string()) throw std::runtime_error(where + ": colour \"" + it.key() + "\" is not a string");
      r.colors[it.key()] = ParseColor(it->get<std::string>(), where);
    }
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace cutscene
