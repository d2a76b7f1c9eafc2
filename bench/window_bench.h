#pragma once
// What the benchmarks that need a real window share: a virtual X display (Xvfb) started for the
// run, a child process per measurement (so each has its own peak memory and its own SDL), and
// the process's peak resident memory.
//
// Xvfb is one of the packages ./x setup installs; without it these benchmarks skip and say so.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace window_bench {

// One Xvfb for the whole run, on the first free display number from :90, 1280 by 720.
class VirtualDisplay {
 public:
  static VirtualDisplay& Get() {
    static VirtualDisplay d;
    return d;
  }
  // "" when there is a display; otherwise why there is none.
  const std::string& problem() const { return problem_; }
  const std::string& name() const { return name_; }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  VirtualDisplay() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
      problem_ = "Xvfb is not installed (./x setup installs the xvfb package): no window to measure in";
      return;
    }
    for (int n = 90; n < 140; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (std::filesystem::exists(lock)) continue;
      const std::string display = ":" + std::to_string(n);
      const pid_t pid = fork();
      if (pid == 0) {
        // The display server runs ahead of other work on the machine, as a desktop's does (the
        // machine these run on is shared: compilers must not stand between a key and the game).
        setpriority(PRIO_PROCESS, 0, -10);
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset", "-dumbSched",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid || !std::filesystem::exists(socket)) continue;
      pid_ = pid;
      name_ = display;
      return;
    }
    problem_ = "Xvfb did not start on any display from :90 to :139";
  }
  std::string problem_, name_;
  pid_t pid_ = -1;
};

// What a child reports: named figures.
using Figures = std::map<std::string, double>;

struct ChildResult {
  bool ok = false;
  std::string error;
  Figures figures;
};

// Runs `work` in a child process with SDL's dummy audio driver and, when `display`, DISPLAY set
// to the virtual display; `work` fills the figures or throws. The parent waits at most
// `timeoutSeconds`.
inline ChildResult RunInChild(const std::function<void(Figures&)>& work, double timeoutSeconds, bool display = true) {
  ChildResult r;
  int fds[2];
  if (pipe(fds) != 0) {
    r.error = "no pipe";
    return r;
  }
  if (display) VirtualDisplay::Get();  // started by the parent, shared by every child
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setpriority(PRIO_PROCESS, 0, -5);  // measured against the clock: ahead of the machine's other work
    if (display) setenv("DISPLAY", VirtualDisplay::Get().name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    std::ostringstream out;
    try {
      Figures f;
      work(f);
      for (const auto& [k, v] : f) out << k << " " << v << "\n";
    } catch (const std::exception& e) {
      out << "error " << e.what() << "\n";
    }
    const std::string s = out.str();
    if (write(fds[1], s.data(), s.size()) < 0) _exit(3);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  fd_set set;
  for (;;) {
    const double left = std::chrono::duration<double>(giveUp - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      r.error = "the measurement took too long";
      break;
    }
    FD_ZERO(&set);
    FD_SET(fds[0], &set);
    timeval tv{long(left), long((left - double(long(left))) * 1e6)};
    if (select(fds[0] + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, std::size_t(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("error ", 0) == 0) {
      r.error = line.substr(6);
      continue;
    }
    std::istringstream ls(line);
    std::string key;
    double v = 0;
    if (ls >> key >> v) r.figures[key] = v;
  }
  if (r.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    r.error = "the measuring process died (status " + std::to_string(status) + ")";
  r.ok = r.error.empty();
  return r;
}

// Peak resident memory of this process so far, in MB (VmHWM).
inline double PeakResidentMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// A fresh folder for a child's data (settings, statistics); the child removes it when done.
inline std::string FreshDataFolder() {
  std::string t = (std::filesystem::temp_directory_path() / "gloamreel-bench-XXXXXX").string();
  if (!mkdtemp(t.data())) throw std::runtime_error("no temporary folder");
  return t;
}

}  // namespace window_bench
