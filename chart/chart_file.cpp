#include "chart/chart_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace Gloamreel::Json {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw fs::filesystem_error(what, fs::path(path), std::error_code(err, std::generic_category()));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string ReadChartFile(const std::string& path) {
  std::error_code ec;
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
  if (std::ferror(f.get())) Fail("Cannot read chart file", path, errno ? errno : EIO);
  return text;
}

void WriteChartFile(const std::string& path, std::string_view text) {
  const fs::path target(path);
  if (target.filename().empty()) Fail("Cannot write chart file", path, EISDIR);
  std::error_code ec;
  if (fs::is_directory(target, ec)) Fail("Cannot write chart file", path, EISDIR);

  std::random_device rd;
  const std::string tmp = path + ".tmp" + std::to_string(rd() % 1000000u);
  {
    File f(std::fopen(tmp.c_str(), "wb"));
    if (!f) Fail("Cannot write chart file", path, errno);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size() &&
                    std::fflush(f.get()) == 0;
    const int err = errno;
    if (std::fclose(f.release()) != 0 || !ok) {
      fs::remove(tmp, ec);
      Fail("Cannot write chart file", path, ok ? EIO : (err ? err : EIO));
    }
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw fs::filesystem_error("Cannot write chart file", target, ec);
  }
}

}  // namespace Gloamreel::Json
