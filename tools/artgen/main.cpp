// artgen: draws every sprite sheet of the game's built-in content.
//
//   artgen --out DIR --recipes palettes.json [--fonts DIR] [--jobs N] [--only a,b] [--force]
//          [--dialogues DIR --songs DIR]
//   artgen --example-mod DIR --recipes palettes.json [--fonts DIR]
//       The pictures of the game's example mod, into the mod folder DIR (example_mod.h).
//
// One progress line per sheet. A sheet whose inputs (this program and the palettes it reads)
// are unchanged since the last run is left alone. Finally DIR/manifest.json lists every sheet
// with its animations (frame names, frames per second, looping, pivot). With --dialogues, the
// portraits the stock dialogues of that folder name are drawn into --songs/<folder>/portraits/.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "example_mod.h"
#include "items.h"
#include "png_write.h"
#include "portraits.h"
#include "recipes.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Xors in each byte, then multiplies. Passing an earlier result as `h` continues that hash, which
// is how main chains the program, the item name and the palettes into one value; the order of the
// calls matters.
std::uint64_t Fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// A file that can't be opened gives an empty string, not an exception. Callers count on that: main
// takes empty as the cue for its fallback path, and an empty stamp fails to parse, so its sheet is
// redrawn.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Zero-padded to 16 digits, so with the terminator it needs 17 of the 20 bytes.
std::string Hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
  return buf;
}

struct Options {
  std::string out, recipes, fonts, exampleMod;
  std::string dialogues, songs;  // the stock dialogues' recipes, and where their songs' folders go
  // 0 means not given: main then uses the number of hardware threads.
  unsigned jobs = 0;
  std::vector<std::string> only;
  bool force = false;
};

