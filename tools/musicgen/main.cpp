// musicgen: makes the game's songs, charts, music and sounds from the recipes in assets/.
//
//   musicgen --assets DIR --out DIR [--jobs N] [--force]
//       Everything: DIR/songs/*.json, DIR/music/*.json, DIR/music/sounds.json and the theme
//       tunes of DIR/dialogue/*.json into OUT/songs/<folder>/, OUT/songs/catalogue.json,
//       OUT/music/ and OUT/sounds/.
//   musicgen --song RECIPE.json --out DIR [--song-dir FOLDER]
//       One song into DIR/songs/<folder>/ (no catalogue), or straight into FOLDER (a mod's song
//       folder: the tracks and the three charts).
//
// Items whose recipe and generator are unchanged since the last run are skipped: each item
// keeps a stamp, a hash of its recipe and of this program. Output is byte-identical between
// runs. Any broken recipe stops the run before work starts, with the file and the problem.

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "song_items.h"

namespace fs = std::filesystem;
using namespace musicgen;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::uint64_t GeneratorHash() {
  std::string self = ReadFile("/proc/self/exe");
  return Hash64(self);
}

std::vector<fs::path> JsonFiles(const fs::path& dir, const std::string& skip = "") {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != skip) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The CPUs this process may run on (a machine's core count ignores taskset and containers):
// each song in flight holds some tens of megabytes, so more threads than cores only costs memory.
unsigned UsableCpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int Usage() {
  std::fprintf(stderr,
               "usage: musicgen --assets DIR --out DIR [--jobs N] [--force]\n"
               "       musicgen --song RECIPE.json --out DIR [--song-dir FOLDER]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, out, single, songDir;
  unsigned jobs = UsableCpus();
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--assets") assets = value();
    else if (a == "--out") out = value();
    else if (a == "--song") single = value();
    else if (a == "--song-dir") songDir = value();
    else if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
    else if (a == "--force") force = true;
    else return Usage();
  }
  if (out.empty() || (assets.empty() == single.empty()) || (!songDir.empty() && single.empty())) return Usage();

  const auto t0 = std::chrono::steady_clock::now();
  Plan plan;
  plan.outDir = out;
  plan.generator = GeneratorHash();
  plan.force = force;
  plan.songDir = songDir;
  try {
    if (!single.empty()) {
      plan.songs.push_back(LoadSongRecipe(single));
    } else {
      for (const fs::path& p : JsonFiles(fs::path(assets) / "songs")) plan.songs.push_back(LoadSongRecipe(p.string()));
      if (plan.songs.empty()) throw RecipeError((fs::path(assets) / "songs").string(), "holds no song recipes");
      CheckCatalogue(plan.songs);
      for (const fs::path& p : JsonFiles(fs::path(assets) / "music", "sounds.json"))
        plan.music.push_back(LoadMusicRecipe(p.string()));
      // Each stock dialogue may bring a theme tune into its song's folder.
      for (const fs::path& p : JsonFiles(fs::path(assets) / "dialogue")) {
        MusicRecipe theme;
        if (!LoadDialogueTheme(p.string(), &theme)) continue;
        const std::string folder = p.stem().string();
        if (std::none_of(plan.songs.begin(), plan.songs.end(), [&](const SongRecipe& s) { return s.folder == folder; }))
          throw RecipeError(p.string(), "names no song (there is no assets/songs/" + folder + ".json)");
        plan.music.push_back(std::move(theme));
      }
      fs::path sounds = fs::path(assets) / "music" / "sounds.json";
      if (fs::exists(sounds)) plan.sounds = LoadSoundRecipes(sounds.string());
    }
    PreparePlan(plan);  // composes every song: checks tempo changes, gives the lengths
  } catch (const std::exception& e) {
    std::fprintf(stderr, "musicgen: error: %s\n", e.what());
    return 1;
  }

  std::vector<Item> items = MakeItems(plan);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printLock;
  int done = 0;
  auto worker = [&]() {
    for (;;) {
      std::size_t i = next++;
      if (i >= items.size() || failed) return;
      const auto start = std::chrono::steady_clock::now();
      std::string status;
      try {
        status = items[i].run();
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stderr, "musicgen: error: %s: %s\n", items[i].name.c_str(), e.what());
        failed = true;
        return;
      }
      double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::lock_guard<std::mutex> lock(printLock);
      ++done;
      std::printf("musicgen [%2d/%zu] %-34s %s (%.1f s)\n", done, items.size(), items[i].name.c_str(), status.c_str(), secs);
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < std::min<std::size_t>(jobs, items.size()); ++k) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  if (failed) return 1;

  try {
    if (single.empty()) {
      WriteCatalogue(plan);
      RemoveStaleSongs(plan);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "musicgen: error: %s\n", e.what());
    return 1;
  }
  double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("musicgen: %zu items in %.1f s\n", items.size(), total);
  return 0;
}
