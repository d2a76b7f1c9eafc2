/*
 * Loads the JSON recipes for songs, music, dialogue themes and sounds into plain structs, and
 * refuses bad ones with a RecipeError. A loader reads the whole file, parses it to an object and
 * wraps that in Fields, which first checks the set of keys and then hands out values by type and
 * range. The first problem found throws, so a caller gets a recipe that passed its checks or none.
 * Checks that span several songs come afterwards, in a pass over the loaded list.
 */
#include "recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace musicgen {

namespace {

using nlohmann::json;

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw RecipeError(path, "cannot be read");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

json ParseObject(const std::string& path, const std::string& text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    throw RecipeError(path, std::string("is not valid JSON (") + e.what() + ")");
  }
  if (!j.is_object()) throw RecipeError(path, "must hold one JSON object");
  return j;
}

// Reads the object's keys, insisting on the ones listed as required and refusing any other,
// so that a misspelt key is reported instead of silently ignored.
class Fields {
 public:
  // Keeps references to the file name and the JSON, so both must outlive the Fields object. The
  // where text is held by value and names the part of the file being read.
  Fields(const std::string& file, const json& j, std::string where = "")
      : file_(file), j_(j), where_(std::move(where)) {}

  // Looks for strangers only; a listed key that is absent passes here and is reported by Get when
  // a loader asks for it.
  void Allow(std::initializer_list<const char*> keys) {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool ok = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
      if (!ok) Fail("unknown key \"" + it.key() + "\"");
    }
  }
  bool Has(const char* key) const { return j_.contains(key); }

  std::string String(const char* key) {
    const json& v = Get(key);
    if (!v.is_string()) Fail("\"" + std::string(key) + "\" must be a string");
    return v.get<std::string>();
  }
  // Both bounds are allowed. The type test goes by how the number is written: 120 passes, while
  // 120.0 is a floating-point value and is refused.
  long long Integer(const char* key, long long lo, long long hi) {
    const json& v = Get(key);
    if (!v.is_number_integer()) Fail("\"" + std::string(key) + "\" must be a whole number");
    long long x = v.get<long long>();
    if (x < lo || x > hi)
      Fail("\"" + std::string(key) + "\" is " + std::to_string(x) + ", must be from " + std::to_string(lo) +
           " to " + std::to_string(hi));
    return x;
  }
  std::uint64_t Seed(const char* key) {
    const json& v = Get(key);
    if (!v.is_number_integer()) Fail("\"" + std::string(key) + "\" must be a whole number");
    // Takes the full 64-bit range: a value too big for long long is stored unsigned and read as
    // such, and a negative one wraps, so -1 becomes 2^64 - 1.
    return v.is_number_unsigned() ? v.get<std::uint64_t>() : static_cast<std::uint64_t>(v.get<long long>());
  }
  double Number(const char* key, double lo, double hi) {
    const json& v = Get(key);
    if (!v.is_number()) Fail("\"" + std::string(key) + "\" must be a number");
    double x = v.get<double>();
    // Written as a negated range test so that a NaN, which fails both comparisons, would be
    // refused too.
    if (!(x >= lo && x <= hi)) {
      std::ostringstream m;
      m << "\"" << key << "\" is " << x << ", must be from " << lo << " to " << hi;
      Fail(m.str());
    }
    return x;
  }
  bool Bool(const char* key) {
    const json& v = Get(key);
    if (!v.is_boolean()) Fail("\"" + std::string(key) + "\" must be true or false");
    return v.get<bool>();
  }
  const json& Get(const char* key) {
    if (!j_.contains(key)) Fail("missing \"" + std::string(key) + "\"");
    return j_.at(key);
  }
  // With where set to "tempo change 2", a missing bpm is reported as the file, then: tempo change
  // 2: missing "bpm".
  [[noreturn]] void Fail(const std::string& problem) const {
    throw RecipeError(file_, where_.empty() ? problem : where_ + ": " + problem);
  }

 private:
  const std::string& file_;
  const json& j_;
  std::string where_;
};

Key ParseKey(Fields& f) {
  std::string text = f.String("key");
  std::istringstream in(text);
  std::string note, mode;
  in >> note >> mode;
  // Reading a third word catches trailing text: "A minor x" leaves x in rest and is refused.
  std::string rest;
  in >> rest;
  static const std::map<char, int> letters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (note.empty() || !letters.count(note[0]) || note.size() > 2 || !rest.empty())
    f.Fail("\"key\" is \"" + text + "\", expected a note and a mode such as \"A minor\" or \"F# major\"");
  Key k;
  k.root = letters.at(note[0]);
  if (note.size() == 2) {
    // A flat adds 11, not -1, so the root never goes negative before the modulo: Bb is 11 + 11 =
    // 22, then 10. A sharp can also pass the top, as B# gives 12, then 0.
    if (note[1] == '#') k.root += 1;
    else if (note[1] == 'b') k.root += 11;
    else f.Fail("\"key\" is \"" + text + "\": the note may only be followed by # or b");
  }
  k.root %= 12;
  if (mode == "major") k.mode = Mode::Major;
  else if (mode == "minor") k.mode = Mode::Minor;
  else if (mode == "dorian") k.mode = Mode::Dorian;
  else if (mode == "mixolydian") k.mode = Mode::Mixolydian;
  else f.Fail("\"key\" is \"" + text + "\": the mode must be major, minor, dorian or mixolydian");
  return k;
}

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Keeps names fit for use as file and folder names: no dots, slashes, spaces or capitals.
void CheckName(Fields& f, const std::string& what, const std::string& name) {
  bool ok = !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  if (!ok) f.Fail(what + " \"" + name + "\" must be 1 to 40 of a-z, 0-9, - and _");
}

}  // namespace