// Exits with 2 for a bad command line; errors while drawing make main return 1.
[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "artgen: %s\nusage: artgen --out DIR --recipes FILE [--fonts DIR] [--jobs N] [--only a,b] [--force]\n",
               why);
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` past the value it returns, so the loop doesn't go on to read that value as an
    // option.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--out") o.out = next();
    else if (a == "--example-mod") o.exampleMod = next();
    else if (a == "--recipes") o.recipes = next();
    else if (a == "--fonts") o.fonts = next();
    else if (a == "--dialogues") o.dialogues = next();
    else if (a == "--songs") o.songs = next();
    else if (a == "--jobs") o.jobs = unsigned(std::max(1, std::atoi(next().c_str())));
    else if (a == "--force") o.force = true;
    else if (a == "--only") {
      // Empty names are dropped, so "a,,b" gives a and b, and a second --only adds to the list.
      std::stringstream ss(next());
      std::string n;
      while (std::getline(ss, n, ',')) if (!n.empty()) o.only.push_back(n);
    } else Usage(("unknown argument " + a).c_str());
  }
  if ((o.out.empty() && o.exampleMod.empty()) || o.recipes.empty()) Usage("--out (or --example-mod) and --recipes are required");
  return o;
}

// Outcome for one item, at the same index as in `items`. A worker writes only the slots of the
// items it claimed, so these need no lock. `manifest` stays null when the sheet was neither drawn
// nor found up to date.
struct Result {
  bool built = false, failed = false;
  std::string error;
  nlohmann::json manifest;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt = Parse(argc, argv);
  auto t0 = std::chrono::steady_clock::now();
  try {
    Recipes r;
    r.Load(opt.recipes);
    // Has to come before anything that calls Art(), such as the palette hashing below and the draw
    // functions.
    SetArt(std::move(r));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: error: %s\n", e.what());
    return 1;
  }
  if (!opt.fonts.empty()) SetFontDirectory(opt.fonts);
  if (!opt.exampleMod.empty()) {
    try {
      DrawExampleMod(opt.exampleMod);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: error: the example mod: %s\n", e.what());
      return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("artgen: the example mod's pictures in %s, %.1f s\n", opt.exampleMod.c_str(), secs);
    return 0;
  }
  // Creates the output folder too, as its parent.
  fs::create_directories(opt.out + "/.stamps");

  // Anything in the program may change any picture, so the program itself is an input.
  std::string self = ReadFile("/proc/self/exe");
  // /proc exists on Linux only; elsewhere the first read comes back empty and the path the program
  // was started with is tried.
  if (self.empty()) self = ReadFile(argv[0]);
  const std::uint64_t selfHash = Fnv(self);

  std::vector<Item> items = AllItems();
  // Checked before any drawing, so a mistyped name ends the run with nothing half done.
  for (auto& n : opt.only) {
    bool known = false;
    for (auto& it : items) known |= it.name == n;
    if (!known) Usage(("no item named " + n).c_str());
  }
  std::vector<Result> results(items.size());
  std::vector<std::size_t> todo;
  std::vector<std::string> hashes(items.size());
  // Unselected items go through the stamp check as well, so that a run with --only still lists the
  // other up-to-date sheets in the manifest.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    bool selected = opt.only.empty() || std::find(opt.only.begin(), opt.only.end(), it.name) != opt.only.end();
    std::uint64_t h = Fnv(it.name, selfHash);
    for (auto& p : it.palettes) h = Fnv(p + "=" + Art().Dump(p), h);
    hashes[i] = Hex(h);
    std::string stampPath = opt.out + "/.stamps/" + it.name + ".json";
    // The stamp alone isn't enough: the picture and its XML must both still exist, so deleting
    // either one gets the sheet drawn again.
    if (!opt.force && fs::exists(stampPath) && fs::exists(opt.out + "/" + it.name + ".png") &&
        fs::exists(opt.out + "/" + it.name + ".xml")) {
      try {
        auto stamp = nlohmann::json::parse(ReadFile(stampPath));
        if (stamp.value("hash", "") == hashes[i]) {
          results[i].manifest = stamp["sheet"];
          if (selected) std::printf("artgen: %-22s up to date\n", it.name.c_str());
          continue;
        }
      } catch (const nlohmann::json::exception&) {
        // An unreadable stamp just means the sheet is drawn again.
      }
    }
    if (selected) todo.push_back(i);
  }
  // Starting the expensive sheets first keeps a long one from running alone at the end while the
  // other threads idle. Equal costs keep their list order.
  std::stable_sort(todo.begin(), todo.end(), [&](std::size_t a, std::size_t b) { return items[a].cost > items[b].cost; });

  std::mutex printLock;
  std::atomic<std::size_t> next{0};
  std::atomic<int> done{0};
  auto worker = [&] {
    for (;;) {
      // Each call hands out a different index, so no two workers draw the same item; a worker
      // stops once the indexes run past the list.
      std::size_t k = next.fetch_add(1);
      if (k >= todo.size()) return;
      std::size_t i = todo[k];
      const Item& it = items[i];
      auto s0 = std::chrono::steady_clock::now();
      // Exceptions are caught per item, since one leaving a thread function would terminate the
      // whole program. The worker then carries on with the next item.
      try {
        Sheet sheet(it.name);
        it.draw(sheet);
        SheetStats st = sheet.Write(opt.out);
        results[i].manifest = sheet.Manifest();
        results[i].built = true;
        // The stamp is written after the sheet's own files. If drawing or writing throws, no stamp
        // with the new hash exists and the next run tries again.
        nlohmann::json stamp = {{"hash", hashes[i]}, {"sheet", results[i].manifest}};
        std::string text = stamp.dump(1);
        WriteFileAtomic(opt.out + "/.stamps/" + it.name + ".json", text.data(), text.size());
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
        std::lock_guard<std::mutex> lock(printLock);
        // `done` is raised while the print lock is held, so the counter appears in rising order.
        // Failed sheets don't count.
        std::printf("artgen: [%2d/%zu] %-22s %3d frames (%3d drawn) %4dx%-4d %7.1f KB %5.2f s\n", ++done, todo.size(),
                    it.name.c_str(), st.frames, st.images, st.width, st.height, st.pngBytes / 1024.0, secs);
        std::fflush(stdout);
      } catch (const std::exception& e) {
        results[i].failed = true;
        results[i].error = e.what();
        std::lock_guard<std::mutex> lock(printLock);
        std::fprintf(stderr, "artgen: error: %s: %s\n", it.name.c_str(), e.what());
      }
    }
  };
  unsigned jobs = opt.jobs ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
  // No more threads than sheets, but at least one: with nothing to draw, a single worker starts
  // and returns at once.
  jobs = std::min<unsigned>(jobs, std::max<std::size_t>(1, todo.size()));
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(worker);
  // `results` may only be read after these joins.
  for (auto& t : pool) t.join();

  int failed = 0, built = 0;
  nlohmann::json sheets = nlohmann::json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    failed += results[i].failed;
    built += results[i].built;
    if (!results[i].manifest.is_null()) sheets.push_back(results[i].manifest);
  }
  // Returns before the manifest is written, so an earlier manifest.json stays as it was. Sheets
  // that succeeded keep their stamps and are skipped next time.
  if (failed) {
    std::fprintf(stderr, "artgen: %d sheet(s) failed\n", failed);
    return 1;
  }
  nlohmann::json manifest = {{"pixelsPerUnit", 100},
                             {"pivot", "normalised within the frame, (0,0) = lower-left corner"},
                             {"sheets", sheets}};
  std::string text = manifest.dump(1) + "\n";
  WriteFileAtomic(opt.out + "/manifest.json", text.data(), text.size());
  // Needs both folders; with only one of them given, the portraits are silently skipped. They
  // share the stamp folder and the program hash with the sheets.
  if (!opt.dialogues.empty() && !opt.songs.empty()) {
    try {
      WriteSongPortraits(opt.dialogues, opt.songs, opt.out + "/.stamps", selfHash, opt.force);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: error: %s\n", e.what());
      return 1;
    }
  }
  // Adds up the files directly in the output folder, including the manifest and sheets from
  // earlier runs, but not the stamps in their subfolder.
  std::uintmax_t bytes = 0;
  for (auto& e : fs::directory_iterator(opt.out))
    if (e.is_regular_file()) bytes += e.file_size();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("artgen: %zu sheets (%d drawn), %.1f MB, %.1f s\n", sheets.size(), built, bytes / 1048576.0, secs);
  return 0;
}
