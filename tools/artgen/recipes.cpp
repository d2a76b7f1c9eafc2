/*
 * Loads a JSON file of named palettes and hands out typed values from it. Recipes checks only that
 * the file parses to an object; each value is checked when a Palette accessor reads it, so a bad
 * entry surfaces at its first use with palette and key in the message. SetArt replaces the one
 * shared Recipes object that Art returns.
 */
#include "recipes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

Color Color::Parse(const std::string& t) {
  auto hex = [&](size_t i) { return std::stoi(t.substr(i, 2), nullptr, 16) / 255.0; };
  // Length and digits are checked before hex runs, because std::stoi would accept "1g" as 1.
  // "#ff8000" gives about 1, 0.5, 0 with alpha 1; two more digits set the alpha.
  if (t.size() != 7 && t.size() != 9) throw std::invalid_argument("colour '" + t + "' is not #rrggbb");
  if (t[0] != '#' || t.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw std::invalid_argument("colour '" + t + "' is not #rrggbb");
  return {hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : 1.0};
}

Color Palette::operator[](const std::string& key) const {
  if (!data_.is_object() || !data_.contains(key) || !data_[key].is_string())
    throw std::runtime_error("palettes.json: palette \"" + name_ + "\" has no colour \"" + key + "\"");
  try {
    return Color::Parse(data_[key].get<std::string>());
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error("palettes.json: palette \"" + name_ + "\", \"" + key + "\": " + e.what());
  }
}

Color Palette::Get(const std::string& key, const Color& fallback) const {
  // The fallback covers a missing key only; a malformed colour still throws through operator[].
  if (!data_.is_object() || !data_.contains(key)) return fallback;
  return (*this)[key];
}

double Palette::Num(const std::string& key, double fallback) const {
  if (!data_.is_object() || !data_.contains(key)) return fallback;
  if (!data_[key].is_number())
    throw std::runtime_error("palettes.json: palette \"" + name_ + "\", \"" + key + "\" is not a number");
  return data_[key].get<double>();
}

std::string Palette::Text(const std::string& key, const std::string& fallback) const {
  if (!data_.is_object() || !data_.contains(key)) return fallback;
  if (!data_[key].is_string())
    throw std::runtime_error("palettes.json: palette \"" + name_ + "\", \"" + key + "\" is not text");
  return data_[key].get<std::string>();
}

void Recipes::Load(const std::string& path) {
  path_ = path;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read art recipes " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    // If parsing throws, the assignment does not happen and the previous recipes remain.
    root_ = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if (!root_.is_object()) throw std::runtime_error(path + ": the top level must be an object of palettes");
}

Palette Recipes::Get(const std::string& name) const {
  // Needed before the lookup: on a const JSON object, operator[] with an absent key is undefined
  // behaviour.
  if (!root_.contains(name)) throw std::runtime_error("palettes.json: no palette \"" + name + "\"");
  return Palette(name, root_[name]);
}

std::string Recipes::Dump(const std::string& name) const {
  return root_.contains(name) ? root_[name].dump() : "null";
}

namespace {
Recipes& Global() {
  // Created on first use with an empty object, so Get throws for any name until SetArt has run.
  static Recipes r;
  return r;
}
}  // namespace

const Recipes& Art() { return Global(); }
// Palettes fetched earlier hold their own copy of the data and do not change.
void SetArt(Recipes recipes) { Global() = std::move(recipes); }

}  // namespace artgen
