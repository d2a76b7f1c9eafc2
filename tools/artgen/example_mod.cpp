/*
 * Paints the pictures of one mod in code and saves them in that mod's folder tree. DrawExampleMod
 * fetches the mod's palette once and hands it to the painters; the character painter instead gets
 * its colours through DefMoth. Single pictures are built back to front on a Canvas and go through
 * WritePng, which also makes the folder. Animated art is gathered frame by frame in a Sheet, which
 * is written once its folder has been made. Lantern is the shared motif of the icon, the week
 * picture, the backdrop, the stall and the string.
 */
#include "example_mod.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "characters.h"
#include "fit.h"
#include "png_write.h"
#include "poses.h"
#include "recipes.h"
#include "scenery.h"
#include "sheet.h"
#include "stage_paint.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

// The moth: a lantern seller with feathery antennae, dusty wings and a fur collar. Faces right,
// as opponents do.
CharacterDef DefMoth() {
  Palette pal = Art().Get("moth");
  Look k = BaseLook(pal);
  const Color wing = pal["wing"], spot = pal["wingSpot"], fur = pal["fur"];
  k.coat = true;
  // A reference into k, so the sizes set here travel with the returned Look. The hair painters
  // read headR and headRy from the Look they are given and follow a change made here.
  Build& b = k.build;
  b.legLen = 128;
  b.torsoLen = 112;
  b.shoulderW = 46;
  b.waistW = 38;
  b.headR = 58;
  b.headRy = 56;
  // Captures the colours by value because the painter is kept in the Look and runs after this
  // function's locals are gone.
  k.behind = [wing, spot](Cr cr, const Look& l, const Joints& j, const Pose& p) {
    // Two pairs of wings spread behind the shoulders, the lower pair smaller.
    for (int s = -1; s <= 1; s += 2) {
      for (int pair = 0; pair < 2; ++pair) {
        const double span = pair == 0 ? 150 : 100, drop = pair == 0 ? -70 : 50;
        cairo_save(cr);
        cairo_translate(cr, j.neck.x, j.neck.y + 40);
        // Mirrors the side for s = -1. The rotation is set after the scale, so it is mirrored too
        // and both sides rise and dip together; swapped, they would turn the same way on screen.
        cairo_scale(cr, s, 1);
        cairo_rotate(cr, 0.06 * p.hairSwing);
        PathSmooth(cr, {{6, -10}, {span * 0.55, drop - 40}, {span, drop - 10}, {span * 0.9, drop + 45}, {span * 0.4, drop + 60},
                        {4, 20}},
                   true, 0.9);
        Ink(cr, wing, l.line);
        PathEllipse(cr, span * 0.6, drop + 10, 22, 16);
        Ink(cr, spot, l.line * 0.6);
        cairo_arc(cr, span * 0.6, drop + 10, 7, 0, 2 * kPi);
        Fill(cr, l.accent);
        cairo_restore(cr);
      }
    }
  };
  k.collar = [fur](Cr cr, const Look& l, const Joints& j, const Pose&) {
    std::vector<P> pts;
    for (int i = 0; i < 16; ++i) {
      // The sine is negative for most of this sweep, so the subtraction below hangs the ruff under
      // the neck. The radius alternates between 50 and 40 for a jagged edge: i = 0 lands about
      // (-49, 6.5) from the neck and i = 7 about (-5, 28).
      const double a = kPi * (0.95 + i / 15.0 * 1.1);
      const double r = i % 2 ? 40 : 50;
      pts.push_back(j.neck + P{std::cos(a) * r, 10 - std::sin(a) * r * 0.45});
    }
    PathRoundPolygon(cr, pts, 5);
    Ink(cr, fur, l.line * 0.8);
  };
  k.hairBack = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    // Soft short hair round the back of the head.
    PathSmooth(cr, {{R * 0.8, -Ry * 0.8}, {-R * 0.3, -Ry * 1.12}, {-R * 1.1, -Ry * 0.4}, {-R * 0.9, Ry * 0.45},
                    {-R * 0.3, Ry * 0.1}, {R * 0.5, -Ry * 0.5}},
               true, 0.9);
    Ink(cr, l.hair, l.line);
    // Feathery antennae.
    for (int s = 0; s < 2; ++s) {
      const double base = s == 0 ? R * 0.15 : -R * 0.35;
      const double sway = p.hairSwing * 10;
      const P tip{base + (s == 0 ? 55 : -10) + sway, -Ry * 2.0};
      cairo_move_to(cr, base, -Ry * 0.9);
      cairo_curve_to(cr, base + 10, -Ry * 1.4, tip.x - 20, tip.y + 30, tip.x, tip.y);
      Stroke(cr, kInk, 5);
      for (int f = 1; f <= 5; ++f) {
        const P at = Lerp({base, -Ry * 0.95}, tip, 0.45 + f * 0.1);
        cairo_move_to(cr, at.x - 14, at.y + 4);
        cairo_line_to(cr, at.x, at.y - 8);
        cairo_line_to(cr, at.x + 14, at.y + 4);
      }
      Stroke(cr, l.hair.Lighter(0.3), 4);
    }
  };
  k.hairFront = [](Cr cr, const Look& l, const Joints&, const Pose& p) {
    const double R = l.build.headR, Ry = l.build.headRy;
    const double s = p.hairSwing * 3;
    PathSmooth(cr, {{-R * 0.4, -Ry * 0.75}, {R * 0.2, -Ry * 1.05 - s}, {R * 1.0, -Ry * 0.85 - s}, {R * 0.85, -Ry * 0.45},
                    {R * 0.3, -Ry * 0.62}},
               true, 0.9);
    Ink(cr, l.hair, l.line);
  };
  k.itemB = [](Cr cr, const Look& l, const Joints& j, const Pose&) {
    // A paper lantern hangs from the back hand.
    const P h = j.wristB;
    cairo_move_to(cr, h.x, h.y);
    cairo_line_to(cr, h.x, h.y + 34);
    Stroke(cr, kInk, 3);
    // The body spans 62 - 28 = 34, where the string ends, to 90. The caps cover 31 to 37 and 87 to
    // 93, so each straddles one end.
    PathEllipse(cr, h.x, h.y + 62, 24, 28);
    Ink(cr, l.accent, 4);
    cairo_rectangle(cr, h.x - 12, h.y + 31, 24, 6);
    cairo_rectangle(cr, h.x - 12, h.y + 87, 24, 6);
    Fill(cr, kInk);
  };
  Acting a;
  a.idleFace.eyes = Eyes::Happy;
  a.idleFace.mouth = Mouth::Smile;
  a.singFace.brows = Brows::Raised;
  a.freeGrip = Hand::Hold;
  a.restHandB = {-14, 96};
  return {"moth", "Moth", k, a, {500, 540, 14}, 1};
}

