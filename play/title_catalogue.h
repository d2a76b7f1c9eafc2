#pragma once
// The title catalogue: which stage and track index every stock song title plays. Freeplay hands
// the play scene only a title; this turns it into the stage scene to load and the track of that
// stage. Titles compare exactly (case-sensitive).
//
// The stock catalogue is the content build's "songs/catalogue.json" under the asset root: an
// array of objects (or an object whose "songs" member is one) with at least "title", "stage"
// and "track". It is read on first use; tests and tools may set the entries directly.
#include <optional>
#include <string>
#include <vector>

namespace Gloamreel {

struct CatalogueEntry {
  std::string title;
  int stage = 0;
  int track = 0;
};

class TitleCatalogue {
 public:
  // The row of a title, or nothing when no row has it.
  static std::optional<CatalogueEntry> Find(const std::string& title);
  // Every row, in catalogue order (reads the file on first use).
  static const std::vector<CatalogueEntry>& entries();
  // True when the stock catalogue file was found and read (or entries were set).
  static bool loaded();
  // Why the stock catalogue could not be read ("" when it was).
  static const std::string& loadError();

  static void Set(std::vector<CatalogueEntry> entries);
  // Parses catalogue text; throws std::runtime_error naming the problem.
  static std::vector<CatalogueEntry> Parse(const std::string& jsonText);
  // Forgets what was read or set; the next use reads the file again.
  static void ResetAll();

 private:
  static void EnsureLoaded();
};

}  // namespace Gloamreel
