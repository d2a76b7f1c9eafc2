/*
 * Cuts or paints the pictures the play scene draws with, writes the animator controllers that move
 * them, and keeps one finished set for the current asset root. Loading tries the notes sheet first
 * and falls back to flat shapes; the controllers are written afterwards, because their clips name
 * sheet frames in one case and only tint or fade in the other. Every sheet that loads is noted in
 * a list, and a request for the art checks that list against the engine's sheet cache before
 * handing out the same set again. The set and the list are shared statics without a lock, and they
 * are cleared together.
 */
#include "scenes/play_scene_art.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/io/asset_paths.h"
#include "engine/anim/sheet_cache.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace Gloamreel {
namespace {

// Lane order for every four-element array here. The words are also part of the frame prefixes
// looked up in the notes sheet, such as "Hold End Left", so they must match its spelling.
const char* kLane[4] = {"Left", "Down", "Up", "Right"};
const std::uint32_t kLaneRgba[4] = {0xC24BFFFF, 0x00D8FFFF, 0x12FA05FF, 0xF9393FFF};
constexpr const char* kNotesSheet = "sprites/notes.xml";
// The end of a hold reaches this far up from its tail at template scale (world units), so it
// meets the pieces above it at any usual tempo and speed.
constexpr float kHoldEndReach = 1.3f;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ColorTracks(engine::Color c) {
  // With components from 0 to 1 the text takes 169 characters, well inside the buffer. Each track
  // has a single key at time 0, so the colour holds for the whole clip.
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "[{\"property\":\"color.r\",\"keys\":[[0,%.3f]]},{\"property\":\"color.g\",\"keys\":[[0,%.3f]]},"
                "{\"property\":\"color.b\",\"keys\":[[0,%.3f]]},{\"property\":\"color.a\",\"keys\":[[0,%.3f]]}]",
                c.r, c.g, c.b, c.a);
  return buf;
}

std::string ReceptorJson(int lane, bool sheet, engine::Color laneColor) {
  const std::string base = std::string("Receptor ") + kLane[lane];
  std::string clips;
  if (sheet) {
    auto clip = [&](const char* state) {
      // White leaves the sheet's own colours unchanged. For lane 0 the prefixes come out as
      // "Receptor Left Normal", "Receptor Left Pressed" and "Receptor Left Hit".
      return "\"" + std::string(state) + "\":{\"sheet\":\"notes\",\"prefix\":\"" + base + " " + state +
             "\",\"fps\":24,\"pivot\":[0.5,0.5],\"tracks\":" + ColorTracks(engine::Color::White()) + "}";
    };
    clips = clip("Normal") + "," + clip("Pressed") + "," + clip("Hit");
  } else {
    // Without a sheet the state shows only as a tint on the white receptor square. Pressed is the
    // lane colour at 60 percent: lane 0's red of 194/255, about 0.76, becomes about 0.46.
    const engine::Color grey{0.55f, 0.55f, 0.6f, 1}, dim{laneColor.r * 0.6f, laneColor.g * 0.6f, laneColor.b * 0.6f, 1};
    clips = "\"Normal\":{\"length\":0.1,\"tracks\":" + ColorTracks(grey) + "},\"Pressed\":{\"length\":0.1,\"tracks\":" +
            ColorTracks(dim) + "},\"Hit\":{\"length\":0.1,\"tracks\":" + ColorTracks(laneColor) + "}";
  }
  // The states have no transitions or parameters between them, so a receptor changes state only
  // when code asks for one by name.
  return "{\"name\":\"receptor " + Lower(kLane[lane]) + "\"," +
         (sheet ? "\"sheets\":{\"notes\":\"" + std::string(kNotesSheet) + "\"}," : std::string()) + "\"clips\":{" +
         clips +
         "},\"states\":[{\"name\":\"Normal\",\"clip\":\"Normal\"},{\"name\":\"Pressed\",\"clip\":\"Pressed\"},"
         "{\"name\":\"Hit\",\"clip\":\"Hit\"}],\"defaultState\":\"Normal\"}";
}

