/*
 * Turns a plan's recipes into audio, chart and catalogue files, redoing the work whose stamp no
 * longer matches. PreparePlan has to come first, because MakeItems and WriteCatalogue look up a
 * song's score by the song's index. MakeItems renders nothing itself: it returns closures that
 * check a stamp, render, write the outputs and write the stamp last. Those closures point into the
 * plan, so it must outlive them and its vectors must not change meanwhile. RemoveStaleSongs uses
 * the song stamps to tell generated folders from others.
 */
#include "song_items.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "arrangement.h"
#include "charts.h"
#include "ogg_writer.h"
#include "sounds.h"
#include "voice.h"

namespace fs = std::filesystem;

namespace musicgen {

namespace {

// Renaming this would make existing song folders look unstamped: current ones would be rebuilt and
// stale ones would no longer be removed.
const char* const kStampName = ".musicgen-stamp";

// A file that can't be opened reads as empty, which callers take as "differs": neither a stamp nor
// the catalogue text is ever empty.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return "";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The hashes are chained: the generator's value seeds the hash of the kind, and that result seeds
// the hash of the recipe text. Barring a collision, a change in any of the three changes the
// stamp. The text is 16 hex digits and a newline.
std::string Stamp(const Plan& plan, const std::string& kind, const std::string& recipeText) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx\n",
                static_cast<unsigned long long>(Hash64(recipeText, Hash64(kind, plan.generator))));
  return buf;
}

// A matching stamp isn't enough, since an output may have been deleted; a missing one makes the
// item run again. Only existence is tested, so an output edited by hand is kept.
bool UpToDate(const Plan& plan, const fs::path& stampFile, const std::string& stamp, const std::vector<fs::path>& outputs) {
  if (plan.force || ReadFile(stampFile) != stamp) return false;
  return std::all_of(outputs.begin(), outputs.end(), [](const fs::path& p) { return fs::exists(p); });
}

// Each file's stream serial comes from its path in the tree, so it never changes.
void WriteOgg(const Plan& plan, const fs::path& path, const Audio& audio, float quality, const std::string& title) {
  // generic_string() uses forward slashes on every platform, so the separator can't alter the
  // hash; the serial is its low 32 bits.
  std::string rel = fs::relative(path, plan.outDir).generic_string();
  WriteFileAtomic(path.string(), EncodeOgg(audio, quality, static_cast<std::uint32_t>(Hash64(rel)), title));
}

std::string Seconds(double ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", ms / 1000.0);
  return buf;
}

}  // namespace

// Clearing first lets this run twice on one plan and keeps scores[i] paired with songs[i].
void PreparePlan(Plan& plan) {
  plan.scores.clear();
  for (const SongRecipe& r : plan.songs) plan.scores.push_back(ComposeSong(r));
}

