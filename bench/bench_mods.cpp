// The mod scan.
//  ScanMods/50: scanning a mods root of 50 mods as the menu does on its first start, each with
//  3 songs, 1 character (a 2048 by 2048 sheet of 60 frames, its record and icons) and 1 stage
//  (a backdrop and an animated object). Sheets are checked by their XML and picture headers and
//  decoded when a character first plays, so the scan reads every XML and every picture header
//  and decodes only the icons. Target: under 2 s. Counters: the heap the installed mods hold
//  (MB, and per mod), and how much the process's resident memory grew during the first scan.
//  ScanModsDecodingSheets/10: the same scan with every sheet decoded at once (as LoadAnimations
//  does for Frames::Now), on 10 mods: what the deferred decoding saves, per mod.
//  FirstPlayOfACharacter: decoding one such sheet and cutting its frames, the cost paid once when
//  the character first sings (before the countdown).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/exportable_vantry_character.h"
#include "core/global_data_sfutt.h"
#include "core/level.h"
#include "engine/platform/log.h"
#include "mods/mod_loader.h"
#include "mods/mod_scan.h"
#include "scenes/game_statics.h"

using namespace Gloamreel;
namespace fs = std::filesystem;

namespace {

constexpr int kSheet = 2048, kCell = 256, kFrames = 60;

// Heap in use (malloc'd and mmapped blocks), MB: what the loaded mods hold, without the pages an
// earlier iteration left the allocator.
double HeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Text(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

void Png(const fs::path& p, int w, int h) {
  fs::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  // Drawn cells on a clear ground, as a character sheet is: the pixels vary as art does.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* q = px + y * s->pitch + x * 4;
      const int cx = x % kCell - kCell / 2, cy = y % kCell - kCell / 2;
      const bool inside = cx * cx + cy * cy < (kCell / 2 - 12) * (kCell / 2 - 12);
      q[0] = Uint8(inside ? (x * 3 + y) : 0);
      q[1] = Uint8(inside ? (y * 5) ^ (x >> 2) : 0);
      q[2] = Uint8(inside ? 160 + (x & 31) : 0);
      q[3] = Uint8(inside ? 255 : 0);
    }
  IMG_SavePNG(s, p.c_str());
  SDL_FreeSurface(s);
}

// Builds the root once: the sheet picture is drawn once and copied into every mod.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path r = fs::temp_directory_path() / ("gloamreel-bench-mods-" + std::to_string(::getpid()));
    fs::remove_all(r);
    const fs::path sheet = r / "sheet.png", icon = r / "icon.png", small = r / "small.png";
    Png(sheet, kSheet, kSheet);
    Png(icon, 150, 150);
    Png(small, 64, 16);
    std::string xml = "<TextureAtlas imagePath=\"character.png\">";
    ExportableVantryCharacter record;
    record.characterName = "bench";
    const char* anims[5] = {"idle", "Sing Left", "Sing Down", "Sing Up", "Sing Right"};
    for (int a = 0; a < 5; ++a) record.animations.push_back({anims[a], {}});
    for (int i = 0; i < kFrames; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "pose%02d%04d", i / 12, i % 12);
      xml += "<SubTexture name=\"" + std::string(name) + "\" x=\"" + std::to_string(i % 8 * kCell) + "\" y=\"" +
             std::to_string(i / 8 * kCell) + "\" width=\"" + std::to_string(kCell) + "\" height=\"" +
             std::to_string(kCell) + "\"/>";
      record.animations[std::size_t(i / 12)].second.push_back(name);
    }
    xml += "</TextureAtlas>";
    const std::vector<std::uint8_t> dat = EncodeCharacterFile(record);
    Level stage;
    stage.levelObjects = std::vector<ExportableLevelObject>{{{-10, -5}, {1, 1}, -10, 0, false, "back.png"},
                                                            {{0, 1}, {1, 1}, -5, 0, true, "lamps.png"}};
    for (int m = 0; m < 50; ++m) {
      const fs::path mod = r / "mods" / ("Mod " + std::to_string(100 + m));
      Text(mod / "meta.json", "{\"title\":\"Mod " + std::to_string(m) + "\",\"description\":\"A benchmark mod.\"}");
      fs::copy_file(icon, mod.string() + "/icon.png");
      const fs::path c = mod / "Characters" / "bench";
      fs::create_directories(c);
      fs::copy_file(sheet, c / "character.png");
      Text(c / "character.xml", xml);
      std::ofstream(c / "character.dat", std::ios::binary).write(reinterpret_cast<const char*>(dat.data()), std::streamsize(dat.size()));
      fs::copy_file(icon, c / "icon.png");
      fs::copy_file(icon, c / "icon-ded.png");
      for (int s = 0; s < 3; ++s) {
        const fs::path song = mod / "Songs" / ("Song " + std::to_string(s));
        Text(song / "normal.json", "{\"song\":{\"player2\":\"bench\",\"bpm\":120,\"speed\":2,\"notes\":[]}}");
        Text(song / "Inst.ogg", "not decoded by the scan");
      }
      const fs::path g = mod / "Stages" / "Square";
      Text(g / "stage.json", stage.ToJson());
      fs::create_directories(g);
      fs::copy_file(small, g / "back.png");
      fs::copy_file(small, g / "lamps.png");
      Text(g / "lamps.xml", "<TextureAtlas imagePath=\"lamps.png\"><SubTexture name=\"glow0\" x=\"0\" y=\"0\" width=\"16\" "
                            "height=\"16\"/><SubTexture name=\"glow1\" x=\"16\" y=\"0\" width=\"16\" height=\"16\"/></TextureAtlas>");
    }
    return r;
  }();
  return root;
}

