/*
 * Reads the include lines out of C++ sources, resolves each to a file of the tree and judges it
 * against the layer heights. ScanTree gathers the files and hands them to ScanFile, which uses
 * CodeLines to tell directives from commented or quoted text and Resolve to fill in the target.
 * Check then works on those records alone, without touching the disk, and CheckAll collects its
 * non-empty messages. Edges and FormatEdges take the same records for a count table, broken
 * includes among them. No state is kept between calls.
 */
#include "tests/layers/include_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace layers {
namespace fs = std::filesystem;

namespace {

// Null means the folder is no layer, as with "tools" or "tests/engine"; callers use that as a
// test. A non-null result points into kLayers, so it stays valid.
const Layer* LayerOf(const std::string& folder) {
  for (const Layer& l : kLayers)
    if (folder == l.folder) return &l;
  return nullptr;
}

// True for the layers above the two bottom ones. A folder that is no layer gives false.
bool IsGame(const std::string& folder) {
  const Layer* l = LayerOf(folder);
  return l && folder != "chart" && folder != "engine";
}

bool IsSourceFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

std::string Slashed(const fs::path& p) { return p.generic_string(); }

// The root-relative path of `p` when it is a file inside the tree, else "".
std::string InTree(const fs::path& root, const fs::path& p) {
  // With an error code the query answers false for a path that cannot be read, instead of
  // throwing.
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return "";
  // Normalising first folds the dots away: "../menus/m.h" written in core/v.cpp becomes
  // root/core/../menus/m.h and comes out as "menus/m.h". The work is done on the text of the path,
  // so symbolic links are not followed here.
  const fs::path rel = p.lexically_normal().lexically_relative(root.lexically_normal());
  // A leading ".." means the path climbed out of the root, so a real file elsewhere on the disk
  // still counts as outside the tree.
  if (rel.empty() || *rel.begin() == "..") return "";
  return Slashed(rel);
}

// Where an include names a file: a quoted path is looked for beside the including file, then
// at the root (the one include folder of the build); an angle path only at the root.
std::string Resolve(const fs::path& root, const std::string& relFile, const std::string& written, bool angle) {
  if (!angle) {
    // An absolute `written` replaces the left side of the join, and InTree then decides whether it
    // lies under the root.
    const std::string beside = InTree(root, (root / relFile).parent_path() / written);
    if (!beside.empty()) return beside;
  }
  return InTree(root, root / written);
}

// Splits the text into lines and says, for each, whether it starts in plain code (not inside a
// block comment or a raw string), so that only real directives are read.
std::vector<std::pair<std::string, bool>> CodeLines(const std::string& text) {
  std::vector<std::pair<std::string, bool>> lines;
  enum class State { Code, Block, Raw } state = State::Code;
  std::string rawEnd;  // )delim" closing the current raw string
  std::size_t i = 0;
  // The `<=` lets an empty text, or one ending in a newline, yield a last empty line; `i` then
  // becomes size + 1 and the loop ends.
  while (i <= text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(i, end - i);
    // The state is stored before the line is walked, so a line that closes a block comment or raw
    // string is still marked as not code.
    lines.push_back({line, state == State::Code});
    // Walk the line to find the state at its end.
    for (std::size_t k = 0; k < line.size();) {
      if (state == State::Block) {
        const std::size_t close = line.find("*/", k);
        // No close on this line: the state carries over to the next one.
        if (close == std::string::npos) { k = line.size(); break; }
        state = State::Code;
        k = close + 2;
      } else if (state == State::Raw) {
        const std::size_t close = line.find(rawEnd, k);
        if (close == std::string::npos) { k = line.size(); break; }
        state = State::Code;
        k = close + rawEnd.size();
      } else {
        const char c = line[k];
        if (c == '/' && k + 1 < line.size() && line[k + 1] == '/') break;  // the rest is a comment
        if (c == '/' && k + 1 < line.size() && line[k + 1] == '*') { state = State::Block; k += 2; continue; }
        if (c == 'R' && k + 1 < line.size() && line[k + 1] == '"' &&
            (k == 0 || !(std::isalnum(static_cast<unsigned char>(line[k - 1])) || line[k - 1] == '_'))) {
          const std::size_t open = line.find('(', k + 2);
          if (open == std::string::npos) { k += 2; continue; }
          // For R"json( the delimiter is "json", so the text searched for is )json". A plain )"
          // inside the string therefore does not end it.
          rawEnd = ")" + line.substr(k + 2, open - k - 2) + "\"";
          state = State::Raw;
          k = open + 1;
          continue;
        }
        if (c == '"' || c == '\'') {  // an ordinary literal ends on its line
          std::size_t m = k + 1;
          while (m < line.size() && line[m] != c) m += line[m] == '\\' ? 2 : 1;
          k = m + 1;
          continue;
        }
        ++k;
      }
    }
    i = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<Include> ScanFile(const fs::path& root, const std::string& relFile) {
  // A file that cannot be opened reads as empty text and gives no includes.
  std::ifstream in(root / relFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Include> out;
  int number = 0;
  for (const auto& [line, code] : CodeLines(text)) {
    // Counted before any line is skipped, so the numbers match the file.
    ++number;
    if (!code) continue;
    std::size_t k = 0;
    auto skipSpace = [&] {
      while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    };
    skipSpace();
    if (k >= line.size() || line[k] != '#') continue;
    ++k;
    skipSpace();
    std::size_t word = k;
    while (k < line.size() && (std::isalpha(static_cast<unsigned char>(line[k])) || line[k] == '_')) ++k;
    const std::string directive = line.substr(word, k - word);
    if (directive != "include" && directive != "include_next" && directive != "import") continue;
    skipSpace();
    Include inc;
    inc.file = relFile;
    inc.line = number;
    const char open = k < line.size() ? line[k] : '\0';
    const char close = open == '<' ? '>' : '"';
    // Without a closing mark, or with neither a quote nor an angle bracket after the directive,
    // `stop` is npos and the include is recorded as computed, with no target.
    const std::size_t stop = open == '"' || open == '<' ? line.find(close, k + 1) : std::string::npos;
    if (stop == std::string::npos) {
      inc.computed = true;
      // The macro name ends at a space or a slash, which leaves a trailing comment out of it.
      std::size_t m = k;
      while (m < line.size() && !std::isspace(static_cast<unsigned char>(line[m])) && line[m] != '/') ++m;
      inc.written = line.substr(k, m - k);
    } else {
      inc.angle = open == '<';
      inc.written = line.substr(k + 1, stop - k - 1);
      inc.target = Resolve(root, relFile, inc.written, inc.angle);
    }
    out.push_back(std::move(inc));
  }
  return out;
}

// The folders should not contain one another, or a file would be scanned twice.
std::vector<Include> ScanTree(const fs::path& root, const std::vector<std::string>& folders) {
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) continue;
    // An error while opening or advancing ends the walk of this folder without throwing.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && IsSourceFile(it->path()))
        files.push_back(Slashed(it->path().lexically_relative(root)));
  }
  // Directory iteration has no fixed order; sorting keeps the messages in the same order from run
  // to run.
  std::sort(files.begin(), files.end());
  std::vector<Include> out;
  for (const std::string& f : files) {
    std::vector<Include> found = ScanFile(root, f);
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return out;
}

// "tests/engine/x.cpp" gives "tests/engine", but "tests/test_main.cpp" has no second slash and
// gives "tests". A path without a slash comes back whole.
std::string FolderOf(const std::string& rel) {
  const std::size_t slash = rel.find('/');
  const std::string first = rel.substr(0, slash);
  if (first == "tests" && slash != std::string::npos) {
    const std::size_t next = rel.find('/', slash + 1);
    if (next != std::string::npos) return rel.substr(0, next);  // a suite's folder
  }
  return first;
}

// The order of the branches matters: tests and tools return before the height comparison, so
// `fromLayer` is not null there.
std::string Check(const Include& inc) {
  const std::string from = FolderOf(inc.file);
  const Layer* fromLayer = LayerOf(from);
  const bool strictTests = from == "tests/engine" || from == "tests/chart";
  if (!fromLayer && from != "tools" && !strictTests) return "";  // tests, bench, fuzz: anything goes

  std::ostringstream where;
  where << inc.file << ":" << inc.line << ": #include ";
  if (inc.computed) {
    // FreeType names its headers by macros (FT_FREETYPE_H); those are its own files. Any other
    // macro could name a file of any layer.
    const std::string& m = inc.written;
    // The size test asks for at least one character between "FT_" and "_H", which take five
    // together.
    const bool freetype = m.rfind("FT_", 0) == 0 && m.size() > 5 && m.compare(m.size() - 2, 2, "_H") == 0 &&
                          m.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    if (freetype) return "";
    return where.str() + m + ": a computed include cannot be checked against the layer order";
  }
  where << (inc.angle ? "<" : "\"") << inc.written << (inc.angle ? ">" : "\"");
  if (inc.target.empty()) {
    // Angle includes outside the tree are the system's and the libraries' headers; a quoted
    // one that names nothing here could be anything (a generated file, a copy elsewhere).
    if (inc.angle) return "";
    return where.str() + ": names no file of the source tree, so its layer cannot be checked";
  }
  const std::string to = FolderOf(inc.target);
  // The resolved path is added to the message when the spelling hides it, as for "../menus/m.h"
  // (menus/m.h).
  const std::string named = inc.target == inc.written ? "" : " (" + inc.target + ")";

  if (strictTests) {
    const std::string own = from.substr(std::string("tests/").size());
    // The shared main file belongs to the folder "tests", so it has to be let through by its full
    // path.
    if (to == from || to == own || inc.target == "tests/test_main.cpp") return "";
    return where.str() + named + ": " + from + "/ tests " + own + "/ alone and may include only " + own + "/ and " +
           from + "/";
  }
  if (from == "tools") {
    if (!IsGame(to)) return "";
    return where.str() + named + ": tools/ may include the engine and the chart library, nothing of the game (" + to +
           "/)";
  }
  // Leaving early here means that equal heights further down belong to two different layers.
  if (to == from) return "";
  const Layer* toLayer = LayerOf(to);
  if (!toLayer)
    return where.str() + named + ": " + from + "/ is a layer of the product and may not include " + to + "/";
  // From menus (5) to play (3) passes; core (2) to menus (5) points up; chart (1) to engine (1)
  // points sideways.
  if (toLayer->height < fromLayer->height) return "";
  const char* how = toLayer->height > fromLayer->height ? "points up" : "points sideways";
  return where.str() + named + ": " + how + ", from " + from + "/ to " + to + "/ (order: " + kOrderText + ")";
}

std::vector<std::string> CheckAll(const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& inc : includes)
    if (std::string problem = Check(inc); !problem.empty()) out.push_back(std::move(problem));
  return out;
}

EdgeCounts Edges(const std::vector<Include>& includes) {
  EdgeCounts edges;
  for (const Include& inc : includes) {
    if (inc.target.empty()) continue;
    const std::string from = FolderOf(inc.file), to = FolderOf(inc.target);
    // Drops lines within one folder, lines from tests, bench or fuzz, and lines whose target is in
    // no layer.
    if (from == to || (!LayerOf(from) && from != "tools") || !LayerOf(to)) continue;
    ++edges[{from, to}];
  }
  return edges;
}

std::string FormatEdges(const EdgeCounts& edges) {
  std::vector<std::string> order;
  for (const Layer& l : kLayers) order.push_back(l.folder);
  order.push_back("tools");
  // A folder missing from `order` ranks after all the others.
  auto rank = [&](const std::string& f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
  // The map is sorted by name, so its rows are copied out to be put in layer order.
  std::vector<std::pair<std::pair<std::string, std::string>, int>> rows(edges.begin(), edges.end());
  std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    if (rank(a.first.first) != rank(b.first.first)) return rank(a.first.first) < rank(b.first.first);
    return rank(a.first.second) < rank(b.first.second);
  });
  std::ostringstream out;
  out << "layer edges (include lines from one layer into another):\n";
  for (const auto& [edge, count] : rows) {
    std::string name = edge.first + " -> " + edge.second;
    // Pads to 20 characters but does not cut: "menus -> play" has 13 and gets 7 spaces, which
    // lines up the counts.
    name.resize(std::max<std::size_t>(name.size(), 20), ' ');
    out << "  " << name << count << "\n";
  }
  if (rows.empty()) out << "  (none)\n";
  return out.str();
}

}  // namespace layers