// Writes a canvas as a PNG of full colour (un-premultiplied).
void WritePng(const Canvas& c, const std::string& path) {
  const int w = c.width(), h = c.height();
  // Starts as zeros, so pixels skipped below for a == 0 stay transparent; the skip also keeps un
  // from dividing by zero.
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
  const std::uint8_t* src = c.data();
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y) * c.stride());
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      std::uint8_t* o = &rgba[(std::size_t(y) * w + x) * 4];
      if (a == 0) continue;
      // Adding a / 2 rounds to nearest: v = 64 at a = 128 gives (16320 + 64) / 128 = 128.
      auto un = [a](unsigned v) { return std::uint8_t(std::min(255u, (v * 255 + a / 2) / a)); };
      o[0] = un((p >> 16) & 0xff);
      o[1] = un((p >> 8) & 0xff);
      o[2] = un(p & 0xff);
      o[3] = std::uint8_t(a);
    }
  }
  fs::create_directories(fs::path(path).parent_path());
  const std::vector<std::uint8_t> png = EncodePng(rgba.data(), w, h);
  WriteFileAtomic(path, png.data(), png.size());
}

// A paper lantern centred on c: body, caps and a glow.
void Lantern(Cr cr, P c, double r, const Color& paper, const Color& cap, double glow) {
  if (glow > 0) Glow(cr, c, r * 3.2, paper.Lighter(0.35), 0.35 * glow);
  PathEllipse(cr, c.x, c.y, r, r * 1.18);
  Ink(cr, paper, r * 0.14);
  for (int k = -1; k <= 1; ++k) {
    cairo_move_to(cr, c.x + k * r * 0.5, c.y - r * 1.05);
    // For k = 0 the offsets vanish and the rib is straight; the outer two start 0.5 r from the
    // middle and bulge to 0.725 r.
    cairo_curve_to(cr, c.x + k * r * 0.8, c.y - r * 0.3, c.x + k * r * 0.8, c.y + r * 0.3, c.x + k * r * 0.5, c.y + r * 1.05);
  }
  Stroke(cr, paper.Darker(0.25), r * 0.06);
  cairo_rectangle(cr, c.x - r * 0.45, c.y - r * 1.3, r * 0.9, r * 0.22);
  cairo_rectangle(cr, c.x - r * 0.45, c.y + r * 1.08, r * 0.9, r * 0.22);
  Fill(cr, cap);
}