// The splash plays whenever its "Hit" parameter flips, then hides.
std::string SplashJson(int lane, bool sheet) {
  const std::string hidden = "{\"length\":0.05,\"tracks\":[{\"property\":\"alpha\",\"keys\":[[0,0]]}]}";
  // The sheet clip sets alpha to 1 because the Hidden clip has left it at 0. The plain clip has no
  // frames to play, so it fades from 0.8 to 0 over a quarter of a second instead.
  std::string shown = sheet ? "{\"sheet\":\"notes\",\"prefix\":\"Splash " + std::string(kLane[lane]) +
                                  "\",\"fps\":24,\"pivot\":[0.5,0.5],\"tracks\":[{\"property\":\"alpha\",\"keys\":[[0,1]]}]}"
                            : "{\"length\":0.25,\"tracks\":[{\"property\":\"alpha\",\"keys\":[[0,0.8],[0.25,0]]}]}";
  // Hit is a bool that is flipped for each splash, so there is a shown and a hidden state for
  // either value. Setting it true goes from Off False to On True, which runs out into Off True;
  // setting it false there starts On False, which runs out into Off False. A flip while a splash
  // is still showing jumps straight to the other shown state, so quick hits each start a splash.
  return "{\"name\":\"splash " + Lower(kLane[lane]) + "\",\"parameters\":[{\"name\":\"Hit\",\"type\":\"bool\"}]," +
         (sheet ? "\"sheets\":{\"notes\":\"" + std::string(kNotesSheet) + "\"}," : std::string()) +
         "\"clips\":{\"Hidden\":" + hidden + ",\"Shown\":" + shown +
         "},\"states\":[{\"name\":\"Off False\",\"clip\":\"Hidden\"},{\"name\":\"On True\",\"clip\":\"Shown\"},"
         "{\"name\":\"Off True\",\"clip\":\"Hidden\"},{\"name\":\"On False\",\"clip\":\"Shown\"}],"
         "\"defaultState\":\"Off False\",\"transitions\":["
         "{\"from\":\"Off False\",\"to\":\"On True\",\"conditions\":[{\"param\":\"Hit\",\"op\":\"if\"}]},"
         "{\"from\":\"On True\",\"to\":\"On False\",\"conditions\":[{\"param\":\"Hit\",\"op\":\"ifnot\"}]},"
         "{\"from\":\"On True\",\"to\":\"Off True\",\"hasExitTime\":true,\"exitTime\":1},"
         "{\"from\":\"Off True\",\"to\":\"On False\",\"conditions\":[{\"param\":\"Hit\",\"op\":\"ifnot\"}]},"
         "{\"from\":\"On False\",\"to\":\"On True\",\"conditions\":[{\"param\":\"Hit\",\"op\":\"if\"}]},"
         "{\"from\":\"On False\",\"to\":\"Off False\",\"hasExitTime\":true,\"exitTime\":1}]}";
}

// No transition leads back from Out, so a single Change commits the animator to the fade.
const char* kFadeJson =
    "{\"name\":\"black fade\",\"parameters\":[{\"name\":\"Change\",\"type\":\"trigger\"}],"
    "\"clips\":{\"Clear\":{\"length\":0.1,\"tracks\":[{\"property\":\"alpha\",\"keys\":[[0,0]]}]},"
    "\"Out\":{\"length\":1.2,\"tracks\":[{\"property\":\"alpha\",\"keys\":[[0,0],[1.2,1]]}]}},"
    "\"states\":[{\"name\":\"Clear\",\"clip\":\"Clear\"},{\"name\":\"Out\",\"clip\":\"Out\"}],"
    "\"defaultState\":\"Clear\","
    "\"transitions\":[{\"from\":\"Clear\",\"to\":\"Out\",\"conditions\":[{\"param\":\"Change\",\"op\":\"if\"}]}]}";

