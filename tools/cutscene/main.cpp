// cutscene: renders the story cutscenes from their recipes.
//
//   cutscene --recipes assets/video/cutscenes.json --assets BUILD/assets --out BUILD/assets/video
//            --font FILE.ttf [--force] [--still SECONDS FILE.png]
//
// Reads the song catalogue (the week's titles for the title card) and the character sprite
// sheets from --assets. Prints one progress line per cutscene. A cutscene whose inputs (the
// recipe, this program, the font, the sheets and titles it shows) are unchanged since the last
// run is left alone; otherwise it is written to a temporary file and renamed into place.
// --still writes the picture at SECONDS of the first cutscene as a PNG and nothing else (a
// development aid for looking at the drawing).
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

extern "C" {
#include <libavutil/log.h>
}

#include "arrival_scene.h"
#include "recipe.h"
#include "soundtrack.h"
#include "webm_writer.h"

namespace fs = std::filesystem;
using namespace cutscene;

namespace {

// Handed to both the writer's settings and the soundtrack, which have to agree on it.
constexpr int kSampleRate = 48000;

struct Options {
  std::string recipes, assets, out, font;
  bool force = false;
  // Has a meaning only when stillPath is set, since main chooses still mode by that path and not
  // by this number.
  double stillAt = -1;
  std::string stillPath;
};

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "cutscene: %s\nusage: cutscene --recipes FILE --assets DIR --out DIR --font FILE.ttf [--force] "
               "[--still SECONDS FILE.png]\n",
               why.c_str());
  // Status 2 marks a wrong command line, while main returns 1 for a failure during the work.
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      // Takes the next argument whatever it looks like, so "--out --force" makes "--force" the
      // directory. Because i is captured by reference, the loop continues after the value.
      if (i + 1 >= argc) Usage("missing value after " + a);
      return argv[++i];
    };
    if (a == "--recipes") o.recipes = next();
    else if (a == "--assets") o.assets = next();
    else if (a == "--out") o.out = next();
    else if (a == "--font") o.font = next();
    else if (a == "--force") o.force = true;
    else if (a == "--still") {
      // Two values are consumed in order, first the time and then the file. atof turns text that
      // is not a number into 0.
      o.stillAt = std::atof(next().c_str());
      o.stillPath = next();
    } else Usage("unknown argument " + a);
  }
  // A still needs no output directory, so --out may be absent when a picture path was given.
  if (o.recipes.empty() || o.assets.empty() || o.font.empty() || (o.out.empty() && o.stillPath.empty()))
    Usage("--recipes, --assets, --out and --font are required");
  return o;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, which matters because the results are hashed as well
  // as parsed. An empty file yields an empty string.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("\"" + path + "\": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Passing an earlier result as h continues that hash, so Fnv(b, Fnv(a)) equals the hash of a and b
// joined. Boundaries between pieces therefore leave no trace unless the caller adds a separator.
std::uint64_t Fnv(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  // The unsigned char matters: a signed one would extend bytes from 0x80 up into the high bits of
  // h.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  char buf[20];
  // Sixteen padded digits and the terminator take 17 of the 20 bytes, and leading zeros keep the
  // length constant.
  std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
  return buf;
}

// The titles of a story week in play order, from the generated catalogue.
std::vector<std::string> WeekTitles(const std::string& assets, int week) {
  const std::string path = assets + "/songs/catalogue.json";
  // With exceptions switched off, broken JSON comes back as a discarded value, so the error below
  // can name the file.
  nlohmann::json doc = nlohmann::json::parse(ReadFile(path), nullptr, false);
  if (doc.is_discarded() || !doc.contains("songs")) throw std::runtime_error("\"" + path + "\": not a song catalogue");
  // The map sorts by track number, which gives the play order whatever the order in the file. If
  // two songs share a track, the later one replaces the earlier.
  std::map<int, std::string> byTrack;
  for (const auto& s : doc["songs"])
    if (s.value("week", -1) == week) byTrack[s.value("track", 0)] = s.value("title", "");
  if (byTrack.empty()) throw std::runtime_error("\"" + path + "\" has no songs of week " + std::to_string(week));
  std::vector<std::string> out;
  for (auto& [track, title] : byTrack) out.push_back(title);
  return out;
}

// Animation names of one character's sheet, from the art generator's manifest.
struct SheetInfo {
  std::string xml;
  std::vector<std::string> animations;
  // The first match in manifest order wins, and case counts. Callers pass a leading space, so "
  // Idle" matches only a name whose last word is exactly that. The size test comes first because
  // the subtraction after it would wrap for a shorter name.
  std::string EndingWith(const std::string& suffix) const {
    for (const auto& a : animations)
      if (a.size() >= suffix.size() && a.compare(a.size() - suffix.size(), suffix.size(), suffix) == 0) return a;
    throw std::runtime_error("\"" + xml + "\" has no animation ending in \"" + suffix + "\"");
  }
};

