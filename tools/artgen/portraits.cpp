/*
 * Turns portrait recipes in JSON into indexed PNG cards, redrawing only those whose inputs
 * changed. WriteSongPortraits reads each recipe, resolves character and face, and compares a hash
 * of those inputs with the stamp of an earlier run. When they differ, DrawPortraitCard paints a
 * canvas, Png reduces it to a palette, and the image is written before its stamp. PNGs the recipe
 * did not name are then deleted from its folder. A bad recipe stops the run with an exception,
 * leaving portraits already written in place.
 */
#include "portraits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "png_write.h"
#include "quantize.h"
#include "rig.h"
#include "scenery.h"

namespace artgen {
namespace fs = std::filesystem;

namespace {

// One FNV-1a pass, xor then multiply. The caller passes the starting value, so an earlier hash can
// be carried on into this one. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t Fnv(const std::string& s, std::uint64_t h) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Looks a recipe word up in its table, matching case exactly; an unknown word throws with the
// recipe's file name instead of falling back to a default.
template <class E>
E Named(const std::string& file, const std::string& what, const std::string& name,
        const std::map<std::string, E>& names) {
  auto it = names.find(name);
  if (it == names.end()) throw std::runtime_error(file + ": unknown " + what + " \"" + name + "\"");
  return it->second;
}

Face FaceOf(const std::string& file, const CharacterDef& def, const nlohmann::json& p) {
  static const std::map<std::string, Eyes> eyes = {{"Open", Eyes::Open},     {"Happy", Eyes::Happy}, {"Closed", Eyes::Closed},
                                                   {"Squint", Eyes::Squint}, {"Wide", Eyes::Wide},   {"Focused", Eyes::Focused},
                                                   {"Sad", Eyes::Sad}};
  static const std::map<std::string, Mouth> mouths = {
      {"Smile", Mouth::Smile}, {"Grin", Mouth::Grin},       {"Open", Mouth::Open},   {"Wide", Mouth::Wide},
      {"Oh", Mouth::Oh},       {"Grimace", Mouth::Grimace}, {"Frown", Mouth::Frown}, {"Flat", Mouth::Flat},
      {"Smirk", Mouth::Smirk}, {"Wail", Mouth::Wail}};
  static const std::map<std::string, Brows> brows = {
      {"Neutral", Brows::Neutral}, {"Raised", Brows::Raised}, {"Angry", Brows::Angry}, {"Worried", Brows::Worried}};
  // Keys the recipe leaves out keep the built-in portrait's expression, except sweat, which is
  // reset to false. Eyes named in the recipe are set afterwards, so "Focused" is kept when asked
  // for.
  Face f = PortraitFace(def);
  if (p.contains("eyes")) f.eyes = Named(file, "eyes", p["eyes"].get<std::string>(), eyes);
  if (p.contains("mouth")) f.mouth = Named(file, "mouth", p["mouth"].get<std::string>(), mouths);
  if (p.contains("brows")) f.brows = Named(file, "brows", p["brows"].get<std::string>(), brows);
  f.sweat = p.value("sweat", false);
  return f;
}

// A file that cannot be opened reads as an empty string; the stamp check relies on this for
// portraits that have no stamp yet.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Straight RGBA from the canvas, reduced to a palette as the sheets are.
std::vector<std::uint8_t> Png(const Canvas& c) {
  const int w = c.width(), h = c.height();
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 0);
  const std::uint8_t* data = c.data();
  for (int y = 0; y < h; ++y) {
    // Rows are found through the stride, which may be wider than w pixels. Each pixel is a native
    // 32-bit word with alpha in the top byte and colours premultiplied by it.
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * c.stride());
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = src[x];
      const unsigned a = p >> 24;
      // Clear pixels stay at the zeros the buffer was filled with, which also keeps a zero alpha
      // out of the divisions below.
      if (a == 0) continue;
      unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (a < 255) {
        // Undoes the premultiplication, with a / 2 added for rounding: r 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128. The min caps a channel that exceeds its alpha.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      std::uint8_t* o = &rgba[(std::size_t(y) * w + x) * 4];
      o[0] = std::uint8_t(r);
      o[1] = std::uint8_t(g);
      o[2] = std::uint8_t(b);
      o[3] = std::uint8_t(a);
    }
  }
  return EncodeIndexedPng(Quantize(rgba.data(), std::size_t(w) * h), w, h);
}

}  // namespace

Face PortraitFace(const CharacterDef& def) {
  Face f = def.acting.idleFace;
  f.mouth = Mouth::Grin;
  if (f.eyes == Eyes::Focused) f.eyes = Eyes::Open;
  return f;
}