// A frame's whole picture (top-down RGBA rows, frameWidth by frameHeight): the stored part put
// back where the sheet's trim took it from, clear around it.
struct FullFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
FullFrame Untrim(const engine::Texture& src, const engine::SpriteSheetFrame& f) {
  FullFrame out;
  // A frame size of zero means the frame was not trimmed, so the stored size is the whole picture.
  out.width = f.frameWidth > 0 ? f.frameWidth : f.width;
  out.height = f.frameHeight > 0 ? f.frameHeight : f.height;
  out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
  const std::vector<std::uint8_t>& px = src.pixels();
  for (int r = 0; r < f.height; ++r) {
    // The trim offsets are subtracted, so a negative one moves the stored part inwards: with
    // frameY at -10, stored row 0 lands on row 10. Rows and columns that fall outside the whole
    // frame are dropped.
    const int to = r - f.frameY;
    if (to < 0 || to >= out.height) continue;
    for (int c = 0; c < f.width; ++c) {
      const int x = c - f.frameX;
      if (x < 0 || x >= out.width) continue;
      std::memcpy(&out.rgba[(std::size_t(to) * out.width + x) * 4], &px[(std::size_t(f.y + r) * src.width() + f.x + c) * 4], 4);
    }
  }
  return out;
}

// Copies rows of a whole frame (top-down) into `out` starting at row `atRow`.
void CopyRows(const FullFrame& f, int fromRow, int rows, std::vector<std::uint8_t>& out, int outWidth, int atRow) {
  // Both pictures are aligned at the left edge: a wider source is cropped on the right, a narrower
  // one leaves the remaining columns as they were. The caller must keep the row ranges inside both
  // buffers.
  const int w = std::min(f.width, outWidth);
  for (int r = 0; r < rows; ++r)
    std::memcpy(&out[(std::size_t(atRow + r) * outWidth) * 4], &f.rgba[std::size_t(fromRow + r) * f.width * 4],
                std::size_t(w) * 4);
}

// A hold end as tall as kHoldEndReach at the template's scale: the piece's bar repeated above the
// end frame, whose tail stays at the bottom. Made from the whole frames, whatever their trim.
std::shared_ptr<engine::Sprite> TallHoldEnd(const engine::Texture& tex, const engine::SpriteSheetFrame& barFrame,
                                            const engine::SpriteSheetFrame& endFrame, float templateScaleY) {
  const FullFrame bar = Untrim(tex, barFrame), end = Untrim(tex, endFrame);
  const int endRows = end.height;
  // Sprites here have 100 pixels per world unit, and the template's scale stretches them later, so
  // it is divided out first. At a scale of 2 this gives 65 rows: 0.65 units, drawn 1.3 units tall.
  int total = int(kHoldEndReach / templateScaleY * 100.f);
  // An end frame already taller than the reach is kept whole, and the loop below then adds no bar.
  if (total < endRows) total = endRows;
  const int width = end.width;
  std::vector<std::uint8_t> px(std::size_t(width) * total * 4, 0);
  int row = 0;
  // Fills from the top down to where the end frame begins, cutting the last copy short. A gap of
  // 90 rows and a bar of 44 gives copies of 44, 44 and 2 rows.
  while (row < total - endRows) {
    const int n = std::min(bar.height, total - endRows - row);
    CopyRows(bar, 0, n, px, width, row);
    row += n;
  }
  // The end frame's own top rows are bar too; the last rows carry the tail.
  CopyRows(end, 0, endRows, px, width, total - endRows);
  auto t = std::make_shared<engine::Texture>(width, total, std::move(px), "hold end");
  // The pivot is at the bottom middle, like the hold piece's, so scaling stretches the picture up
  // from its tail.
  return engine::Sprite::Create(t, engine::Rect{0, 0, float(width), float(total)}, {0.5f, 0.f}, 100.f);
}

std::shared_ptr<engine::Sprite> Solid(int w, int h, std::uint32_t rgba, engine::Vector2 pivot, const char* name) {
  auto t = engine::Texture::Solid(w, h, rgba, name);
  return engine::Sprite::Create(t, engine::Rect{0, 0, float(w), float(h)}, pivot, 100.f, name);
}

// The sheets the art was cut from, every song's: the engine's SheetCache keeps them between
// songs, and the art is cut again once the cache has let one of them go.
std::vector<std::string>& ArtSheets() {
  static std::vector<std::string> paths;
  return paths;
}

