// The title screen: the "Gloamreel" logo (bopping on the beat), the dusk stage behind it, the
// "press Return" prompt and the intro backdrop.
#include <cmath>

#include "items.h"
#include "lanes.h"
#include "recipes.h"
#include "scenery.h"

namespace artgen {

namespace {

// Draws the title screen art: a logo that swells and settles, a dusk stage, an idle and a pressed
// prompt, and a ringed intro backdrop. TitleItem passes on DrawTitle, which fetches the palette,
// then opens each animation before adding the frames that belong to it. Logo and Prompt paint
// around the origin, so DrawTitle has to translate their canvases first, while Background works
// from the top left corner with a given size.
void DrawRecord(Cr cr, P c, double r, const Color& label, double spin) {
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  Ink(cr, Color::Hex(0x17131f), 10);
  for (int k = 1; k < 4; ++k) {
    cairo_arc(cr, c.x, c.y, r * (0.45 + k * 0.15), spin + k, spin + k + 1.6);
    Stroke(cr, Color::Hex(0x4a4360), 4);
  }
  cairo_arc(cr, c.x, c.y, r * 0.36, 0, 2 * kPi);
  Ink(cr, label, 6);
  PathStar(cr, c, r * 0.22, r * 0.1, 5, spin - kPi / 2);
  Fill(cr, kWhite);
}

void Logo(Cr cr, const Palette& pal, double bop) {
  cairo_save(cr);
  cairo_scale(cr, 1 + 0.05 * bop, 1 + 0.05 * bop);
  // Film strip ribbon behind the word.
  cairo_save(cr);
  cairo_rotate(cr, -0.07);
  PathRoundRect(cr, -430, -70, 860, 150, 18);
  Ink(cr, Color::Hex(0x1c1424), 10);
  for (int k = 0; k < 22; ++k) {
    double x = -410 + k * 39;
    PathRoundRect(cr, x, -60, 22, 16, 4);
    PathRoundRect(cr, x, 54, 22, 16, 4);
  }
  Fill(cr, pal["strip"]);
  cairo_restore(cr);
  DrawRecord(cr, {-300, -120}, 92, pal["record"], bop);
  MusicNote(cr, {330, -150}, 1.6, pal["note"], 0.2);
  MusicNote(cr, {390, -90}, 1.1, pal["note2"], -0.1);
  Lettering L;
  L.font = Font::BoldOblique;
  L.size = 150;
  L.top = pal["logoTop"];
  L.bottom = pal["logoBottom"];
  L.outline = 26;
  L.shadow = 14;
  L.highlight = kWhite.Alpha(0.4);
  // The ribbon's tilt ended with its own restore, so the same angle is set again for the
  // lettering. Record and notes are drawn in between and stay level.
  cairo_rotate(cr, -0.07);
  DrawLettering(cr, L, "Gloamreel", 0, 10);
  Lettering S = L;
  S.font = Font::CondBoldOblique;
  S.size = 38;
  S.top = kWhite;
  S.bottom = pal["tagline"];
  S.outline = 10;
  S.shadow = 5;
  S.highlight = Color{1, 1, 1, 0};
  DrawLettering(cr, S, "RHYTHM AT DUSK", 170, 118);
  cairo_restore(cr);
}

void Background(Cr cr, const Palette& pal, double w, double h) {
  Bands(cr, 0, 0, w, h * 0.72, pal["skyTop"], pal["skyBottom"], 9);
  Stars(cr, w, h * 0.35, 70, 11, kWhite.Alpha(0.8));
  // Striped setting sun.
  cairo_save(cr);
  cairo_arc(cr, w / 2, h * 0.66, 250, 0, 2 * kPi);
  cairo_clip(cr);
  Bands(cr, w / 2 - 250, h * 0.66 - 250, 500, 500, pal["sunTop"], pal["sunBottom"], 6);
  for (int k = 0; k < 6; ++k) {
    // Cuts sky coloured slits into the sun, with spacing and thickness growing towards the
    // horizon. The offsets are 0, 13, 32, 57, 88 and 125, and the heights rise from 4 to 11.5. The
    // bars span the full width, so the round clip is what keeps them on the disc.
    cairo_rectangle(cr, 0, h * 0.52 + k * (10 + k * 3), w, 4 + k * 1.5);
    Fill(cr, pal["skyBottom"]);
  }
  cairo_restore(cr);
  Cloud(cr, {200, 180}, 1.2, pal["cloud"], 6);
  Cloud(cr, {1080, 130}, 0.9, pal["cloud"], 6);
  Skyline(cr, -20, w + 20, h * 0.72, 60, 190, 5, pal["city"], pal["window"], 5);
  // The stage floor with footlights.
  cairo_rectangle(cr, -10, h * 0.72, w + 20, h * 0.3);
  Ink(cr, pal["floor"], 6);
  Bands(cr, 0, h * 0.72 + 3, w, h * 0.28, pal["floor"].Lighter(0.1), pal["floor"].Darker(0.35), 5);
  for (int k = 0; k < 9; ++k) {
    double x = 80 + k * 140;
    PathEllipse(cr, x, h * 0.74, 30, 10);
    Ink(cr, pal["footlight"], 4);
    Beam(cr, {x, h * 0.74}, kPi, h * 0.35, 40, 160, pal["footlight"].Alpha(0.08));
  }
  // Speakers at both sides.
  for (int s = 0; s < 2; ++s) {
    double x = s ? w - 230 : 30;
    PathRoundRect(cr, x, h * 0.72 - 260, 200, 300, 14);
    Ink(cr, Color::Hex(0x2a2537), 6);
    for (int k = 0; k < 2; ++k) {
      cairo_arc(cr, x + 100, h * 0.72 - 190 + k * 130, k ? 66 : 40, 0, 2 * kPi);
      Ink(cr, Color::Hex(0x17131f), 5);
      cairo_arc(cr, x + 100, h * 0.72 - 190 + k * 130, k ? 24 : 14, 0, 2 * kPi);
      Ink(cr, Color::Hex(0x6a6480), 4);
    }
  }
  for (int k = 0; k < 4; ++k) MusicNote(cr, {300.0 + k * 230, 300.0 - (k % 2) * 70}, 0.9, pal["note"].Alpha(0.55), 0.2 * (k % 3 - 1));
}

// While idle, glow between 0 and 1 blends the letter colours. Once pressed, the colours are fixed
// and glow merely switches the pale pill behind the words on or off.
void Prompt(Cr cr, const Palette& pal, double glow, bool pressed) {
  Lettering L;
  L.font = Font::CondBoldOblique;
  L.size = 64;
  Color a = pal["promptTop"], b = pal["promptBottom"];
  L.top = pressed ? kWhite : a.Mix(kWhite, glow * 0.5);
  L.bottom = pressed ? a : b.Mix(a, glow * 0.4);
  L.outline = 12;
  L.shadow = 6;
  if (pressed && glow > 0.5) {
    PathRoundRect(cr, -380, -54, 760, 108, 54);
    Fill(cr, kWhite.Alpha(0.35));
  }
  DrawLettering(cr, L, "PRESS RETURN", 0, -6);
  // Copying L after its colours are set makes the small line pulse and flash together with the
  // large one.
  Lettering S = L;
  S.font = Font::Bold;
  S.size = 26;
  S.outline = 7;
  S.shadow = 3;
  DrawLettering(cr, S, "or tap the screen", 0, 44);
}

void DrawTitle(Sheet& sheet) {
  sheet.SetQuantize(false);  // soft glows and gradients: keep every colour
  Palette pal = Art().Get("title");
  sheet.Animation("Title Logo", 24, false, kPivotCentre);
  // Runs from full swell to rest, so the last frame is the logo at its plain size.
  const double bop[4] = {1, 0.6, 0.25, 0};
  for (double b : bop) {
    Canvas c(1000, 480);
    cairo_translate(c.cr(), 500, 250);
    Logo(c.cr(), pal, b);
    sheet.Frame(c);
  }
  sheet.Animation("Title Background", 24, false, kPivotCentre);
  {
    Canvas c(1280, 720);
    Background(c.cr(), pal, 1280, 720);
    sheet.Frame(c);
  }
  sheet.Animation("Press Return Idle", 12, true, kPivotCentre);
  for (int i = 0; i < 8; ++i) {
    Canvas c(800, 130);
    cairo_translate(c.cr(), 400, 60);
    // The cosine takes glow from 1 at i = 0 down to 0 at i = 4 and back up. Step 8 would equal
    // step 0, so the loop closes without a doubled frame.
    Prompt(c.cr(), pal, 0.5 + 0.5 * std::cos(i / 8.0 * 2 * kPi), false);
    sheet.Frame(c);
  }
  sheet.Animation("Press Return Pressed", 24, true, kPivotCentre);
  for (int i = 0; i < 4; ++i) {
    Canvas c(800, 130);
    cairo_translate(c.cr(), 400, 60);
    Prompt(c.cr(), pal, i % 2 ? 0 : 1, true);
    sheet.Frame(c);
  }
  sheet.Animation("Intro Backdrop", 24, false, kPivotCentre);
  {
    Canvas c(1280, 720);
    Cr cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1280, 720);
    Fill(cr, pal["introBack"]);
    // Discs go from largest to smallest, because each covers the middle of the one before and
    // leaves a ring 62 wide. The first has radius 744, enough to reach the corners about 734 away.
    for (int k = 12; k >= 1; --k) {
      cairo_arc(cr, 640, 360, k * 62, 0, 2 * kPi);
      Fill(cr, (k % 2 ? pal["introRing"] : pal["introBack"]));
    }
    for (int lane = 0; lane < 4; ++lane) {
      cairo_save(cr);
      cairo_translate(cr, 520 + lane * 80, 640);
      PathLaneShape(cr, lane, 0.32);
      Ink(cr, LaneColor(lane).Alpha(0.6), 3);
      cairo_restore(cr);
    }
    sheet.Frame(c);
  }
}

}  // namespace

Item TitleItem() { return {"title", {"title", "lanes"}, 1.0, DrawTitle}; }

}  // namespace artgen
