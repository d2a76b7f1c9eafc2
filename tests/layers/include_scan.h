#pragma once
// The include rule of the source tree. Every folder of the product is a layer, and an include
// may only point at the same layer or one below it:
//
//   app -> scenes -> editors -> menus -> mods -> play -> core -> chart, engine
//
// chart/ and engine/ share the bottom and see nothing but themselves. tools/ may include the
// engine and the chart library but nothing of the game; tests/, bench/ and fuzz/ may include
// any layer, except that tests/engine and tests/chart stay with their own layer (their binaries
// link that layer alone). The check reads the include lines themselves, so a header that only
// carries `static inline` state (which links without any library) is caught like any other.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace layers {

// One include line of a source file.
struct Include {
  std::string file;     // the including file, relative to the source root ("core/level.h")
  int line = 0;         // 1-based
  std::string written;  // the path as written, between the quotes or the angle brackets
  bool angle = false;   // <...> rather than "..."
  bool computed = false;  // `#include MACRO`: the path is not written out
  std::string target;   // the file it names, relative to the root; "" when it is not in the tree
};

// The layer folders from the top of the order to the bottom, with their height: a layer may
// include a layer of lower height, never one of the same height but another name.
struct Layer {
  const char* folder;
  int height;
};
inline constexpr Layer kLayers[] = {{"app", 8},  {"scenes", 7}, {"editors", 6}, {"menus", 5}, {"mods", 4},
                                    {"play", 3}, {"core", 2},   {"chart", 1},   {"engine", 1}};
// The order as people write it, for messages.
inline constexpr const char* kOrderText = "app -> scenes -> editors -> menus -> mods -> play -> core -> chart, engine";

// Every include line of the C++ files (.h .hpp .cpp .cc .inl) under `folders` of `root`
// (folders that do not exist are skipped). Includes inside comments and string literals
// (raw strings included) are not include lines and are left out.
std::vector<Include> ScanTree(const std::filesystem::path& root, const std::vector<std::string>& folders);
// The include lines of one file; `relFile` is its path relative to `root`.
std::vector<Include> ScanFile(const std::filesystem::path& root, const std::string& relFile);

// The folder a root-relative path belongs to: "layer" for layer/..., "tests/engine" for
// tests/engine/..., otherwise its first component.
std::string FolderOf(const std::string& relPath);

// What is wrong with one include, as a line naming file and line ("" when the include is fine).
std::string Check(const Include& include);
// Every broken include, one message each, in file order.
std::vector<std::string> CheckAll(const std::vector<Include>& includes);

// Include lines from one layer (or tools/) into another: (from, to) -> how many lines.
using EdgeCounts = std::map<std::pair<std::string, std::string>, int>;
EdgeCounts Edges(const std::vector<Include>& includes);
// The edges as a table, the layers in their order.
std::string FormatEdges(const EdgeCounts& edges);

}  // namespace layers
