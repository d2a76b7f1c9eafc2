#pragma once
// What the file browser shows of one folder: its subfolders and the files that pass a filter,
// folders first, each group in name order ignoring case and counting numbers as numbers
// ("week 2" before "week 10"). Hidden entries (names starting with
// ".") are left out. A folder that cannot be read gives no entries and the system's reason.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A named set of extensions ("DialogueFile", {".json"}); no extensions passes every file.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
  // True when `fileName` ends in one of the extensions (compared ignoring case).
  bool Accepts(const std::string& fileName) const;
  // "DialogueFile (*.json)", or "All files (*)" for a filter without extensions.
  std::string Label() const;
};

struct FolderEntryInfo {
  std::string name;
  std::string path;
  bool isFolder = false;
  std::uintmax_t size = 0;  // bytes, for files
};

struct FolderListing {
  std::string folder;  // as listed (absolute, without a trailing separator except "/")
  std::vector<FolderEntryInfo> entries;
  int filteredOut = 0;  // files the filter left out
  bool readable = true;
  std::string error;  // why it could not be read

  // Lists `folder`; files only when `withFiles`, and only those `filter` accepts.
  static FolderListing Read(const std::string& folder, bool withFiles, const FileFilter& filter);
};

// Helpers on paths as the browser shows them.
struct BrowserPaths {
  // Absolute and without "." or ".." parts or a trailing separator ("/" stays "/").
  static std::string Normalise(const std::string& path);
  // The folder above `folder` ("/" for "/").
  static std::string Parent(const std::string& folder);
  // $HOME, else the data folder.
  static std::string Home();
  // The nearest folder at or above `path` that exists ("/" at worst).
  static std::string NearestExisting(const std::string& path);
  // A name a new file or folder may have: not empty, not "." or "..", no "/" and no NUL.
  static bool IsPlainName(const std::string& name);
  // "12 KB", "3.4 MB"...
  static std::string SizeText(std::uintmax_t bytes);
};

}  // namespace engine
