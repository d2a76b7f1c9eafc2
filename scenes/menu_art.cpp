/*
 * Turns the content build's sprite manifest, sounds, controllers and intro text into objects the
 * menus can show or play, and draws badges and gradients for missing pictures. Names are looked up
 * in a manifest that is parsed once per asset root; the animation found there supplies the sheet
 * and frame names to Frame and to the controller builder. Loaded sheets gather in one shared list
 * that fills only between BeginScene and TakeHeldSheets, so a scene builder calls the first before
 * asking for art and the second when done.
 */
#include "scenes/menu_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/io/asset_paths.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace Gloamreel::menu_art {
namespace {

struct Manifest {
  std::string root;  // the asset root it was read from
  // Set before reading starts, so a missing or broken manifest is not read again on each lookup;
  // only a changed root starts over.
  bool read = false;
  std::map<std::string, Anim, std::less<>> anims;
};

// A changed asset root replaces the contents, so Anim pointers handed out earlier by FindAnim are
// dead from then on.
Manifest& TheManifest() {
  static Manifest m;
  const std::string& root = engine::AssetPaths::root();
  if (m.read && m.root == root) return m;
  m = Manifest{};
  m.root = root;
  m.read = true;
  const std::string path = engine::Files::Join(engine::Files::Join(root, "sprites"), "manifest.json");
  if (!engine::Files::IsFile(path)) {
    ReportMissing("the sprite manifest " + path);
    return m;
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(engine::Files::ReadAllText(path));
    for (const auto& sheet : doc.at("sheets")) {
      const std::string atlas = "sprites/" + sheet.at("atlas").get<std::string>();
      for (const auto& a : sheet.at("animations")) {
        Anim anim;
        anim.sheet = atlas;
        for (const auto& f : a.at("frames")) anim.frames.push_back(f.get<std::string>());
        anim.fps = a.value("fps", 24.f);
        anim.loop = a.value("loop", false);
        if (a.contains("size")) anim.size = {a["size"][0].get<float>(), a["size"][1].get<float>()};
        if (a.contains("pivot")) anim.pivot = {a["pivot"][0].get<float>(), a["pivot"][1].get<float>()};
        // An animation without frames is left out, so each stored one has a frame 0. For a
        // repeated name, emplace keeps the first.
        if (!anim.frames.empty()) m.anims.emplace(a.at("name").get<std::string>(), std::move(anim));
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error("The sprite manifest " + path + " cannot be read: " + e.what());
    // One malformed entry ends the whole loop. The entries read before it are dropped too, so
    // lookups see a complete manifest or none.
    m.anims.clear();
  }
  return m;
}

std::vector<std::shared_ptr<engine::SpriteSheet>>& Held() {
  static std::vector<std::shared_ptr<engine::SpriteSheet>> held;
  return held;
}
bool& Holding() {
  static bool holding = false;
  return holding;
}

// The sheet at a path relative to the asset root, loaded once while a scene is built.
std::shared_ptr<engine::SpriteSheet> HoldSheet(const std::string& relative) {
  const std::string path = engine::AssetPaths::Resolve(relative);
  // Resolved paths are compared. Outside a build the list is empty, so each call goes on to Load.
  for (const auto& sheet : Held())
    if (sheet->path() == path) return sheet;
  auto sheet = engine::SpriteSheet::Load(path);
  // A failed load is not kept, so the next request for that sheet tries again.
  if (sheet && Holding()) Held().push_back(sheet);
  return sheet;
}

std::set<std::string>& Reported() {
  static std::set<std::string> s;
  return s;
}

}  // namespace

void ReportMissing(const std::string& what) {
  // The whole message is the key: a path under another asset root gets its own line.
  if (Reported().insert(what).second) engine::Log::Info("Menu content missing, shown plainly: " + what);
}

bool HasAnim(std::string_view name) {
  const Manifest& m = TheManifest();
  return m.anims.find(name) != m.anims.end();
}

const Anim* FindAnim(std::string_view name) {
  const Manifest& m = TheManifest();
  auto it = m.anims.find(name);
  if (it != m.anims.end()) return &it->second;
  // An empty manifest stays quiet here: a missing or unreadable one was logged while loading, and
  // a line per animation would bury that.
  if (!m.anims.empty()) ReportMissing("the animation \"" + std::string(name) + "\"");
  return nullptr;
}

std::vector<std::string> AnimNamesWithPrefix(std::string_view prefix) {
  std::vector<std::string> out;
  // A name shorter than the prefix simply compares unequal, and an empty prefix matches every
  // name.
  for (const auto& [name, anim] : TheManifest().anims)
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
  return out;
}

// Goes from animation to sheet to frame name and gives up with null at the first step that fails.
// An index past the end, such as 10 for ten frames, returns null without a log line.
std::shared_ptr<engine::Sprite> Frame(std::string_view animation, int index) {
  const Anim* anim = FindAnim(animation);
  if (!anim || index < 0 || index >= int(anim->frames.size())) return nullptr;
  auto sheet = HoldSheet(anim->sheet);
  if (!sheet) return nullptr;
  const engine::SpriteSheetFrame* frame = sheet->Find(anim->frames[std::size_t(index)]);
  if (!frame) {
    ReportMissing("the frame \"" + anim->frames[std::size_t(index)] + "\" in " + anim->sheet);
    return nullptr;
  }
  return sheet->GetSprite(*frame, anim->pivot);
}

// Only usable clips enter the cache, and they stay there for the life of the process. After a
// failure the file is looked at again on the next call; a missing file is still logged once, a
// decoding error each time.
std::shared_ptr<engine::AudioClip> Sound(const std::string& relativePath) {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
  const std::string path = engine::AssetPaths::Resolve(relativePath);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<engine::AudioClip> clip;
  if (engine::Files::IsFile(path)) {
    try {
      clip = engine::AudioClip::DecodeOgg(engine::Files::ReadAllBytes(path), path);
      if (clip && !clip->isLoaded()) clip.reset();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Menu sound ") + path + ": " + e.what());
    }
  } else {
    ReportMissing("the sound " + path);
  }
  if (clip) cache[path] = clip;
  return clip;
}

std::shared_ptr<engine::RuntimeAnimatorController> ContentController(const std::string& name) {
  const std::string relative = "controllers/" + name + ".json";
  if (!engine::Files::IsFile(engine::AssetPaths::Resolve(relative))) {
    ReportMissing("the animator controller " + relative);
    return nullptr;
  }
  // Its sheets are loaded (and kept) first, so that it shares them with the scene's pictures.
  try {
    const nlohmann::json doc =
        nlohmann::json::parse(engine::Files::ReadAllText(engine::AssetPaths::Resolve(relative)));
    // The returned sheets are dropped here: during a build the shared list is what keeps them
    // alive until the controller loads.
    if (auto it = doc.find("sheets"); it != doc.end() && it->is_object())
      for (const auto& sheet : *it)
        if (sheet.is_string()) HoldSheet(sheet.get<std::string>());
  } catch (const std::exception&) {
    // The controller's own load reports what is wrong with the file.
  }
  return engine::RuntimeAnimatorController::Load(relative);
}

void BeginScene() {
  // Clears what a build that never reached TakeHeldSheets left behind, so it does not pass to the
  // next scene.
  Held().clear();
  Holding() = true;
}

std::vector<std::shared_ptr<engine::SpriteSheet>> TakeHeldSheets() {
  Holding() = false;
  std::vector<std::shared_ptr<engine::SpriteSheet>> out;
  // The swap hands over the references and leaves the shared list empty; from here the caller
  // decides how long they last.
  out.swap(Held());
  return out;
}

std::string IntroText() {
  const std::string path = engine::AssetPaths::Resolve("text/intro.txt");
  if (engine::Files::IsFile(path)) {
    try {
      // A file that exists but is empty gives empty text; the built-in line is for a missing or
      // unreadable one.
      return engine::Files::ReadAllText(path);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("The intro text cannot be read: ") + e.what());
    }
  } else {
    ReportMissing("the intro text " + path);
  }
  return "four lanes-one heartbeat";
}

nlohmann::json Track(const std::string& property, std::vector<std::pair<float, float>> keys, bool constant) {
  nlohmann::json t;
  t["property"] = property;
  t["keys"] = nlohmann::json::array();
  // Each key becomes a two-number array: (0, 0) and (0.5, 1) give [[0, 0], [0.5, 1]].
  for (auto& [time, value] : keys) t["keys"].push_back({time, value});
  if (constant) t["interpolation"] = "constant";
  return t;
}

// Creates the sections up front with their JSON types: later calls append to the arrays, and the
// const Build can read "sheets" only because that key exists.
ControllerBuilder::ControllerBuilder(std::string name) : name_(std::move(name)) {
  doc_["name"] = name_;
  doc_["parameters"] = nlohmann::json::array();
  doc_["sheets"] = nlohmann::json::object();
  doc_["clips"] = nlohmann::json::object();
  doc_["states"] = nlohmann::json::array();
  doc_["transitions"] = nlohmann::json::array();
}

ControllerBuilder& ControllerBuilder::Bool(const std::string& name, bool value) {
  doc_["parameters"].push_back({{"name", name}, {"type", "bool"}, {"default", value}});
  return *this;
}
ControllerBuilder& ControllerBuilder::Int(const std::string& name, int value) {
  doc_["parameters"].push_back({{"name", name}, {"type", "int"}, {"default", value}});
  return *this;
}
ControllerBuilder& ControllerBuilder::Trigger(const std::string& name) {
  doc_["parameters"].push_back({{"name", name}, {"type", "trigger"}});
  return *this;
}

ControllerBuilder& ControllerBuilder::Clip(const std::string& clip, const std::string& animation, bool loop, float fps,
                                           float length, nlohmann::json tracks, nlohmann::json events) {
  nlohmann::json c = nlohmann::json::object();
  const Anim* anim = animation.empty() ? nullptr : FindAnim(animation);
  // Stays false for the rest of the builder's life, yet the clip is still written, so states
  // naming it find an entry. An empty animation name is a deliberate choice and does not count.
  if (!animation.empty() && !anim) complete_ = false;
  if (anim) {
    std::string id;
    // Clips from one atlas share an id: the first atlas becomes "sheet0", a second clip from it
    // reuses that, and the next new atlas becomes "sheet1".
    for (auto it = doc_["sheets"].begin(); it != doc_["sheets"].end(); ++it)
      if (it.value() == anim->sheet) id = it.key();
    if (id.empty()) {
      id = "sheet" + std::to_string(doc_["sheets"].size());
      doc_["sheets"][id] = anim->sheet;
    }
    c["sheet"] = id;
    c["frames"] = anim->frames;
    c["fps"] = fps > 0 ? fps : anim->fps;
    c["pivot"] = {anim->pivot.x, anim->pivot.y};
  }
  // Looping is the caller's choice; the manifest's own loop flag is not consulted.
  c["loop"] = loop;
  if (length > 0) c["length"] = length;
  if (!tracks.empty()) c["tracks"] = std::move(tracks);
  if (!events.empty()) c["events"] = std::move(events);
  // Defining a clip name again replaces the earlier clip, whereas State and Transition append.
  doc_["clips"][clip] = std::move(c);
  return *this;
}

ControllerBuilder& ControllerBuilder::State(const std::string& state, const std::string& clip, float speed) {
  nlohmann::json s = {{"name", state}};
  if (!clip.empty()) s["clip"] = clip;
  if (speed != 1) s["speed"] = speed;
  doc_["states"].push_back(std::move(s));
  return *this;
}

ControllerBuilder& ControllerBuilder::Transition(nlohmann::json transition) {
  doc_["transitions"].push_back(std::move(transition));
  return *this;
}

ControllerBuilder& ControllerBuilder::Default(const std::string& state) {
  doc_["defaultState"] = state;
  return *this;
}

std::shared_ptr<engine::AnimatorController> ControllerBuilder::Build() const {
  // Goes through the held list before parsing, so that during a scene build the sheets are kept
  // for the scene.
  for (const auto& sheet : doc_["sheets"]) HoldSheet(sheet.get<std::string>());
  try {
    return engine::AnimatorController::FromJson(doc_.dump(), "menu/" + name_ + ".json");
  } catch (const std::exception& e) {
    engine::Log::Error("Menu animation \"" + name_ + "\": " + e.what());
    return nullptr;
  }
}

// Widens the text's coverage by a disc of radius r to get the outline, then blends the fill over
// it. The work per pixel grows with the square of r: at font size 48, r is 4 and a 9 by 9 block is
// scanned.
std::shared_ptr<engine::Sprite> TextBadge(const std::string& text, int fontSize, engine::Color fill,
                                          engine::Color outline) {
  engine::TextLayout layout(text, fontSize);
  layout.SetBold(true);
  const std::shared_ptr<engine::Texture>& white = layout.texture();
  if (!white) return nullptr;
  // Integer division: size 20 gives 1, which is raised to 2 so that small text keeps a visible
  // outline.
  const int r = std::max(2, fontSize / 12);
  const int w = white->width(), h = white->height();
  // The margin of r on each side gives the outline room beyond the text's own texture.
  const int W = w + 2 * r, H = h + 2 * r;
  std::vector<float> alpha(std::size_t(W) * H, 0.f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[std::size_t(y + r) * W + (x + r)] = white->pixels()[(std::size_t(y) * w + x) * 4 + 3] / 255.f;
  std::vector<std::uint8_t> out(std::size_t(W) * H * 4, 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      float edge = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (dx * dx + dy * dy > r * r) continue;
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= W || yy >= H) continue;
          // Taking the strongest coverage in reach, not a sum, keeps the value within 0 to 1 and
          // the soft edges of the glyphs soft.
          edge = std::max(edge, alpha[std::size_t(yy) * W + xx]);
        }
      const float a = alpha[std::size_t(y) * W + x];
      // Text over its outline, both from the same coverage.
      const float outA = edge * outline.a;
      // With a = 0.5 over a full opaque outline, resA is 0.5 + 1 * 0.5 = 1 and the colour is half
      // fill, half outline.
      const float resA = a + outA * (1 - a);
      std::uint8_t* p = &out[(std::size_t(y) * W + x) * 4];
      // Skipping here avoids a division by zero in mix; the pixel stays transparent from the zero
      // fill.
      if (resA <= 0) continue;
      auto mix = [&](float f, float o) { return (f * a + o * outA * (1 - a)) / resA; };
      p[0] = std::uint8_t(std::lround(std::clamp(mix(fill.r, outline.r), 0.f, 1.f) * 255));
      p[1] = std::uint8_t(std::lround(std::clamp(mix(fill.g, outline.g), 0.f, 1.f) * 255));
      p[2] = std::uint8_t(std::lround(std::clamp(mix(fill.b, outline.b), 0.f, 1.f) * 255));
      // The fill's alpha is applied after blending, so it fades the whole badge, outline included.
      p[3] = std::uint8_t(std::lround(std::clamp(resA * fill.a, 0.f, 1.f) * 255));
    }
  }
  auto tex = std::make_shared<engine::Texture>(W, H, std::move(out), "badge " + text);
  return engine::Sprite::FromTexture(tex);
}

std::shared_ptr<engine::Sprite> Gradient(engine::Color top, engine::Color bottom) {
  constexpr int kW = 4, kH = 256;
  std::vector<std::uint8_t> px(std::size_t(kW) * kH * 4);
  for (int y = 0; y < kH; ++y) {
    // Dividing by kH - 1 makes the ends exact: row 0 gives t = 0, row 51 gives 0.2 and row 255
    // gives 1.
    const float t = float(y) / float(kH - 1);  // rows go top down
    const engine::Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &px[(std::size_t(y) * kW + x) * 4];
      // Needs channels within 0 to 1, which holds when both end colours are in that range, since t
      // only moves between them.
      p[0] = std::uint8_t(std::lround(c.r * 255));
      p[1] = std::uint8_t(std::lround(c.g * 255));
      p[2] = std::uint8_t(std::lround(c.b * 255));
      p[3] = std::uint8_t(std::lround(c.a * 255));
    }
  }
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(kW, kH, std::move(px), "gradient"));
}

}  // namespace Gloamreel::menu_art