std::vector<Item> MakeItems(const Plan& plan) {
  std::vector<Item> items;
  const fs::path out(plan.outDir);
  for (std::size_t i = 0; i < plan.songs.size(); ++i) {
    const SongRecipe& r = plan.songs[i];
    const Score& score = plan.scores[i];
    Item item;
    item.name = "song " + r.folder;
    // A 90 s song costs 270, while 32 bars of music at 120 bpm cost 64.
    item.cost = score.totalMs / 1000.0 * 3;
    // The captured references bind to elements of the plan, so they stay valid after this loop
    // pass; out is a local and has to be copied.
    item.run = [&plan, &r, &score, out]() -> std::string {
      const bool own = !plan.songDir.empty();
      fs::path dir = own ? fs::path(plan.songDir) : out / "songs" / r.folder;
      std::vector<fs::path> files{dir / "Inst.ogg",    dir / "Voices.ogg", dir / "easy.json",
                                  dir / "normal.json", dir / "hard.json",  dir / "melody.json"};
      if (own) files.pop_back();  // a mod's song folder holds what the game reads, no more
      std::string stamp = Stamp(plan, "song", r.text);
      // With songDir set, the melody file has already left the list, so its absence doesn't force
      // a rebuild.
      if (UpToDate(plan, dir / kStampName, stamp, files)) return "up to date";
      fs::create_directories(dir);
      // The old stamp goes before the first output is written: if the run stops halfway, the
      // folder has no stamp and the next run makes the song again.
      fs::remove(dir / kStampName);
      WriteOgg(plan, files[0], RenderInstrumental(score, kSongRate, false), kInstQuality, r.title);
      std::string voice = r.voice.empty() ? DefaultVoiceFor(r.player2) : r.voice;
      WriteOgg(plan, files[1], RenderVoices(score, kSongRate, voice), kVoicesQuality, r.title);
      WriteFileAtomic(files[2].string(), ChartJson(r, score, kEasy));
      WriteFileAtomic(files[3].string(), ChartJson(r, score, kNormal));
      WriteFileAtomic(files[4].string(), ChartJson(r, score, kHard));
      if (!own) WriteFileAtomic(files[5].string(), MelodyJson(r, score));
      WriteFileAtomic((dir / kStampName).string(), stamp);
      return "made \"" + r.title + "\", " + Seconds(score.totalMs) + ", " + std::to_string(r.bpm) + " bpm";
    };
    items.push_back(std::move(item));
  }
  for (const MusicRecipe& m : plan.music) {
    Item item;
    item.name = "music " + m.name;
    // A bar counts as four beats of 60 / bpm seconds, hence 240 / bpm.
    item.cost = m.bars * 240.0 / m.bpm;
    item.run = [&plan, &m, out]() -> std::string {
      fs::path file = out / m.output;
      // An output of "music/theme.ogg" is stamped by "music/.theme.stamp", so several tracks can
      // share a folder.
      fs::path stampFile = file.parent_path() / ("." + file.stem().string() + ".stamp");
      std::string stamp = Stamp(plan, "music", m.text);
      if (UpToDate(plan, stampFile, stamp, {file})) return "up to date";
      Score score = ComposeMusic(m);
      fs::create_directories(file.parent_path());
      WriteOgg(plan, file, RenderInstrumental(score, kSongRate, true), kMusicQuality, m.title);
      WriteFileAtomic(stampFile.string(), stamp);
      return "made \"" + m.title + "\", " + Seconds(score.totalMs) + (m.loop ? ", loops" : "");
    };
    items.push_back(std::move(item));
  }
  for (const SoundRecipe& s : plan.sounds) {
    Item item;
    item.name = "sound " + s.name;
    item.cost = 0.5;
    item.run = [&plan, &s, out]() -> std::string {
      fs::path file = out / "sounds" / (s.name + ".ogg");
      fs::path stampFile = out / "sounds" / ("." + s.name + ".stamp");
      std::string stamp = Stamp(plan, "sound", s.text);
      if (UpToDate(plan, stampFile, stamp, {file})) return "up to date";
      Audio a = MakeSound(s);
      fs::create_directories(file.parent_path());
      WriteOgg(plan, file, a, kSoundQuality, s.name);
      WriteFileAtomic(stampFile.string(), stamp);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f s", a.Seconds());
      return std::string("made, ") + buf;
    };
    items.push_back(std::move(item));
  }
  // Starting the costly items first avoids a long song running alone at the end. Equal costs, such
  // as those of the sounds, keep the plan's order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.cost > b.cost; });
  return items;
}

void WriteCatalogue(const Plan& plan) {
  // Indices are sorted rather than the songs, so each song still finds its score and the plan
  // stays untouched.
  std::vector<std::size_t> order(plan.songs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const SongRecipe &x = plan.songs[a], &y = plan.songs[b];
    return x.stage != y.stage ? x.stage < y.stage : x.track < y.track;
  });
  std::string text = "{\"songs\": [\n";
  for (std::size_t k = 0; k < order.size(); ++k) {
    const SongRecipe& r = plan.songs[order[k]];
    const Score& s = plan.scores[order[k]];
    text += "  {\"title\": " + JsonString(r.title) + ", \"stage\": " + std::to_string(r.stage) +
            ", \"track\": " + std::to_string(r.track) + ", \"week\": " + std::to_string(r.stage) +
            ", \"bpm\": " + std::to_string(r.bpm) + ", \"seconds\": " + FormatMs(s.totalMs / 1000.0) +
            ", \"player2\": " + JsonString(r.player2) + ", \"folder\": " + JsonString(r.folder) +
            (r.cutscene.empty() ? "" : ", \"cutscene\": " + JsonString("video/" + r.cutscene + ".webm")) + "}";
    text += k + 1 < order.size() ? ",\n" : "\n";
  }
  text += "]}\n";
  fs::path path = fs::path(plan.outDir) / "songs" / "catalogue.json";
  if (ReadFile(path) != text) WriteFileAtomic(path.string(), text);
}

void RemoveStaleSongs(const Plan& plan) {
  std::set<std::string> folders;
  for (const SongRecipe& r : plan.songs) folders.insert(r.folder);
  fs::path root = fs::path(plan.outDir) / "songs";
  std::error_code ec;
  // The error_code overload reports a missing songs folder as false instead of throwing.
  if (!fs::is_directory(root, ec)) return;
  // Folders are collected first and deleted afterwards, because changing a directory while
  // iterating over it gives unspecified results.
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(root))
    if (e.is_directory() && !folders.count(e.path().filename().string()) && fs::exists(e.path() / kStampName))
      stale.push_back(e.path());
  for (const fs::path& p : stale) {
    std::printf("musicgen: removing %s (its recipe is gone)\n", p.string().c_str());
    fs::remove_all(p);
  }
}

}  // namespace musicgen