std::shared_ptr<engine::SpriteSheet> KeptSheet(const std::string& path) {
  auto sheet = engine::SpriteSheet::Load(path);
  // A sheet that did not load stays out of the list, since SheetsKept expects the cache to hold
  // every path in it.
  if (!sheet) return nullptr;
  engine::SheetCache::Keep(sheet);
  ArtSheets().push_back(path);
  return sheet;
}

bool FromSheet(PlaySceneArt& art, const std::string& path) {
  auto sheet = KeptSheet(path);
  if (!sheet) return false;
  for (int lane = 0; lane < 4; ++lane) {
    const std::string L = kLane[lane];
    auto first = [&](const std::string& prefix) -> const engine::SpriteSheetFrame* {
      auto frames = sheet->FramesWithPrefix(prefix);
      return frames.empty() ? nullptr : frames.front();
    };
    const auto* note = first("Note " + L);
    const auto* hold = first("Hold " + L);
    const auto* end = first("Hold End " + L);
    const auto* receptor = first("Receptor " + L + " Normal");
    // One missing frame rejects the whole sheet. Lanes already cut do no harm, because Fallback
    // overwrites these four pictures for every lane.
    if (!note || !hold || !end || !receptor) {
      engine::Log::Error("The notes sheet \"" + path + "\" lacks the " + L + " lane's frames");
      return false;
    }
    art.note[lane] = sheet->GetSprite(*note, {0.5f, 0.5f});
    art.hold[lane] = sheet->GetSprite(*hold, {0.5f, 0.f});
    art.receptor[lane] = sheet->GetSprite(*receptor, {0.5f, 0.5f});
    // The same formula gives the play scene's hold template its height, so the two must change
    // together.
    const float scaleY = kHoldPieceHeight / art.hold[lane]->frameSize().y;
    art.holdEnd[lane] = TallHoldEnd(*sheet->texture(), *hold, *end, scaleY);
  }
  return true;
}

void Fallback(PlaySceneArt& art) {
  for (int lane = 0; lane < 4; ++lane) {
    art.note[lane] = Solid(150, 150, kLaneRgba[lane], {0.5f, 0.5f}, "note");
    art.hold[lane] = Solid(40, 64, (kLaneRgba[lane] & 0xFFFFFF00u) | 0xC0u, {0.5f, 0.f}, "hold");
    // 0.64 is the plain hold's 64 rows in world units, which makes this the height TallHoldEnd
    // would work out. Changing the 64 above means changing it here too.
    art.holdEnd[lane] = Solid(40, int(kHoldEndReach / (kHoldPieceHeight / 0.64f) * 100.f),
                              (kLaneRgba[lane] & 0xFFFFFF00u) | 0xC0u, {0.5f, 0.f}, "hold end");
    // White, so that the tints in the receptor's plain clips show as their own colours.
    art.receptor[lane] = Solid(150, 150, 0xFFFFFFFF, {0.5f, 0.5f}, "receptor");
  }
}

// A sheet of the content build, or null (quietly: the HUD then draws plain colours).
std::shared_ptr<engine::SpriteSheet> OptionalSheet(const char* relative) {
  const std::string path = engine::AssetPaths::Resolve(relative);
  return engine::Files::IsFile(path) ? KeptSheet(path) : nullptr;
}

// The first frame of an animation, centred.
std::shared_ptr<engine::Sprite> First(const engine::SpriteSheet& sheet, const std::string& prefix) {
  auto frames = sheet.FramesWithPrefix(prefix);
  return frames.empty() ? nullptr : sheet.GetSprite(*frames.front(), {0.5f, 0.5f});
}

