#pragma once
// Shared helpers of the art content tests: where the generated sheets live, reading files, the
// size stored in a PNG header, and running the art generator.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace arttest {

inline std::string SpritesDir() { return std::string(GLOAMREEL_BUILD_DIR) + "/assets/sprites"; }
inline std::string ControllersSourceDir() { return std::string(GLOAMREEL_SOURCE_DIR) + "/assets/controllers"; }
inline std::string Recipes() { return std::string(GLOAMREEL_SOURCE_DIR) + "/assets/art/palettes.json"; }
inline std::string Generator() { return std::string(GLOAMREEL_BUILD_DIR) + "/tools/artgen/artgen"; }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path + " (build the 'art' target first)");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline nlohmann::json Manifest() { return nlohmann::json::parse(ReadFile(SpritesDir() + "/manifest.json")); }

struct PngSize {
  int width = 0, height = 0;
};
// Width and height from the IHDR chunk, which the PNG format puts first after the signature.
inline PngSize ReadPngSize(const std::string& path) {
  std::string b = ReadFile(path);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || b.compare(0, 8, std::string(reinterpret_cast<const char*>(sig), 8)) != 0 ||
      b.compare(12, 4, "IHDR") != 0)
    throw std::runtime_error(path + " is not a PNG file");
  auto be32 = [&](std::size_t at) {
    return int((std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3])));
  };
  return {be32(16), be32(20)};
}

struct RunResult {
  int exitCode = -1;
  std::string output;
};
// Runs the generator with `args` (a shell-quoted argument string), capturing stdout and stderr.
inline RunResult RunGenerator(const std::string& args) {
  std::string cmd = "'" + Generator() + "' " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gloamreel-art-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace arttest
