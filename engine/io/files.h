#pragma once
// Files and folders. Everything the game writes goes through AtomicFile (engine/io/atomic_file.h;
// WriteAtomic here is its Write): a crash never leaves a half-written file and a planted link
// never redirects a write.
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
  // As ReadAllBytes, for the game's own files: only a regular file is read, and a link at the
  // last step of `path` is not followed. A FIFO, device, folder or link there fails at once
  // (never blocks) with the reason "not a regular file".
  static std::vector<std::uint8_t> ReadRegularFile(const std::string& path);
  static void WriteAtomic(const std::string& path, std::string_view data);
  static void WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& data);
  // Moves a file aside (rename); false when it failed.
  static bool Rename(const std::string& from, const std::string& to);
  // Moves `path` aside as "<path>.<tag>-<seconds since 1970>", with "-2", "-3"... added when
  // that name is taken (an earlier name is never replaced). The new path, or "" on failure.
  static std::string MoveAsideUnique(const std::string& path, const std::string& tag);

  static std::vector<FolderEntry> ListSubfolders(const std::string& path);
  static std::vector<std::string> ListFiles(const std::string& path);

  // "a" + "/" + "b" without doubling the separator.
  static std::string Join(std::string_view a, std::string_view b);
  // True when `path`, once resolved, lies inside `folder` (no "..", links or absolute escapes).
  static bool IsInside(const std::string& folder, const std::string& path);
};

}  // namespace engine
