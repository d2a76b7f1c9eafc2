#pragma once
// AtomicFile: the one way the game writes a file (settings, statistics, screenshots, editor
// exports). A write never leaves half a file and can never be redirected:
//
// - the data goes to a temporary file created exclusively (never opened if something, a link
//   included, already has its name) under an unpredictable name in the target's own folder;
// - the temporary is flushed to disk, renamed over the target (a link planted at the target's
//   name is replaced, never followed), and then the folder itself is flushed, so the rename
//   survives a power cut;
// - temporaries are named "<file>.tmp-<pid>-<random>", with the writing process's id, so each
//   write can tidy up after interrupted ones: a temporary of the same file is removed when its
//   process is gone or when it is more than an hour old, never while a live process may still
//   be writing it (`gloamreel settings set` can run while the game runs).
//
// Write() takes the target's folder as given: a folder a player picked may be reached through
// links. WriteInside() is for the game's own files below its data folder: every folder below
// `root` (created as needed) and the file itself are opened without following a link, so a
// link planted inside the data folder cannot send a write elsewhere; `root` may be a link.
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // Throw std::runtime_error naming the file and the system's reason.
  static void Write(const std::string& path, std::string_view data);
  static void WriteInside(const std::string& root, const std::string& relative, std::string_view data);

  // Opens the folder `relative` below `root` (creating it and its parents as needed) without
  // following a link below `root`. Returns a descriptor the caller closes; throws.
  static int OpenFolderInside(const std::string& root, const std::string& relative);

  // A temporary younger than this whose process lives is left alone.
  static constexpr std::chrono::seconds kStaleAge{3600};
};

}  // namespace engine