SheetInfo FindSheet(const std::string& assets, const std::string& id) {
  const std::string path = assets + "/sprites/manifest.json";
  static std::map<std::string, nlohmann::json> cache;
  // The manifest is parsed once per path and then shared by the three lookups made for each
  // recipe. If reading throws, no entry is stored.
  if (!cache.count(path)) cache[path] = nlohmann::json::parse(ReadFile(path), nullptr, false);
  const nlohmann::json& m = cache[path];
  if (m.is_discarded() || !m.contains("sheets")) throw std::runtime_error("\"" + path + "\": not a sprite manifest");
  for (const auto& s : m["sheets"]) {
    if (s.value("name", "") != id) continue;
    SheetInfo info;
    info.xml = assets + "/sprites/" + id + ".xml";
    for (const auto& a : s["animations"]) info.animations.push_back(a.value("name", ""));
    return info;
  }
  throw std::runtime_error("\"" + path + "\" has no sheet \"" + id + "\"");
}

struct Inputs {
  Cast cast;
  std::vector<std::string> titles;
  std::string hash;
};

// Collects what one cutscene shows and hashes it on top of base, which already covers the program
// and the font. The order of the steps is part of the hash, so changing it makes each existing
// stamp stale and causes a new render.
Inputs Gather(const CutsceneRecipe& r, const Options& o, std::uint64_t base) {
  Inputs in;
  in.titles = WeekTitles(o.assets, r.week);
  SheetInfo bf = FindSheet(o.assets, "bf"), gf = FindSheet(o.assets, "gf"), visitor = FindSheet(o.assets, r.visitor);
  in.cast.bfIdle = bf.EndingWith(" Idle");
  in.cast.bfGreet = bf.EndingWith(" Sing Left");
  in.cast.gfLeft = gf.EndingWith(" Dance Left");
  in.cast.gfRight = gf.EndingWith(" Dance Right");
  in.cast.visitorIdle = visitor.EndingWith(" Idle");
  in.cast.visitorGreet = visitor.EndingWith(" Sing Up");
  std::uint64_t h = Fnv(r.source.dump(), base);
  // The newline marks where a title ends; without it "ab", "c" and "a", "bc" would hash alike.
  for (const auto& t : in.titles) h = Fnv(t + "\n", h);
  for (const SheetInfo* s : {&bf, &gf, &visitor}) {
    h = Fnv(ReadFile(s->xml), h);
    // Cuts the four characters of ".xml", which FindSheet put there, to reach the picture beside
    // it.
    h = Fnv(ReadFile(s->xml.substr(0, s->xml.size() - 4) + ".png"), h);
  }
  in.hash = Hex(h);
  in.cast.bf = std::make_unique<SpriteSheet>(bf.xml);
  in.cast.gf = std::make_unique<SpriteSheet>(gf.xml);
  in.cast.visitor = std::make_unique<SpriteSheet>(visitor.xml);
  return in;
}

class Font {
 public:
  explicit Font(const std::string& path) {
    if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(lib_, path.c_str(), 0, &face_)) throw std::runtime_error("\"" + path + "\": not a font FreeType reads");
    face = cairo_ft_font_face_create_for_ft_face(face_, 0);
  }
  ~Font() {
    // The cairo face uses face_, which in turn belongs to lib_, so they are released in that
    // order. Scenes borrow face, so the Font has to outlive them.
    cairo_font_face_destroy(face);
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  cairo_font_face_t* face = nullptr;

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

struct Made {
  long pictures = 0;
  std::uintmax_t bytes = 0;
};

Made Render(const CutsceneRecipe& r, Inputs& in, const Font& font, const std::string& outPath) {
  // Moves the sheets out of in, so an Inputs can be rendered only once.
  ArrivalScene scene(r, std::move(in.cast), in.titles, font.face);
  VideoSettings vs;
  vs.width = r.width;
  vs.height = r.height;
  vs.fps = r.fps;
  vs.sampleRate = kSampleRate;
  // Scales 1.6 Mbit/s at 1280x720 by the number of pixels: 1920x1080 gets 3.6 Mbit/s and 640x360
  // gets 0.4.
  vs.bitrate = int(1'600'000.0 * (double(r.width) * r.height) / (1280.0 * 720.0));
  // One keyframe for every two seconds of pictures.
  vs.keyframeInterval = r.fps * 2;
  // Lies in the same directory as the result, so the rename stays within one file system.
  const std::string tmp = outPath + ".tmp";
  Made made;
  // A failure half-way leaves no half-written file behind.
  struct RemoveOnFailure {
    const std::string& path;
    bool done = false;
    ~RemoveOnFailure() {
      // The error code form of remove does not throw, which matters because this may run while
      // another exception is unwinding.
      std::error_code ec;
      if (!done) fs::remove(path, ec);
    }
  } guard{tmp};
  {
    // The inner block destroys the writer and the drawing surface before the file is renamed.
    WebmWriter writer(tmp, vs);
    // The soundtrack receives the scene's own landing time, so a change in Timeline reaches the
    // sound too.
    writer.SetSound(MakeSoundtrack(r, kSampleRate, scene.timeline().cardLand));
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    // Rounds to the nearest whole picture, halves upwards: 6.5 s at 25 fps is 162.5 and gives 163.
    const long count = long(std::lround(r.seconds * r.fps));
    for (long i = 0; i < count; ++i) {
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      cairo_paint(cr.get());
      // Time is derived from the index instead of being summed, so rounding errors don't build up.
      scene.Draw(cr.get(), double(i) / r.fps);
      // cairo requires a flush before its pixels are read directly. The stride goes along because
      // rows may be padded.
      cairo_surface_flush(surface.get());
      writer.AddPicture(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()));
    }
    writer.Finish();
    made.pictures = count;
  }
  fs::rename(tmp, outPath);
  // Set only after the rename has succeeded, so a failing rename still removes the temporary file.
  guard.done = true;
  made.bytes = fs::file_size(outPath);
  return made;
}

