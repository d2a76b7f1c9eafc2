#pragma once
// Files and folders. Everything the game writes goes through WriteAtomic: the data goes to a
// temporary file in the same folder, is flushed to disk and renamed over the old file, so a
// crash never leaves a half-written file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FolderEntry {
  std::string name;
  std::string path;
  std::int64_t createdNanoseconds;  // birth time where the file system keeps it, else change time
};

class Files {
 public:
  // $GLOAMREEL_DATA_DIR, else $XDG_DATA_HOME/gloamreel, else ~/.local/share/gloamreel, unless
  // set by --data-dir or a test. Created on first use.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string CurrentDirectory();

  static bool Exists(const std::string& path);
  static bool IsFile(const std::string& path);
  static bool IsDirectory(const std::string& path);
  // Creates the folder and any missing parents; throws std::runtime_error on failure.
  static void CreateDirectories(const std::string& path);

  // Throw std::runtime_error naming the file and the system's reason.
  static std::string ReadAllText(const std::string& path);
  static std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
  static void WriteAtomic(const std::string& path, std::string_view data);
  static void WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& data);
  // Moves a file aside (rename); false when it failed.
  static bool Rename(const std::string& from, const std::string& to);

  static std::vector<FolderEntry> ListSubfolders(const std::string& path);
  static std::vector<std::string> ListFiles(const std::string& path);

  // "a" + "/" + "b" without doubling the separator.
  static std::string Join(std::string_view a, std::string_view b);
  // True when `path`, once resolved, lies inside `folder` (no "..", links or absolute escapes).
  static bool IsInside(const std::string& folder, const std::string& path);
};

}  // namespace engine
