/*
 * Replaces a file by filling a temporary beside it and renaming that into place. Write and
 * WriteInside differ in how they open the target's folder; both then hand its descriptor to
 * WriteIn, which tidies up, writes, flushes and renames. Names are looked up relative to that
 * descriptor, so the work stays in the same folder even if its path is renamed meanwhile. Failures
 * of the write itself come out as exceptions, while failures to tidy up are passed over.
 */
#include "engine/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>

#include "engine/io/files.h"

namespace engine {
namespace {

std::runtime_error SysError(const std::string& what, const std::string& path, int err) {
  return std::runtime_error(what + " \"" + path + "\": " + std::strerror(err));
}

// Closes on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up without closing it; from here the caller has to.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Long names keep room for the suffix within the 255 bytes a name may have.
std::string TemporaryPrefix(const std::string& name) { return name.substr(0, 200) + ".tmp-"; }

// Twelve bytes become twelve characters, the length TemporaryPid insists on; byte 40, say, gives
// 40 % 36 = 4, an 'e'.
std::string RandomToken() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[12];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device rd;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
  }
  std::string token;
  for (unsigned char b : bytes) token += kAlphabet[b % 36];
  return token;
}

// "<pid>" (what earlier versions wrote) or "<pid>-<token>": the pid, else 0.
long TemporaryPid(std::string_view rest) {
  // "4211-abcdefghijkl" gives 4211 and "4211-abc" gives 0. An eleventh digit is not read as part
  // of the number, and as it is no '-', the name is refused.
  std::size_t i = 0;
  long pid = 0;
  while (i < rest.size() && i < 10 && rest[i] >= '0' && rest[i] <= '9') pid = pid * 10 + (rest[i++] - '0');
  if (i == 0 || pid <= 0) return 0;
  if (i == rest.size()) return pid;
  if (rest[i] != '-' || rest.size() - i - 1 != 12) return 0;
  for (++i; i < rest.size(); ++i) {
    const char c = rest[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return 0;
  }
  return pid;
}

bool ProcessIsGone(long pid) {
  if (pid == static_cast<long>(::getpid())) return false;
  // Signal 0 sends nothing and just tests for the process. ESRCH alone means gone: a process of
  // another user fails with EPERM but is alive.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporaries of `name` in the folder `dir` that no live write can still need.
void RemoveStaleTemporaries(int dir, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  // The listing gets a descriptor of its own, because closedir closes the one it was given and the
  // caller still needs dir.
  const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* listing = ::fdopendir(listFd);
  if (!listing) {
    ::close(listFd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view entry(e->d_name);
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) continue;
    const long pid = TemporaryPid(entry.substr(prefix.size()));
    if (pid == 0) continue;
    struct stat st{};
    // Only plain files are ours: a link or anything else with such a name stays.
    if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // Age is enough by itself, since the pid may by now belong to an unrelated process. At exactly
    // 3600 seconds a temporary is not yet old.
    const bool old = now - st.st_mtime > AtomicFile::kStaleAge.count();
    if (old || ProcessIsGone(pid)) ::unlinkat(dir, e->d_name, 0);
  }
  ::closedir(listing);
}

// The temporary, the rename and the flushes, all inside the open folder `dir`.
void WriteIn(int dir, const std::string& name, std::string_view data, const std::string& shown) {
  RemoveStaleTemporaries(dir, name);
  // The longest name is 200 + 5 bytes of prefix, 10 digits of pid, a dash and 12 of token: 228
  // bytes.
  const std::string prefix = TemporaryPrefix(name) + std::to_string(::getpid()) + "-";
  std::string tmp;
  Descriptor file;
  for (int attempt = 0; file.get() < 0; ++attempt) {
    tmp = prefix + RandomToken();
    file.Reset(::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    // Reset had nothing to close, so errno is still the one openat left. A taken name gets a new
    // token, for 17 attempts in all; any other error ends the write.
    if (file.get() < 0 && (errno != EEXIST || attempt >= 16)) throw SysError("Could not write", shown, errno);
  }
  // err is passed by value, so the close and the unlink in here cannot overwrite the reason being
  // reported.
  auto fail = [&](const char* what, int err) {
    file.Reset();
    ::unlinkat(dir, tmp.c_str(), 0);
    return SysError(what, shown, err);
  };
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // One call may take fewer bytes than asked, so the loop carries on from where it stopped.
    // Empty data skips it and leaves an empty file.
    const ssize_t n = ::write(file.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail("Could not write", errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // This has to come before the rename: otherwise a power cut could leave the target's name on
  // data that never reached the disk.
  if (::fsync(file.get()) != 0) throw fail("Could not write", errno);
  // Some file systems report a failed write only on closing. The descriptor is released first so
  // that neither fail nor the destructor closes it a second time.
  if (::close(file.release()) != 0) throw fail("Could not write", errno);
  if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) throw fail("Could not replace", errno);
  // The rename lives in the folder: flush it too. Some file systems cannot flush a folder
  // (EINVAL); the file itself is on disk by now.
  if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) throw SysError("Could not write", shown, errno);
}

// Splits "a/b/c.txt" into "a/b" and "c.txt".
void SplitName(const std::string& path, std::string& folder, std::string& name) {
  // "/a" splits into "/" and "a", "a" into "" and "a", and "a/" into "a" and "", which the callers
  // refuse.
  const std::size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Goes down one part at a time, because O_NOFOLLOW guards only the last part of a path: opening
// "a/b" in one call would still follow a link at "a".
int AtomicFile::OpenFolderInside(const std::string& root, const std::string& relative) {
  Descriptor cur(::open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (cur.get() < 0) throw SysError("Could not open folder", root, errno);
  std::size_t start = 0;
  // An empty relative path runs the loop once with an empty part, and the root itself is returned.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    const std::string shown = Files::Join(root, relative.substr(0, end));
    if (part == "..") throw std::runtime_error("Could not open folder \"" + shown + "\": it leads out of \"" + root + "\"");
    int next = ::openat(cur.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      // EEXIST means that somebody else made it in the meantime; the second open then decides
      // whether it is a real folder.
      if (::mkdirat(cur.get(), part.c_str(), 0755) != 0 && errno != EEXIST) throw SysError("Could not create folder", shown, errno);
      next = ::openat(cur.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      const int err = errno;
      if (err == ELOOP || err == ENOTDIR)
        throw std::runtime_error("Could not open folder \"" + shown + "\": it is a link or not a folder");
      throw SysError("Could not open folder", shown, err);
    }
    cur.Reset(next);
  }
  return cur.release();
}

void AtomicFile::Write(const std::string& path, std::string_view data) {
  std::string folder, name;
  SplitName(path, folder, name);
  if (name.empty() || name == "." || name == "..") throw SysError("Could not write", path, EISDIR);
  if (!folder.empty()) Files::CreateDirectories(folder);
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw SysError("Could not write", path, errno);
  WriteIn(dir.get(), name, data, path);
}

void AtomicFile::WriteInside(const std::string& root, const std::string& relative, std::string_view data) {
  std::string folder, name;
  SplitName(relative, folder, name);
  const std::string shown = Files::Join(root, relative);
  if (name.empty() || name == "." || name == "..") throw SysError("Could not write", shown, EISDIR);
  // A leading slash does not escape the root: "/c.txt" has the folder "/", whose parts are all
  // empty, so the file lands in the root.
  Descriptor dir(OpenFolderInside(root, folder));
  WriteIn(dir.get(), name, data, shown);
}

}  // namespace engine