PlaySceneArt Load() {
  PlaySceneArt art;
  for (int i = 0; i < 4; ++i) art.laneColor[i] = engine::Color::FromRGBA8(kLaneRgba[i]);
  const std::string sheetPath = engine::AssetPaths::Resolve(kNotesSheet);
  art.fromSheet = engine::Files::IsFile(sheetPath) && FromSheet(art, sheetPath);
  if (!art.fromSheet) {
    engine::Log::Info("The notes sheet \"" + sheetPath + "\" is not there: the play scene draws plain shapes");
    Fallback(art);
  }
  for (int lane = 0; lane < 4; ++lane) {
    art.receptorController[lane] = PlaySceneController(ReceptorJson(lane, art.fromSheet, art.laneColor[lane]), "receptor");
    art.splashController[lane] = PlaySceneController(SplashJson(lane, art.fromSheet), "splash");
  }
  art.fadeController = PlaySceneController(kFadeJson, "black fade");
  art.iconPlayer = Solid(120, 120, 0x31A8E0FF, {0.5f, 0.5f}, "player icon");
  art.iconPlayerLosing = Solid(120, 120, 0x1C5F80FF, {0.5f, 0.5f}, "player icon losing");
  art.iconOpponent = Solid(120, 120, 0xB04AD8FF, {0.5f, 0.5f}, "opponent icon");
  art.iconOpponentLosing = Solid(120, 120, 0x60287AFF, {0.5f, 0.5f}, "opponent icon losing");
  if (auto icons = OptionalSheet("sprites/icons.xml")) {
    auto pick = [&](const char* frame, std::shared_ptr<engine::Sprite>& into) {
      // Replaces the flat square only when the frame exists, so an icon sheet with some frames
      // missing still leaves every icon with a picture.
      if (auto s = First(*icons, frame)) into = s;
    };
    pick("Icon bf", art.iconPlayer);
    pick("Icon bf Losing", art.iconPlayerLosing);
    pick("Icon dad", art.iconOpponent);
    pick("Icon dad Losing", art.iconOpponentLosing);
  }
  if (auto hud = OptionalSheet("sprites/hud.xml")) {
    // A frame that is not found stays null, and the play scene builds around that: without
    // healthBack it makes no frame object, without botPlay it writes the marker as text.
    art.healthBack = First(*hud, "Health Bar Back");
    art.healthPlayer = First(*hud, "Health Bar Player");
    art.healthOpponent = First(*hud, "Health Bar Opponent");
    art.timeBack = First(*hud, "Time Bar Back");
    art.timeFill = First(*hud, "Time Bar Fill");
    art.botPlay = First(*hud, "Bot Play");
  }
  return art;
}

struct Cache {
  // The asset root the art was loaded under; the same relative paths lead to other files once the
  // root changes.
  std::string root;
  std::unique_ptr<PlaySceneArt> art;
};
Cache& C() {
  static Cache c;
  return c;
}

}  // namespace

std::shared_ptr<engine::RuntimeAnimatorController> PlaySceneController(const std::string& json, const std::string& name) {
  try {
    // A failure to parse becomes a log line and a null controller, so callers have to accept null.
    return engine::AnimatorController::FromJson(json, name);
  } catch (const std::exception& e) {
    engine::Log::Error("Play scene controller \"" + name + "\": " + e.what());
    return nullptr;
  }
}

// Whether the cache still keeps every sheet the art came from (and keeps them as used now).
bool SheetsKept() {
  for (const std::string& path : ArtSheets()) {
    // Asked before the Load below, which would otherwise bring a dropped sheet back and hide that
    // it had gone. An empty list passes, so art made of plain shapes is also reused.
    if (!engine::SheetCache::Holds(path)) return false;
    engine::SheetCache::Keep(engine::SpriteSheet::Load(path));  // the kept one: no decode
  }
  return true;
}

const PlaySceneArt& PlaySceneArt::Get() {
  Cache& c = C();
  // The order matters: the sheets are checked, and marked as used, only when there is art and it
  // belongs to the current root. The returned reference lasts until the next rebuild or
  // ResetCache.
  if (!c.art || c.root != engine::AssetPaths::root() || !SheetsKept()) {
    c.art.reset();  // its pictures go before new ones are cut
    // Load fills the list again through KeptSheet, so paths from the previous set must be gone
    // first.
    ArtSheets().clear();
    c.art = std::make_unique<PlaySceneArt>(Load());
    // Set only after Load has returned; if Load throws, the art is still null and the next call
    // tries again.
    c.root = engine::AssetPaths::root();
  }
  return *c.art;
}

void PlaySceneArt::ResetCache() {
  // Drops the set but leaves the engine's sheet cache alone. Sprites that scene objects still
  // share live on, and the next Get cuts new ones.
  C() = Cache{};
  ArtSheets().clear();
}

}  // namespace Gloamreel