bool IsKnownStyle(const std::string& s) {
  static const std::set<std::string> styles{"lofi",  "funk",  "festival", "synthwave", "surf",  "chip",
                                            "bossa", "storm", "frost",    "forge",     "cosmic"};
  return styles.count(s) > 0;
}

bool IsKnownVoice(const std::string& v) {
  static const std::set<std::string> voices{"deep", "warm", "gravel", "bright", "airy", "robot"};
  return voices.count(v) > 0;
}

SongRecipe LoadSongRecipe(const std::string& path) {
  SongRecipe r;
  r.file = path;
  // The raw bytes are kept, not the parsed values, so even a change of spacing alters text and
  // with it the stamp.
  r.text = ReadText(path);
  r.folder = Stem(path);
  json j = ParseObject(path, r.text);
  Fields f(path, j);
  f.Allow({"title", "stage", "track", "bpm", "key", "seconds", "style", "seed", "player2", "voice", "changes",
           "speed", "cutscene"});
  CheckName(f, "the file name", r.folder);
  r.title = f.String("title");
  // The title names the song everywhere: in menus, as a folder of saved statistics and in a
  // week's track list, where "." separates titles. Keep it to plain printable text.
  if (r.title.empty() || r.title.size() > 32) f.Fail("\"title\" must be 1 to 32 characters");
  // The loop variable is unsigned so that bytes of 0x80 and above, as in UTF-8 letters, do not
  // compare as negative and count as control characters.
  for (unsigned char c : r.title)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '.' || c == ':' || c == '"')
      f.Fail("\"title\" \"" + r.title + "\" may not hold control characters, / \\ . : or quotes");
  if (r.title.front() == ' ' || r.title.back() == ' ') f.Fail("\"title\" may not start or end with a space");
  r.stage = static_cast<int>(f.Integer("stage", 0, 10));
  r.track = static_cast<int>(f.Integer("track", 0, 9));
  r.bpm = static_cast<int>(f.Integer("bpm", 60, 220));
  r.key = ParseKey(f);
  r.seconds = f.Number("seconds", 30, 300);
  r.style = f.String("style");
  if (!IsKnownStyle(r.style)) f.Fail("unknown \"style\" \"" + r.style + "\"");
  r.seed = f.Seed("seed");
  r.player2 = f.String("player2");
  CheckName(f, "\"player2\"", r.player2);
  if (f.Has("cutscene")) {
    r.cutscene = f.String("cutscene");
    CheckName(f, "\"cutscene\"", r.cutscene);
  }
  if (f.Has("voice")) {
    r.voice = f.String("voice");
    if (!IsKnownVoice(r.voice)) f.Fail("unknown \"voice\" \"" + r.voice + "\"");
  }
  if (f.Has("speed")) {
    const json& s = f.Get("speed");
    if (!s.is_array() || s.size() != 3) f.Fail("\"speed\" must be three whole numbers: easy, normal, hard");
    for (int i = 0; i < 3; ++i) {
      // The type is tested before get<int>, which on a string would throw nlohmann's exception in
      // place of a RecipeError.
      if (!s[i].is_number_integer() || s[i].get<int>() < 1 || s[i].get<int>() > 5)
        f.Fail("\"speed\" values must be whole numbers from 1 to 5");
      r.speed[i] = s[i].get<int>();
    }
  }
  if (f.Has("changes")) {
    const json& c = f.Get("changes");
    if (!c.is_array()) f.Fail("\"changes\" must be a list of {\"section\", \"bpm\"}");
    // Starting at 0 lets the first change through, since sections begin at 2. After that the rise
    // must be strict: 5 then 9 passes, 5 then 5 fails.
    int last = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      if (!c[i].is_object()) f.Fail("\"changes\" must be a list of {\"section\", \"bpm\"}");
      Fields cf(path, c[i], "tempo change " + std::to_string(i + 1));
      cf.Allow({"section", "bpm"});
      TempoChange t;
      t.section = static_cast<int>(cf.Integer("section", 2, 400));
      t.bpm = static_cast<int>(cf.Integer("bpm", 60, 220));
      if (t.section <= last) cf.Fail("sections must rise from one change to the next");
      last = t.section;
      r.changes.push_back(t);
    }
  }
  return r;
}

