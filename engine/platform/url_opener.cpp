/*
 * Checks a web address and hands it to a launcher. Open first asks IsAllowed, then takes the
 * custom launcher if one is set and otherwise spawns xdg-open. The custom launcher is shared
 * state, read and replaced under one mutex.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

std::mutex& LauncherMutex() {
  static std::mutex m;
  return m;
}
UrlOpener::Launcher& CustomLauncher() {
  static UrlOpener::Launcher l;
  return l;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Runs "xdg-open URL" as a process of its own. The child is reaped by a small waiting thread,
// so no zombie is left whether the opener returns at once or stays with the browser.
bool LaunchDesktopOpener(const std::string& url) {
  // argv needs writable strings, so the name and the address are copied into locals that outlive
  // the spawn call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message below uses rc and not errno.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("Could not start xdg-open to open " + url + ": " + std::strerror(rc));
    return false;
  }
  // The pid is captured by value because this function returns before the child ends. A wait
  // interrupted by a signal is started again.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  std::size_t rest;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  for (char c : url) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;  // spaces, control characters, raw non-ASCII
  }
  // A host must follow the scheme (no "http:///path", no empty authority).
  const std::size_t hostEnd = url.find_first_of("/?#", rest);
  std::string_view authority = url.substr(rest, hostEnd == std::string_view::npos ? url.npos : hostEnd - rest);
  const std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  const std::size_t colon = host.rfind(':');
  if (colon != std::string_view::npos && host.find(']') == std::string_view::npos) host = host.substr(0, colon);
  return !host.empty();
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Error("Refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  // Copied under the lock but called after it is released, so a launcher may itself call
  // SetLauncher without a deadlock.
  Launcher custom;
  {
    std::lock_guard<std::mutex> lock(LauncherMutex());
    custom = CustomLauncher();
  }
  Log::Info("Opening " + url);
  return custom ? custom(url) : LaunchDesktopOpener(url);
}

void UrlOpener::SetLauncher(Launcher launcher) {
  std::lock_guard<std::mutex> lock(LauncherMutex());
  CustomLauncher() = std::move(launcher);
}

}  // namespace engine