void Still(const CutsceneRecipe& r, Inputs& in, const Font& font, double at, const std::string& png) {
  ArrivalScene scene(r, std::move(in.cast), in.titles, font.face);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // A time of 0 or less, or one at or past the end, gives an entirely black picture because of the
  // scene's fades.
  scene.Draw(cr, at);
  cairo_surface_write_to_png(surface, png.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt = Parse(argc, argv);
  av_log_set_level(AV_LOG_ERROR);
  const auto t0 = std::chrono::steady_clock::now();
  try {
    std::vector<CutsceneRecipe> recipes = ReadRecipes(opt.recipes);
    if (recipes.empty()) {
      std::printf("cutscene: no cutscenes in %s\n", opt.recipes.c_str());
      return 0;
    }
    Font font(opt.font);
    // On Linux this path is the running executable, so a rebuilt program with different bytes
    // renders its cutscenes again.
    std::string self = ReadFile("/proc/self/exe");
    const std::uint64_t base = Fnv(ReadFile(opt.font), Fnv(self));
    if (!opt.stillPath.empty()) {
      Inputs in = Gather(recipes[0], opt, base);
      Still(recipes[0], in, font, opt.stillAt, opt.stillPath);
      std::printf("cutscene: wrote %s\n", opt.stillPath.c_str());
      return 0;
    }
    // Also creates the output directory itself, as the parent of .stamps.
    fs::create_directories(opt.out + "/.stamps");
    std::size_t index = 0;
    for (const CutsceneRecipe& r : recipes) {
      ++index;
      const auto s0 = std::chrono::steady_clock::now();
      Inputs in = Gather(r, opt, base);
      const std::string outPath = opt.out + "/" + r.name + ".webm";
      const std::string stampPath = opt.out + "/.stamps/" + r.name + ".json";
      // Both files have to exist: a deleted video is made again even if its stamp still matches.
      // An unreadable stamp is discarded below and counts as changed.
      if (!opt.force && fs::exists(outPath) && fs::exists(stampPath)) {
        nlohmann::json stamp = nlohmann::json::parse(ReadFile(stampPath), nullptr, false);
        if (!stamp.is_discarded() && stamp.value("hash", "") == in.hash) {
          std::printf("cutscene [%zu/%zu] %-22s up to date\n", index, recipes.size(), r.name.c_str());
          continue;
        }
      }
      Made made = Render(r, in, font, outPath);
      // Written only after Render has returned, so a failed render is tried again on the next run.
      std::ofstream(stampPath, std::ios::binary) << nlohmann::json{{"hash", in.hash}}.dump() << "\n";
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
      std::printf("cutscene [%zu/%zu] %-22s made %ld pictures %dx%d at %d fps, %.1f s, %.0f KB (%.1f s)\n", index,
                  recipes.size(), r.name.c_str(), made.pictures, r.width, r.height, r.fps, r.seconds,
                  made.bytes / 1024.0, secs);
      // Output to a pipe is buffered in blocks, so without this the progress lines would arrive
      // late.
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    // An error ends the whole run, but cutscenes finished earlier keep their files and stamps and
    // are skipped next time.
    std::fprintf(stderr, "cutscene: error: %s\n", e.what());
    return 1;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("cutscene: done in %.1f s\n", secs);
  return 0;
}
