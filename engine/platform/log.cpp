#include "engine/platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/base/printable.h"

namespace engine {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  std::FILE* file = nullptr;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  ~LogState() { if (file) std::fclose(file); }
};
LogState& State() {
  static LogState s;
  return s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  // Messages carry names from outside (mod folders, chart titles, file names): the terminal and
  // the file get them with control characters escaped, one line per message. Sinks get the
  // message as it was.
  const bool echo = s.echo && int(level) >= int(s.echoLevel);
  if (echo || s.file) {
    const std::string shown = PrintableText(message);
    if (echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), shown.c_str());
    if (s.file) {
      std::fprintf(s.file, "[%s] %s\n", LevelName(level), shown.c_str());
      std::fflush(s.file);
    }
  }
  // Copy: a sink may remove itself.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetFile(const std::string& path) {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  // Appended to, never through a link (one planted at the log's name would send the game's
  // writes anywhere), and only as a regular file: opening a FIFO does not wait for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat st{};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    std::fprintf(stderr, "[error] The log file \"%s\" cannot be written (%s); logging to the terminal only\n",
                 PrintableText(path).c_str(),
                 fd < 0 ? std::strerror(errno) : "not a regular file");
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  s.file = ::fdopen(fd, "a");
  if (!s.file) ::close(fd);
}
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel least) { State().echoLevel = least; }

}  // namespace engine
