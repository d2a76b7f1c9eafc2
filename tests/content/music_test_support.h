#pragma once
// Shared helpers of the music content tests: where the generated songs are, reading the
// catalogue and the sung-note lists, and running the generator.

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace music_test {

namespace fs = std::filesystem;
using nlohmann::json;

inline fs::path AssetDir() { return fs::path(GLOAMREEL_BUILD_DIR) / "assets"; }
inline fs::path RecipeDir() { return fs::path(GLOAMREEL_SOURCE_DIR) / "assets"; }
inline fs::path Generator() { return fs::path(GLOAMREEL_BUILD_DIR) / "tools" / "musicgen" / "musicgen"; }

inline std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline json ReadJson(const fs::path& p) { return json::parse(ReadFile(p)); }

struct CatalogueEntry {
  std::string title, player2, folder;
  int stage = 0, track = 0, week = 0, bpm = 0;
  double seconds = 0;
  fs::path Dir() const { return AssetDir() / "songs" / folder; }
};

// The generated catalogue (empty when the assets have not been built).
inline std::vector<CatalogueEntry> Catalogue() {
  std::vector<CatalogueEntry> out;
  fs::path p = AssetDir() / "songs" / "catalogue.json";
  if (!fs::exists(p)) return out;
  const json doc = ReadJson(p);  // kept alive for the loop
  for (const json& e : doc.at("songs")) {
    CatalogueEntry c;
    c.title = e.at("title");
    c.player2 = e.at("player2");
    c.folder = e.at("folder");
    c.stage = e.at("stage");
    c.track = e.at("track");
    c.week = e.at("week");
    c.bpm = e.at("bpm");
    c.seconds = e.at("seconds");
    out.push_back(c);
  }
  return out;
}

struct SungNote {
  double time = 0, length = 0;
  bool player = false;
  int pitch = 0, section = 0;
};

struct Melody {
  double seconds = 0;
  std::vector<double> sectionStart;
  std::vector<int> sectionBpm;
  std::vector<bool> sectionMustHit;
  std::vector<SungNote> notes;
};

inline Melody ReadMelody(const fs::path& p) {
  json j = ReadJson(p);
  Melody m;
  m.seconds = j.at("seconds");
  for (const json& s : j.at("sections")) {
    m.sectionStart.push_back(s.at("start"));
    m.sectionBpm.push_back(s.at("bpm"));
    m.sectionMustHit.push_back(s.at("mustHit"));
  }
  for (const json& n : j.at("notes"))
    m.notes.push_back({n.at("time"), n.at("length"), n.at("singer") == "player", n.at("pitch"), n.at("section")});
  return m;
}

struct RunResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs a command line through the shell, capturing what it prints.
inline RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A fresh folder under the system's temporary folder, removed when the object goes.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name) {
    path = fs::temp_directory_path() / ("gloamreel-music-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace music_test
