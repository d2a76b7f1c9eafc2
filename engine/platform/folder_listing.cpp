/*
 * Reads one folder into a sorted list and does the path arithmetic around it. FolderListing::Read
 * normalises the folder path, walks its entries, drops hidden names and files the filter refuses,
 * then sorts what is left with NaturalLess. The path helpers build on Normalise, whose result is
 * absolute and uses "/" as the root, so Parent and NearestExisting can cut at slashes and stop at
 * "/". Filesystem calls here take an error code, so a failure ends up in the result instead of
 * being thrown.
 */
#include "engine/platform/folder_listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/io/files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Changes one byte at a time. The cast matters because tolower is undefined for negative values,
// which a plain char can hold.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Names in the order people count: "week 2" before "week 10", letters ignoring case.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (std::isdigit(ca) && std::isdigit(cb)) {
      // Leading zeros are skipped so that only the significant digits count: "007" and "7" tie
      // here and the comparison goes on behind them.
      std::size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] == '0') ++ei;
      while (ej < b.size() && b[ej] == '0') ++ej;
      std::size_t ni = ei, nj = ej;
      while (ni < a.size() && std::isdigit(static_cast<unsigned char>(a[ni]))) ++ni;
      while (nj < b.size() && std::isdigit(static_cast<unsigned char>(b[nj]))) ++nj;
      // Without leading zeros the longer run is the larger number, so 2 (one digit) comes before
      // 10 (two). Runs of equal length compare as text, and no number is ever built that a long
      // run could overflow.
      if (ni - ei != nj - ej) return ni - ei < nj - ej;
      const int c = a.compare(ei, ni - ei, b, ej, nj - ej);
      if (c != 0) return c < 0;
      i = ni;
      j = nj;
      continue;
    }
    const int la = std::tolower(ca), lb = std::tolower(cb);
    if (la != lb) return la < lb;
    ++i;
    ++j;
  }
  // One name ran out first and is the start of the other: "week" goes before "week 2".
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  return a < b;  // names equal but for case or leading zeros: a fixed order all the same
}

// The size test comes first because the subtraction would wrap around for a tail longer than the
// name.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

bool FileFilter::Accepts(const std::string& fileName) const {
  if (extensions.empty()) return true;
  const std::string name = Lower(fileName);
  for (const std::string& e : extensions) {
    // An empty extension or a wildcard anywhere in the list accepts every name.
    if (e.empty() || e == "*" || e == ".*") return true;
    std::string ext = Lower(e);
    // Extensions may be given with or without the dot. With it added, "json" matches "a.json" but
    // not "ajson".
    if (ext.front() != '.') ext = "." + ext;
    // Something must stand before the extension, so a file called just ".json" is refused.
    if (EndsWith(name, ext) && name.size() > ext.size()) return true;
  }
  return false;
}

// Extensions "json" and ".txt" under the name "Text" give "Text (*.json, *.txt)".
std::string FileFilter::Label() const {
  if (extensions.empty()) return (name.empty() ? std::string("All files") : name) + " (*)";
  std::string pattern;
  for (const std::string& e : extensions) {
    if (!pattern.empty()) pattern += ", ";
    pattern += "*" + (e.empty() || e.front() == '.' ? e : "." + e);
  }
  return name + " (" + pattern + ")";
}

FolderListing FolderListing::Read(const std::string& folder, bool withFiles, const FileFilter& filter) {
  FolderListing out;
  out.folder = BrowserPaths::Normalise(folder);
  std::error_code ec;
  fs::directory_iterator it(out.folder, ec);
  if (ec) {
    out.readable = false;
    out.error = ec.message();
    return out;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      // What was read so far stays; the rest of the folder is reported as unreadable.
      out.readable = false;
      out.error = ec.message();
      break;
    }
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code e2;
    const bool isFolder = it->is_directory(e2);  // follows links
    if (!isFolder) {
      // Sockets, pipes and broken links are not files anyone picks.
      if (!it->is_regular_file(e2)) continue;
      if (!withFiles || !filter.Accepts(name)) {
        // With withFiles false, every regular file that is not hidden counts here, whatever its
        // extension.
        ++out.filteredOut;
        continue;
      }
    }
    FolderEntryInfo e;
    e.name = name;
    e.path = it->path().string();
    e.isFolder = isFolder;
    if (!isFolder) {
      const auto size = it->file_size(e2);
      // A size that cannot be read becomes 0 and the file stays in the list.
      e.size = e2 ? 0 : size;
    }
    out.entries.push_back(std::move(e));
  }
  std::sort(out.entries.begin(), out.entries.end(), [](const FolderEntryInfo& a, const FolderEntryInfo& b) {
    if (a.isFolder != b.isFolder) return a.isFolder;
    return NaturalLess(a.name, b.name);
  });
  return out;
}

// An empty path means the persistent data folder. The cleaning is purely textual: "/a/b/../c/"
// becomes "/a/c" even if b is a link to somewhere else, and the path need not exist.
std::string BrowserPaths::Normalise(const std::string& path) {
  fs::path p = path.empty() ? fs::path(Files::PersistentDataPath()) : fs::path(path);
  std::error_code ec;
  if (p.is_relative()) p = fs::absolute(p, ec);
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

std::string BrowserPaths::Parent(const std::string& folder) {
  const std::string n = Normalise(folder);
  if (n == "/") return n;
  const std::size_t cut = n.find_last_of('/');
  // A cut at 0 means the folder sits directly under the root: "/a" gives "/", while "/a/b" gives
  // "/a".
  return cut == 0 || cut == std::string::npos ? "/" : n.substr(0, cut);
}

std::string BrowserPaths::Home() {
  const char* home = std::getenv("HOME");
  if (home && *home && Files::IsDirectory(home)) return Normalise(home);
  return Normalise(Files::PersistentDataPath());
}

// Ends because each Parent call shortens the path until "/" is reached, which is returned without
// being checked.
std::string BrowserPaths::NearestExisting(const std::string& path) {
  std::string p = Normalise(path);
  while (p != "/" && !Files::IsDirectory(p)) p = Parent(p);
  return p;
}

bool BrowserPaths::IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Units step by 1024: 12288 bytes give "12 KB", and 1572864 give "1.5 MB".
std::string BrowserPaths::SizeText(std::uintmax_t bytes) {
  char buf[32];
  if (bytes < 1024) std::snprintf(buf, sizeof buf, "%ju B", bytes);
  else if (bytes < 1024 * 1024) std::snprintf(buf, sizeof buf, "%.0f KB", double(bytes) / 1024);
  else if (bytes < 1024ull * 1024 * 1024) std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1024 * 1024));
  else std::snprintf(buf, sizeof buf, "%.1f GB", double(bytes) / (1024.0 * 1024 * 1024));
  return buf;
}

}  // namespace engine
