/*
 * Turns catalogue JSON into rows of title, stage and track, and keeps them in one state shared by
 * the whole process. Find, entries, loaded and loadError all pass through EnsureLoaded, which
 * tries the file once. Set fills the same state and so prevents that read, while ResetAll makes
 * the next access try again.
 */
#include "play/title_catalogue.h"

#include <stdexcept>

#include "core/song_catalogue.h"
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

}  // namespace

std::vector<CatalogueEntry> TitleCatalogue::Parse(const std::string& jsonText) {
  std::vector<CatalogueEntry> out;
  for (const CatalogueRow& row : ParseCatalogueRows(jsonText)) {
    const long long stage = row.Require(row.stage, "stage");
    const long long track = row.Require(row.track, "track");
    // Checked while still long long, so the casts to int below cannot overflow. 0 and 1000000
    // pass; -1 or 1000001 rejects the whole text.
    if (stage < 0 || stage > 1000000 || track < 0 || track > 1000000)
      throw std::runtime_error("song \"" + row.title + "\" has a stage or track out of range");
    out.push_back({row.title, int(stage), int(track)});
  }
  return out;
}

void TitleCatalogue::EnsureLoaded() {
  auto& s = S();
  if (s.tried) return;
  // Set before the outcome is known, so a missing or broken file is not tried again on each
  // access.
  s.tried = true;
  const std::string path = StockCataloguePath();
  if (!engine::Files::IsFile(path)) {
    s.error = "the song catalogue \"" + path + "\" is missing (the content build makes it)";
    return;
  }
  try {
    // Parse throws before the assignment, so a failure never leaves half the rows.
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
