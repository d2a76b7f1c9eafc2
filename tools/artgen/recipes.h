#pragma once
// The art recipes: palettes and a few numbers per character, stage and screen, read from
// assets/art/palettes.json. The shapes are drawn by code; the recipes say in which colours.
#include <string>

#include <nlohmann/json.hpp>

#include "color.h"

namespace artgen {

// One named palette ("bf", "stage Rehearsal", "lanes", ...).
class Palette {
 public:
  Palette() = default;
  Palette(std::string name, nlohmann::json data) : name_(std::move(name)), data_(std::move(data)) {}
  // Throws std::runtime_error naming the palette and key when the colour is missing or malformed.
  Color operator[](const std::string& key) const;
  Color Get(const std::string& key, const Color& fallback) const;
  double Num(const std::string& key, double fallback) const;
  std::string Text(const std::string& key, const std::string& fallback) const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  nlohmann::json data_;
};

class Recipes {
 public:
  // Throws std::runtime_error with the file name and reason when the file is unreadable.
  void Load(const std::string& path);
  Palette Get(const std::string& name) const;
  // The raw JSON of one palette ("null" when absent), for hash stamps.
  std::string Dump(const std::string& name) const;

 private:
  std::string path_;
  nlohmann::json root_ = nlohmann::json::object();
};

// The recipes every painter reads; set once by main before drawing starts.
const Recipes& Art();
void SetArt(Recipes recipes);

}  // namespace artgen