namespace {
// Shared by menu music and dialogue themes. It fills in the musical fields; file, name, text and
// output stay the caller's job, as they differ between the two.
void ReadMusic(const std::string& path, const json& j, MusicRecipe& r, const std::string& where) {
  Fields f(path, j, where);
  f.Allow({"title", "bpm", "key", "style", "seed", "bars", "loop"});
  r.title = f.String("title");
  r.bpm = static_cast<int>(f.Integer("bpm", 40, 220));
  r.key = ParseKey(f);
  r.style = f.String("style");
  if (!IsKnownStyle(r.style)) f.Fail("unknown \"style\" \"" + r.style + "\"");
  r.seed = f.Seed("seed");
  r.bars = static_cast<int>(f.Integer("bars", 1, 64));
  r.loop = f.Bool("loop");
}
}  // namespace

MusicRecipe LoadMusicRecipe(const std::string& path) {
  MusicRecipe r;
  r.file = path;
  r.text = ReadText(path);
  r.name = Stem(path);
  r.output = "music/" + r.name + ".ogg";
  ReadMusic(path, ParseObject(path, r.text), r, "");
  return r;
}

// Builds the recipe in a local and moves it out last, so *out is untouched when there is no theme
// or a check throws.
bool LoadDialogueTheme(const std::string& path, MusicRecipe* out) {
  const json j = ParseObject(path, ReadText(path));
  auto it = j.find("theme");
  if (it == j.end()) return false;
  if (!it->is_object()) throw RecipeError(path, "\"theme\" must be a music recipe object");
  MusicRecipe r;
  r.file = path;
  // Holds the theme alone, serialised afresh, so edits to the rest of the dialogue or to spacing
  // leave text the same.
  r.text = it->dump();
  r.name = "dialogue theme " + Stem(path);
  r.output = "songs/" + Stem(path) + "/dialogueTheme.ogg";
  ReadMusic(path, *it, r, "theme");
  *out = std::move(r);
  return true;
}

std::vector<SoundRecipe> LoadSoundRecipes(const std::string& path) {
  std::string text = ReadText(path);
  json j = ParseObject(path, text);
  Fields top(path, j);
  top.Allow({"sounds"});
  const json& list = top.Get("sounds");
  if (!list.is_object()) top.Fail("\"sounds\" must map each sound's name to its recipe");
  static const std::set<std::string> kinds{"speak", "miss", "scroll", "confirm", "back", "blip", "next", "start"};
  std::vector<SoundRecipe> out;
  // nlohmann keeps object keys sorted, so the sounds come out in name order, whatever their order
  // in the file.
  for (auto it = list.begin(); it != list.end(); ++it) {
    SoundRecipe r;
    r.file = path;
    r.name = it.key();
    r.text = it.value().dump();
    // Must come before Allow, which asks for the key of each member and on a plain number would
    // throw nlohmann's exception.
    if (!it.value().is_object()) top.Fail("sound \"" + r.name + "\" must be an object");
    Fields f(path, it.value(), "sound \"" + r.name + "\"");
    CheckName(f, "the name", r.name);
    f.Allow({"kind", "say", "pitch", "seed"});
    r.kind = f.String("kind");
    if (!kinds.count(r.kind)) f.Fail("unknown \"kind\" \"" + r.kind + "\"");
    if (r.kind == "speak") {
      r.say = f.String("say");
      if (r.say.empty() || r.say.size() > 40 ||
          !std::all_of(r.say.begin(), r.say.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' ' || c == '!'; }))
        f.Fail("\"say\" must be 1 to 40 lower-case letters, spaces or !");
    }
    // One range serves two meanings, a transposition in semitones and a speaker's pitch; when the
    // key is absent the struct's 0 stays.
    if (f.Has("pitch")) r.pitch = f.Number("pitch", -24, 99);
    if (f.Has("seed")) r.seed = f.Seed("seed");
    out.push_back(std::move(r));
  }
  return out;
}

void CheckCatalogue(const std::vector<SongRecipe>& songs) {
  std::map<std::string, std::string> titles;
  std::map<int, std::map<int, std::string>> stages;
  for (const SongRecipe& s : songs) {
    // emplace leaves an existing entry alone, so on a clash it->second still names the earlier
    // file, which the message points to.
    auto [it, fresh] = titles.emplace(s.title, s.file);
    if (!fresh) throw RecipeError(s.file, "title \"" + s.title + "\" is already used by " + it->second);
    auto& tracks = stages[s.stage];
    auto [t, freshTrack] = tracks.emplace(s.track, s.file);
    if (!freshTrack)
      throw RecipeError(s.file, "stage " + std::to_string(s.stage) + " track " + std::to_string(s.track) +
                                    " is already taken by " + t->second);
  }
  for (const auto& [stage, tracks] : stages) {
    int expect = 0;
    // The map yields tracks in rising order, so a plain counter finds a gap: with 0, 1 and 3,
    // expect is 2 when track 3 comes up. Stage numbers themselves may have gaps.
    for (const auto& [track, file] : tracks) {
      if (track != expect)
        throw RecipeError(file, "stage " + std::to_string(stage) + " has no track " + std::to_string(expect) +
                                    " before track " + std::to_string(track));
      ++expect;
    }
  }
}

}  // namespace musicgen
