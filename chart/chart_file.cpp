/*
 * Reads a chart file whole into a string, and saves one so that its name refers to either the old
 * text or the complete new text. A save first clears leftovers of earlier saves, then writes a
 * temporary beside the target, flushes it, renames it over the target and flushes the folder. That
 * order matters, since the rename must not happen before the data is on disk. Failures that stop a
 * read or save are thrown as filesystem_error with the errno value, while the clearing of
 * leftovers gives up silently.
 */
#include "chart/chart_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace Gloamreel::Json {
namespace fs = std::filesystem;

namespace {

constexpr std::time_t kStaleSeconds = 3600;

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw fs::filesystem_error(what, fs::path(path), std::error_code(err, std::generic_category()));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held before taking the new one; -1 means none is held, so a second Reset
  // does nothing.
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Temporaries are "<chart>.tmp-<pid>-<12 random letters and digits>", so that a save can tell
// the leftovers of interrupted saves (their process gone, or more than an hour old) from a save
// still running in another process. Long names keep room for the suffix.
std::string TemporaryPrefix(const std::string& name) { return name.substr(0, 200) + ".tmp-"; }

std::string RandomToken() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string token;
  for (int i = 0; i < 12; ++i) token += kAlphabet[rd() % 36];
  return token;
}

// Takes what follows the prefix and returns the process id, or 0 when the name does not fit and
// must be left alone. "4321-" plus 12 letters or digits gives 4321, as does a bare "4321";
// "4321-abc" gives 0, and so do 11 digits, because the scan stops after 10.
long TemporaryPid(std::string_view rest) {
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

void RemoveStaleTemporaries(int dir, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  // The listing gets a descriptor of its own, because fdopendir takes it over and closedir closes
  // it; `dir` stays open for the save.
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
    if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // Signal 0 only asks whether the process exists. Just ESRCH counts as gone: EPERM means it
    // runs under another user. Age is the second test because a process id can be reused.
    const bool gone = pid != static_cast<long>(::getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (gone || now - st.st_mtime > kStaleSeconds) ::unlinkat(dir, e->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

std::string ReadChartFile(const std::string& path) {
  std::error_code ec;
  // On Linux fopen can open a directory for reading and fail only at the first read, so it is
  // refused here.
  if (fs::is_directory(path, ec)) Fail("Cannot read chart file", path, EISDIR);
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) Fail("Cannot read chart file", path, errno);
  std::string text;
  char buf[65536];
  for (;;) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    text.append(buf, n);
    if (n < sizeof buf) break;
  }
  // A short read ends the loop at the end of the file and on an error alike; only ferror tells
  // them apart.
  if (std::ferror(f.get())) Fail("Cannot read chart file", path, errno ? errno : EIO);
  return text;
}

void WriteChartFile(const std::string& path, std::string_view text) {
  const fs::path target(path);
  if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
    Fail("Cannot write chart file", path, EISDIR);
  std::error_code ec;
  if (fs::is_directory(target, ec)) Fail("Cannot write chart file", path, EISDIR);

  // "charts/a.json" splits into "charts" and "a.json"; a bare "a.json" is saved in the current
  // folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const std::string name = target.filename().string();
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) Fail("Cannot write chart file", path, errno);
  RemoveStaleTemporaries(dir.get(), name);

  // Created exclusively under a name nobody can guess, never through a link.
  const std::string prefix = TemporaryPrefix(name) + std::to_string(::getpid()) + "-";
  std::string tmp;
  Descriptor file;
  for (int attempt = 0; file.get() < 0; ++attempt) {
    tmp = prefix + RandomToken();
    file.Reset(::openat(dir.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    // Only a name already taken is worth another token, for at most 17 tries; other errors throw
    // at once.
    if (file.get() < 0 && (errno != EEXIST || attempt >= 16)) Fail("Cannot write chart file", path, errno);
  }
  auto fail = [&](int err) {
    file.Reset();
    ::unlinkat(dir.get(), tmp.c_str(), 0);
    Fail("Cannot write chart file", path, err);
  };
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(file.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(file.get()) != 0) fail(errno);
  // release() empties the holder first, so that fail() cannot close the same descriptor number
  // twice.
  if (::close(file.release()) != 0) fail(errno);
  if (::renameat(dir.get(), tmp.c_str(), dir.get(), name.c_str()) != 0) fail(errno);
  // The rename lives in the folder: flush it as well (where the file system can).
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) Fail("Cannot write chart file", path, errno);
}

}  // namespace Gloamreel::Json