void DrawCharacter(const std::string& folder) {
  const CharacterDef def = DefMoth();
  Sheet sheet("character");
  AddSingerAnimations(sheet, def.prefix, def.look, def.acting, def.facing, def.layout, /*misses=*/false);
  fs::create_directories(folder);
  sheet.Write(folder);
  for (int losing = 0; losing < 2; ++losing) {
    Canvas c(150, 150);
    const Pose pose = IconPose(def, losing);
    DrawFitted(c.cr(), {6, 6, 138, 138}, 260, [&](Cr cr) { DrawHeadOnly(cr, def.look, pose, def.facing); });
    WritePng(c, folder + (losing ? "/icon-ded.png" : "/icon.png"));
  }
}

void DrawModIcon(const std::string& path, const Palette& pal) {
  Canvas c(256, 256);
  Cr cr = c.cr();
  PathRoundRect(cr, 8, 8, 240, 240, 40);
  FillVertical(cr, pal["skyTop"], pal["skyBottom"], 8, 248);
  Stars(cr, 256, 150, 14, 9, pal["star"]);
  cairo_arc(cr, 186, 70, 30, 0, 2 * kPi);
  Fill(cr, pal["moon"]);
  Lantern(cr, {110, 140}, 46, pal["paper"], pal["cap"], 1);
  cairo_move_to(cr, 110, 8);
  // Ends inside the top cap, which spans about 80 to 90 here: 140 - 1.3 * 46 to 140 - 1.08 * 46.
  cairo_line_to(cr, 110, 86);
  Stroke(cr, kInk, 5);
  PathRoundRect(cr, 8, 8, 240, 240, 40);
  Stroke(cr, kInk, 10);
  WritePng(c, path);
}

void DrawWeek(const std::string& path, const Palette& pal) {
  Canvas c(544, 120);
  Cr cr = c.cr();
  for (int k = 0; k < 2; ++k) Lantern(cr, {k ? 514.0 : 30.0, 60}, 22, pal["paper"], pal["cap"], 0);
  Lettering l;
  l.size = 54;
  l.top = pal["paper"].Lighter(0.4);
  l.bottom = pal["paper"];
  l.outline = 10;
  l.shadow = 5;
  DrawLettering(cr, l, "LANTERN ROW", 272, 62);
  WritePng(c, path);
}

// The market at night: sky, rooftops of stalls, strings of far lanterns and the cobbled square
// the cast stands on. 2400 by 1300 pixels (24 by 13 units), so the camera never sees its edge.
void DrawBackdrop(const std::string& path, const Palette& pal) {
  const int w = 2400, h = 1300;
  Canvas c(w, h);
  Cr cr = c.cr();
  Bands(cr, 0, 0, w, 900, pal["skyTop"], pal["skyBottom"], 8);
  Stars(cr, w, 600, 90, 77, pal["star"]);
  Glow(cr, {1780, 210}, 260, pal["moon"], 0.25);
  cairo_arc(cr, 1780, 210, 90, 0, 2 * kPi);
  Fill(cr, pal["moon"]);
  Skyline(cr, -20, w + 20, 860, 180, 420, 31, pal["roofFar"], pal["paper"].Alpha(0.6));
  // The stalls: striped awnings over lit counters.
  for (int k = 0; k < 7; ++k) {
    const double x = 40 + k * 340, top = 560 + (k % 3) * 24;
    // Top and height shift by opposite amounts, so every counter ends at y = 930: for k = 2 it
    // starts at 678 and is 252 high. The square, painted later from 900 down, hides the last 30
    // pixels.
    cairo_rectangle(cr, x + 20, top + 70, 260, 300 - (k % 3) * 24);
    Ink(cr, pal["stall"], 6);
    Glow(cr, {x + 150, top + 200}, 160, pal["paper"], 0.3);
    for (int s = 0; s < 6; ++s) {
      PathPolygon(cr, {{x + s * 50.0, top}, {x + s * 50.0 + 50, top}, {x + s * 50.0 + 60, top + 80}, {x + s * 50.0 + 10, top + 80}});
      Ink(cr, s % 2 ? pal["awningA"] : pal["awningB"], 5);
    }
  }
  // Far strings of lanterns.
  for (int row = 0; row < 2; ++row) {
    const double y0 = 380 + row * 90;
    cairo_move_to(cr, 0, y0);
    cairo_curve_to(cr, w * 0.3, y0 + 80, w * 0.7, y0 + 80, w, y0);
    Stroke(cr, kInk, 3);
    for (int k = 0; k < 16; ++k) {
      const double t = (k + 0.5) / 16, x = w * t;
      // The string's inner control points lie 80 lower, so its height at t is y0 + 3 * 80 * t * (1
      // - t), a sag of 60 in the middle. Using w * t for x is close, as those points sit at 0.3
      // and 0.7 of the width. The 22 leaves about 6 pixels between string and cap.
      const double y = y0 + 4 * 80 * 0.75 * t * (1 - t) + 22;
      Lantern(cr, {x, y}, 12, k % 3 ? pal["paper"] : pal["paperRed"], pal["cap"], 0.5);
    }
  }
  // The square.
  cairo_rectangle(cr, 0, 900, w, h - 900);
  FillVertical(cr, pal["groundTop"], pal["groundBottom"], 900, h);
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 30; ++k) {
      // Odd rows shift by half the 84 pitch to stagger the joints. The columns run past the right
      // edge, and the last row ends at 1250 + 50, the picture's bottom.
      const double x = k * 84 + (r % 2) * 42, y = 930 + r * 64;
      PathRoundRect(cr, x + 4, y, 74, 50, 14);
      Ink(cr, pal["cobble"], 3);
    }
  WritePng(c, path);
}

