/*
 * Wraps the system's file calls and remembers the folder for the game's own data. Both ways of
 * reading open a descriptor and pass it to ReadOpenFile, which takes it over; writing is left to
 * AtomicFile. Reads and CreateDirectories throw with the system's reason, whereas questions about
 * a path answer false on an error and listings return what they had gathered.
 */
#include "engine/io/files.h"

#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;
namespace {
// Empty means not chosen yet: setting an empty path makes the next PersistentDataPath look at the
// environment again.
std::string g_dataPath;

std::runtime_error SysError(const std::string& what, const std::string& path, int err) {
  return std::runtime_error(what + " \"" + path + "\": " + std::strerror(err));
}

std::int64_t CreatedNs(const std::string& path) {
  struct statx sx{};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx) == 0) {
    // The call can succeed without a birth time where the file system keeps none; the mask tells,
    // and the time of the last change stands in.
    if (sx.stx_mask & STATX_BTIME) return std::int64_t(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return std::int64_t(sx.stx_ctime.tv_sec) * 1000000000 + sx.stx_ctime.tv_nsec;
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) return std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return 0;
}
}  // namespace

std::string Files::PersistentDataPath() {
  if (g_dataPath.empty()) {
    // The first variable that is set and not empty wins. With just HOME as "/home/u", the folder
    // is "/home/u/.local/share/gloamreel".
    if (const char* d = std::getenv("GLOAMREEL_DATA_DIR"); d && *d) g_dataPath = d;
    else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) g_dataPath = Join(x, "gloamreel");
    else if (const char* h = std::getenv("HOME"); h && *h) g_dataPath = Join(Join(h, ".local/share"), "gloamreel");
    else g_dataPath = Join(CurrentDirectory(), "gloamreel-data");
    // A failure is dropped here, so asking for the path does not throw for it; it shows when
    // something uses the folder.
    std::error_code ec;
    fs::create_directories(g_dataPath, ec);
  }
  return g_dataPath;
}

void Files::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  g_dataPath = std::move(path);
  if (!g_dataPath.empty()) {
    std::error_code ec;
    fs::create_directories(g_dataPath, ec);
  }
}

std::string Files::CurrentDirectory() {
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

bool Files::Exists(const std::string& p) { std::error_code ec; return fs::exists(p, ec); }
bool Files::IsFile(const std::string& p) { std::error_code ec; return fs::is_regular_file(p, ec); }
bool Files::IsDirectory(const std::string& p) { std::error_code ec; return fs::is_directory(p, ec); }

void Files::CreateDirectories(const std::string& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) throw std::runtime_error("Could not create folder \"" + p + "\": " + ec.message());
}

namespace {
// Reads an open file to its end and closes it.
std::vector<std::uint8_t> ReadOpenFile(int fd, const std::string& path) {
  std::vector<std::uint8_t> out;
  struct stat st{};
  // Opening a folder for reading succeeds, so it has to be told apart here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw SysError("Could not read", path, EISDIR);
  }
  // The size is just a hint for the reservation. It can be 0 for files the kernel makes up, or
  // change during the read, so the loop goes on until read returns 0.
  if (st.st_size > 0) out.reserve(std::size_t(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before the close, which may set errno itself.
      int e = errno;
      ::close(fd);
      throw SysError("Could not read", path, e);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}
}  // namespace

std::vector<std::uint8_t> Files::ReadAllBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw SysError("Could not open", path, errno);
  return ReadOpenFile(fd, path);
}

std::vector<std::uint8_t> Files::ReadRegularFile(const std::string& path) {
  // Non-blocking, so that opening a FIFO returns at once; the check below then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // O_NOFOLLOW covers the last part of the path; links among the folders before it are still
    // followed.
    if (errno == ELOOP) throw std::runtime_error("Could not read \"" + path + "\": not a regular file (a link)");
    throw SysError("Could not open", path, errno);
  }
  struct stat st{};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw std::runtime_error("Could not read \"" + path + "\": not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadOpenFile(fd, path);
}

std::string Files::ReadAllText(const std::string& path) {
  auto b = ReadAllBytes(path);
  return std::string(b.begin(), b.end());
}

void Files::WriteAtomic(const std::string& path, std::string_view data) { AtomicFile::Write(path, data); }

void Files::WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& data) {
  WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Replaces an existing file at the new path, and fails between file systems.
bool Files::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// Tries "<path>.<tag>-<seconds>", then the same with "-2", "-3" and so on up to "-999". An empty
// result means that no move was completed.
std::string Files::MoveAsideUnique(const std::string& path, const std::string& tag) {
  const std::string base = path + "." + tag + "-" + std::to_string(std::time(nullptr));
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    // The check for a taken name and the move are one step, so two processes cannot both take the
    // same name and lose a file.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return "";
    // A file system without RENAME_NOREPLACE: a hard link fails on a taken name just as well.
    if (::link(path.c_str(), aside.c_str()) == 0) return ::unlink(path.c_str()) == 0 ? aside : "";
    if (errno != EEXIST) return "";
  }
  return "";
}

std::vector<FolderEntry> Files::ListSubfolders(const std::string& path) {
  std::vector<FolderEntry> out;
  std::error_code ec;
  // increment with an error code is used because ++ would throw. Entries come in no particular
  // order, and a link to a folder counts as a folder.
  for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) continue;
    std::string p = it->path().string();
    out.push_back({it->path().filename().string(), p, CreatedNs(p)});
  }
  return out;
}

std::vector<std::string> Files::ListFiles(const std::string& path) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (it->is_regular_file(e2)) out.push_back(it->path().string());
  }
  return out;
}

// Leading slashes of b are dropped when a is not empty: "/a" and "/b" give "/a/b", but "" and "/b"
// give "/b".
std::string Files::Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string s(a);
  if (s.back() != '/') s += '/';
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  s += b;
  return s;
}

// Resolves links and ".." in the part of each path that exists, so the file itself may still be
// missing. Comparing whole parts keeps "/database/x" out of "/data", which a comparison of plain
// text would let in. The folder counts as inside itself, and a path that cannot be resolved counts
// as outside.
bool Files::IsInside(const std::string& folder, const std::string& path) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  auto bi = base.begin(), pi = p.begin();
  for (; bi != base.end(); ++bi, ++pi) {
    if (bi->empty()) continue;
    if (pi == p.end() || *bi != *pi) return false;
  }
  return true;
}

}  // namespace engine