void DrawPortraitCard(Canvas& c, const CharacterDef& original, const Face& face) {
  CharacterDef def = original;
  def.look.behind = nullptr;  // no speaker or cape behind a portrait
  Cr cr = c.cr();
  PathRoundRect(cr, 14, 20, 352, 352, 44);
  Fill(cr, kInk);
  PathRoundRect(cr, 14, 12, 352, 352, 44);
  // The outline is needed twice more, as the clip and as the final stroke, so it is copied here
  // and must be destroyed at the end.
  cairo_path_t* card = cairo_copy_path(cr);
  Bands(cr, 14, 12, 352, 352, def.look.accent.Lighter(0.35), def.look.accent.Darker(0.1), 5);
  cairo_save(cr);
  cairo_append_path(cr, card);
  cairo_clip(cr);
  cairo_arc(cr, 190, 200, 150, 0, 2 * kPi);
  Fill(cr, kWhite.Alpha(0.25));
  Pose pose;
  pose.face = face;
  pose.handB = def.acting.restHandB;
  pose.handF = {22, 30};
  Joints j = Solve(def.look, pose);
  // Scales by head size so that every head radius comes out at 82.5 pixels: a headR of 60 gives
  // 150 / 60 * 0.55 = 1.375.
  const double s = 150.0 / def.look.build.headR * 0.55;
  cairo_translate(cr, 190, 170);
  cairo_scale(cr, s, s);
  // Cairo applies the latest transform first, so the head joint moves to the origin, is scaled,
  // and lands at (190, 170). Its x is multiplied by facing because Solve is not told which way the
  // character looks.
  cairo_translate(cr, -j.head.x * def.facing, -j.head.y);
  DrawCharacter(cr, def.look, pose, def.facing);
  cairo_restore(cr);
  // Added again only after the restore, when clip and scale are gone, so the border is drawn at
  // full width over the character's edges.
  cairo_append_path(cr, card);
  Stroke(cr, kInk, 10);
  cairo_path_destroy(card);
}

void WriteSongPortraits(const std::string& dialogueDir, const std::string& songsOut, const std::string& stampDir,
                        std::uint64_t selfHash, bool force) {
  std::vector<fs::path> recipes;
  for (const auto& e : fs::directory_iterator(dialogueDir))
    if (e.is_regular_file() && e.path().extension() == ".json") recipes.push_back(e.path());
  // Directory order is unspecified; sorting makes the run order, and which faulty recipe is
  // reported first, repeatable.
  std::sort(recipes.begin(), recipes.end());
  fs::create_directories(stampDir);
  for (const fs::path& recipe : recipes) {
    const std::string file = recipe.string();
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(ReadFile(recipe));
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(file + ": not JSON: " + e.what());
    }
    if (!doc.contains("portraits")) continue;
    const std::string folder = recipe.stem().string();
    std::vector<std::string> made;
    for (const nlohmann::json& p : doc["portraits"]) {
      if (!p.is_object() || !p.contains("name") || !p.contains("character"))
        throw std::runtime_error(file + ": a portrait needs a \"name\" and a \"character\"");
      // Unknown keys are refused, so a misspelt "mouth" cannot quietly give the default face.
      for (auto it = p.begin(); it != p.end(); ++it)
        if (it.key() != "name" && it.key() != "character" && it.key() != "eyes" && it.key() != "mouth" &&
            it.key() != "brows" && it.key() != "sweat")
          throw std::runtime_error(file + ": portrait key \"" + it.key() + "\" is not one of name, character, eyes, mouth, brows, sweat");
      const std::string name = p["name"], id = p["character"];
      // The name becomes part of two paths, so separators and a leading dot, which covers "..",
      // are refused.
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        throw std::runtime_error(file + ": the portrait name \"" + name + "\" is not a plain file name");
      CharacterDef def;
      try {
        def = GetCharacter(id);
      } catch (const std::exception&) {
        throw std::runtime_error(file + ": portrait \"" + name + "\" wears \"" + id + "\", who is not in the cast");
      }
      const Face face = FaceOf(file, def, p);
      const fs::path out = fs::path(songsOut) / folder / "portraits" / (name + ".png");
      // Recorded before the unchanged check, or the clean-up below would delete portraits that
      // were skipped.
      made.push_back(out.filename().string());
      const fs::path stamp = fs::path(stampDir) / ("portrait-" + folder + "-" + name + ".hash");
      char hash[20];
      // Covers the recipe entry, the character's dumped data and selfHash, so a change in any of
      // them redraws the card. Sixteen hex digits and the terminator fit in the 20 bytes.
      std::snprintf(hash, sizeof hash, "%016llx",
                    (unsigned long long)Fnv(p.dump() + "=" + Art().Dump(id), selfHash));
      if (!force && fs::exists(out) && ReadFile(stamp) == hash) continue;
      Canvas c(kPortraitSize, kPortraitSize);
      DrawPortraitCard(c, def, face);
      const std::vector<std::uint8_t> png = Png(c);
      fs::create_directories(out.parent_path());
      // The stamp follows the image, so a run that breaks off between the two redraws this
      // portrait next time.
      WriteFileAtomic(out.string(), png.data(), png.size());
      WriteFileAtomic(stamp.string(), hash, std::string(hash).size());
      std::printf("artgen: portrait %-34s %6.1f KB\n", (folder + "/" + name).c_str(), png.size() / 1024.0);
      std::fflush(stdout);
    }
    // A portrait the recipe no longer has goes too (the folder is ours, made by this tool).
    const fs::path dir = fs::path(songsOut) / folder / "portraits";
    // With an error code, a folder that does not exist yet counts as "not a directory" instead of
    // throwing.
    std::error_code ec;
    if (fs::is_directory(dir, ec))
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png" && std::find(made.begin(), made.end(), e.path().filename().string()) == made.end()) {
          std::printf("artgen: removing %s (its recipe is gone)\n", e.path().c_str());
          fs::remove(e.path());
        }
  }
}

}  // namespace artgen