// A stall counter stacked with lanterns, seen close (800 by 420).
void DrawStall(const std::string& path, const Palette& pal) {
  Canvas c(800, 420);
  Cr cr = c.cr();
  PathRoundRect(cr, 20, 180, 760, 230, 16);
  Ink(cr, pal["stall"].Lighter(0.12), 7);
  for (int k = 0; k < 6; ++k) {
    cairo_rectangle(cr, 50 + k * 122, 220, 96, 150);
    Ink(cr, pal["stall"].Darker(0.2), 4);
  }
  // Drawn after the counter because the lower lanterns overlap it: they end at 138 + 1.3 * 34,
  // about 182, and the counter starts at 180.
  for (int k = 0; k < 7; ++k) Lantern(cr, {90.0 + k * 105, 120.0 + (k % 2) * 18}, 34, k % 2 ? pal["paperRed"] : pal["paper"], pal["cap"], 0.6);
  WritePng(c, path);
}

// The string of lanterns the stage bops: "swing" (its default animation: a swing that settles,
// eight frames) and "flare" (the lanterns flaring up, four frames), each frame 1800 by 320 with
// the string's middle at the bottom edge's middle.
void DrawLanterns(const std::string& folder, const Palette& pal) {
  Sheet sheet("lanterns");
  const int w = 1800, h = 320;
  // Draws one frame on its own canvas and adds it to the sheet, so sheet.Animation has to come
  // before the frames meant for it.
  auto frame = [&](double swing, double glow) {
    Canvas c(w, h);
    Cr cr = c.cr();
    cairo_move_to(cr, 0, 20);
    cairo_curve_to(cr, w * 0.3, 90, w * 0.7, 90, w, 20);
    Stroke(cr, kInk, 5);
    for (int k = 0; k < 9; ++k) {
      const double t = (k + 0.5) / 9, x = w * t;
      const double y = 20 + 4 * 70 * 0.75 * t * (1 - t);
      const double angle = swing * (k % 2 ? 1 : -1) * 0.35;
      const P at = P{x, y} + Rot({0, 90}, angle);
      cairo_move_to(cr, x, y);
      // Only the lantern's centre swings, on a radius of 90; its body stays upright. The string
      // stops 40 above that centre, within the cap's 36.7 to 44.2, and the lantern painted next
      // hides the end.
      cairo_line_to(cr, at.x, at.y - 40);
      Stroke(cr, kInk, 3);
      Lantern(cr, at, 34, k % 3 ? pal["paper"] : pal["paperRed"], pal["cap"], glow);
    }
    sheet.Frame(c);
  };
  sheet.Animation("swing", 40, false, kPivotFeet);
  // A damped swing: frame 0 has the full 1 and frame 7 about 0.07, nearly at rest, while the glow
  // fades from 0.9 to 0.48.
  for (int f = 0; f < 8; ++f) frame(std::cos(f * 0.8) * std::exp(-f * 0.35), 0.9 - f * 0.06);
  sheet.Animation("flare", 40, false, kPivotFeet);
  for (int f = 0; f < 4; ++f) frame(0, 1.4 - f * 0.2);
  sheet.SetQuantize(false);  // the glows would band
  fs::create_directories(folder);
  sheet.Write(folder);
}

}  // namespace

void DrawExampleMod(const std::string& mod) {
  const Palette pal = Art().Get("mod NightMarket");
  DrawModIcon(mod + "/icon.png", pal);
  DrawCharacter(mod + "/Characters/moth");
  DrawWeek(mod + "/Weeks/lantern-row/img.png", pal);
  const std::string stage = mod + "/Stages/market";
  DrawBackdrop(stage + "/backdrop.png", pal);
  DrawStall(stage + "/stall.png", pal);
  // Takes the folder, not a file name, because the sheet writes its own files there.
  DrawLanterns(stage, pal);
}

}  // namespace artgen