struct Quiet {
  Quiet() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile("");
  }
  ~Quiet() { engine::Log::SetEchoToStderr(true); }
};

void ScanMods(benchmark::State& state) {
  Quiet quiet;
  const std::string root = (Root() / "mods").string();
  double added = 0, resident = 0;
  for (auto _ : state) {
    GameStatics::ResetAll();
    const double before = HeapMb(), residentBefore = ResidentMb();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<ScannedMod> found = ModScan::Scan({root});
    ModScan::Install(found);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    found.clear();  // what stays is what the game keeps: the installed mods
    added = HeapMb() - before;
    resident = std::max(resident, ResidentMb() - residentBefore);
    if (GlobalDataSfutt::mods.size() != 50 || GlobalDataSfutt::customCharacters.size() != 50)
      state.SkipWithError("not every mod loaded");
    GameStatics::ResetAll();
  }
  state.counters["heap_added_MB"] = added;
  state.counters["heap_added_MB_per_mod"] = added / 50;
  state.counters["rss_grew_MB_first_scan"] = resident;
}

void ScanModsDecodingSheets(benchmark::State& state) {
  Quiet quiet;
  const int mods = int(state.range(0));
  std::vector<std::string> folders;
  for (const auto& e : fs::directory_iterator(Root() / "mods")) folders.push_back(e.path().string());
  std::sort(folders.begin(), folders.end());
  folders.resize(std::size_t(mods));
  double added = 0;
  for (auto _ : state) {
    const double before = HeapMb();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<LoadedMod> loaded;
    for (const std::string& f : folders) loaded.push_back(ModLoader::Load(f, VantryCharacter::Frames::Now));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    added = HeapMb() - before;
  }
  state.counters["seconds_per_mod"] = benchmark::Counter(double(mods), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
  state.counters["heap_added_MB_per_mod"] = added / mods;
}

void FirstPlayOfACharacter(benchmark::State& state) {
  Quiet quiet;
  const std::string mod = (Root() / "mods" / "Mod 100").string();
  for (auto _ : state) {
    state.PauseTiming();
    LoadedMod loaded = ModLoader::Load(mod);
    state.ResumeTiming();
    if (!loaded.mod.characters.at(0)->LoadFrames()) state.SkipWithError("the sheet did not decode");
  }
}

}  // namespace

BENCHMARK(ScanMods)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(ScanModsDecodingSheets)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(FirstPlayOfACharacter)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Root(), ec);
  return 0;
}
