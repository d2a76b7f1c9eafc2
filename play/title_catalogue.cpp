#include "play/title_catalogue.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/animation.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

struct CatalogueState {
  bool tried = false;
  bool loaded = false;
  std::string error;
  std::vector<CatalogueEntry> entries;
};

CatalogueState& S() {
  static CatalogueState s;
  return s;
}

int WholeNumber(const nlohmann::json& row, const char* key, std::size_t index) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number_integer())
    throw std::runtime_error("song " + std::to_string(index) + " has no whole number \"" + key + "\"");
  long long v = it->get<long long>();
  if (v < 0 || v > 1000000)
    throw std::runtime_error("song " + std::to_string(index) + " has \"" + key + "\" out of range");
  return static_cast<int>(v);
}

}  // namespace

std::vector<CatalogueEntry> TitleCatalogue::Parse(const std::string& jsonText) {
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw std::runtime_error("the catalogue is not JSON");
  const nlohmann::json* rows = &doc;
  if (doc.is_object()) {
    auto it = doc.find("songs");
    if (it == doc.end()) throw std::runtime_error("the catalogue has no \"songs\" list");
    rows = &*it;
  }
  if (!rows->is_array()) throw std::runtime_error("the catalogue's songs are not a list");
  std::vector<CatalogueEntry> out;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    if (!row.is_object()) throw std::runtime_error("song " + std::to_string(i) + " is not an object");
    auto t = row.find("title");
    if (t == row.end() || !t->is_string())
      throw std::runtime_error("song " + std::to_string(i) + " has no \"title\"");
    out.push_back({t->get<std::string>(), WholeNumber(row, "stage", i), WholeNumber(row, "track", i)});
  }
  return out;
}

void TitleCatalogue::EnsureLoaded() {
  auto& s = S();
  if (s.tried) return;
  s.tried = true;
  const std::string path = engine::Animation::ResolveAssetPath("songs/catalogue.json");
  if (!engine::Files::IsFile(path)) {
    s.error = "the song catalogue \"" + path + "\" is missing (the content build makes it)";
    return;
  }
  try {
    s.entries = Parse(engine::Files::ReadAllText(path));
    s.loaded = true;
  } catch (const std::exception& e) {
    s.error = "the song catalogue \"" + path + "\" cannot be read: " + e.what();
    engine::Log::Error(s.error);
  }
}

std::optional<CatalogueEntry> TitleCatalogue::Find(const std::string& title) {
  for (const auto& e : entries())
    if (e.title == title) return e;
  return std::nullopt;
}

const std::vector<CatalogueEntry>& TitleCatalogue::entries() {
  EnsureLoaded();
  return S().entries;
}

bool TitleCatalogue::loaded() {
  EnsureLoaded();
  return S().loaded;
}

const std::string& TitleCatalogue::loadError() {
  EnsureLoaded();
  return S().error;
}

void TitleCatalogue::Set(std::vector<CatalogueEntry> entries) {
  auto& s = S();
  s.tried = true;
  s.loaded = true;
  s.error.clear();
  s.entries = std::move(entries);
}

void TitleCatalogue::ResetAll() { S() = CatalogueState{}; }

}  // namespace Gloamreel
