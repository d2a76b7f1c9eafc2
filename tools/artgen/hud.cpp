// The song HUD: rating pictures, combo digits, the countdown, health and time bars and the bot
// marker.
#include <cmath>

#include "items.h"
#include "lanes.h"
#include "recipes.h"

namespace artgen {

namespace {

void Sparkle(Cr cr, P c, double r, const Color& col) {
  PathStar(cr, c, r, r * 0.32, 4, 0);
  Ink(cr, col, 4);
}

// Alternates vertices at r and 0.72 r around `c`, so `points` spikes take twice as many vertices,
// spaced kPi / points apart: 12 spikes make 24 vertices, 15 degrees apart.
void Burst(Cr cr, P c, double r, int points, const Color& fill, double rot = 0) {
  std::vector<P> pts;
  for (int i = 0; i < points * 2; ++i) pts.push_back(c + Polar(rot + i * kPi / points, i % 2 ? r * 0.72 : r));
  PathPolygon(cr, pts);
  Ink(cr, fill, 6);
}

// Draws one still per rating. All four use the same canvas size and centre pivot, so a game that
// swaps one rating for another keeps them in place. Within a picture the burst or drips go down
// first, because the letters have to cover them.
void Ratings(Sheet& sheet, const Palette& pal) {
  struct R {
    const char* anim;
    const char* text;
    Color top, bottom;
    double tilt;
  };
  const R ratings[4] = {{"Rating Sick", "SICK!", pal["sickTop"], pal["sickBottom"], -0.06},
                        {"Rating Good", "GOOD", pal["goodTop"], pal["goodBottom"], -0.04},
                        {"Rating Bad", "BAD", pal["badTop"], pal["badBottom"], 0.03},
                        {"Rating Shit", "SHIT", pal["shitTop"], pal["shitBottom"], 0.08}};
  for (int i = 0; i < 4; ++i) {
    const R& r = ratings[i];
    sheet.Animation(r.anim, 24, false, kPivotCentre);
    Canvas c(420, 180);
    Cr cr = c.cr();
    cairo_translate(cr, 210, 90);
    // Has to follow the translate: this way the word turns about the canvas centre, while the
    // other order would swing it about the top-left corner.
    cairo_rotate(cr, r.tilt);
    if (i == 0) {
      Burst(cr, {0, 0}, 84, 12, pal["sickBurst"], 0.1);
      Sparkle(cr, {-160, -50}, 20, kWhite);
      Sparkle(cr, {165, 40}, 16, kWhite);
      Sparkle(cr, {150, -55}, 11, r.top);
    }
    if (i == 3) {
      // Drips under the letters.
      for (int k = 0; k < 4; ++k) {
        double x = -90 + k * 55;
        // Odd drips reach 16 px further down, so the four end at y = 48, 64, 48, 64.
        PathCapsule(cr, {x, 20}, 9, {x, 48 + (k % 2) * 16}, 7);
        Ink(cr, r.bottom, 5);
      }
    }
    Lettering L;
    L.font = Font::BoldOblique;
    L.size = i == 0 ? 104 : 96;
    L.top = r.top;
    L.bottom = r.bottom;
    L.outline = 16;
    L.shadow = 7;
    L.highlight = kWhite.Alpha(0.35);
    DrawLettering(cr, L, r.text, 0, 0);
    sheet.Frame(c);
  }
}

void ComboDigits(Sheet& sheet, const Palette& pal) {
  sheet.Animation("Combo Digit", 24, false, kPivotCentre);
  // Frames are added in digit order to one animation, so frame n shows digit n. Keep that order if
  // the lettering changes.
  for (int d = 0; d <= 9; ++d) {
    Canvas c(96, 120);
    Lettering L;
    L.font = Font::Bold;
    L.size = 96;
    L.top = pal["digitTop"];
    L.bottom = pal["digitBottom"];
    L.outline = 12;
    L.shadow = 5;
    DrawLettering(c.cr(), L, std::string(1, char('0' + d)), 46, 58);
    sheet.Frame(c);
  }
}

void Countdown(Sheet& sheet, const Palette& pal) {
  struct C {
    const char* anim;
    const char* text;
    Color a, b, burst;
  };
  const C steps[3] = {{"Countdown Ready", "READY?", pal["readyTop"], pal["readyBottom"], pal["readyBurst"]},
                      {"Countdown Set", "SET", pal["setTop"], pal["setBottom"], pal["setBurst"]},
                      {"Countdown Go", "GO!", pal["goTop"], pal["goBottom"], pal["goBurst"]}};
  for (int i = 0; i < 3; ++i) {
    sheet.Animation(steps[i].anim, 24, false, kPivotCentre);
    Canvas c(680, 300);
    Cr cr = c.cr();
    cairo_translate(cr, 340, 150);
    // A ribbon behind the word.
    cairo_save(cr);
    // Tilts the ribbon alone: the restore below drops the rotation, so the sparkles and the word
    // are drawn level.
    cairo_rotate(cr, -0.05);
    PathPolygon(cr, {{-320, -58}, {300, -74}, {326, 40}, {-300, 62}});
    Ink(cr, steps[i].burst, 8);
    cairo_restore(cr);
    if (i == 2) {
      Sparkle(cr, {-250, -95}, 26, kWhite);
      Sparkle(cr, {260, 90}, 22, kWhite);
    }
    Lettering L;
    L.font = Font::BoldOblique;
    // The first word has the most letters and gets the smaller size, as all three share one canvas
    // width.
    L.size = i == 0 ? 150 : 170;
    L.top = steps[i].a;
    L.bottom = steps[i].b;
    L.outline = 20;
    L.shadow = 10;
    L.highlight = kWhite.Alpha(0.3);
    DrawLettering(cr, L, steps[i].text, 0, 0);
    sheet.Frame(c);
  }
}

// Draws a pill of w x h with an 8 px margin on each side, so a 640 x 30 bar makes a 656 x 46
// frame. `frame` picks an ink-outlined trough in a flat colour; otherwise the bar gets a vertical
// gradient and a gloss strip.
void Bar(Sheet& sheet, const std::string& name, int w, int h, const Color& fill, bool frame) {
  sheet.Animation(name, 24, false, kPivotCentre);
  Canvas c(w + 16, h + 16);
  Cr cr = c.cr();
  PathRoundRect(cr, 8, 8, w, h, h / 2.0);
  if (frame) {
    // The line is stroked before the fill, which then paints over its inner half. The outer 5 px
    // remain as the outline and fit within the 8 px margin.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    Fill(cr, fill);
  } else {
    cairo_path_t* p = cairo_copy_path(cr);
    FillVertical(cr, fill.Lighter(0.3), fill.Darker(0.1), 8, 8 + h);
    // The gloss is inset by the cap radius h / 2 at both ends, which keeps it on the straight
    // part: a 620 x 18 bar gets a strip 602 wide starting at x = 17.
    cairo_rectangle(cr, 8 + h / 2.0, 8 + h * 0.18, w - h, h * 0.18);
    Fill(cr, kWhite.Alpha(0.35));
    cairo_path_destroy(p);
  }
  sheet.Frame(c);
}

void DrawHud(Sheet& sheet) {
  sheet.SetQuantize(false);  // soft glows and gradients: keep every colour
  Palette pal = Art().Get("hud");
  Ratings(sheet, pal);
  ComboDigits(sheet, pal);
  Countdown(sheet, pal);
  // Fills are smaller than their backs so that a rim shows: 620 x 18 in 640 x 30 leaves 10 px at
  // the ends and 6 px above and below. Change the sizes in pairs.
  Bar(sheet, "Health Bar Back", 640, 30, pal["barBack"], true);
  Bar(sheet, "Health Bar Player", 620, 18, pal["barPlayer"], false);
  Bar(sheet, "Health Bar Opponent", 620, 18, pal["barOpponent"], false);
  Bar(sheet, "Health Bar Fill", 620, 18, kWhite, false);
  Bar(sheet, "Time Bar Back", 420, 22, pal["barBack"], true);
  Bar(sheet, "Time Bar Fill", 404, 12, pal["timeFill"], false);
  // The bot marker.
  sheet.Animation("Bot Play", 24, false, kPivotCentre);
  Canvas c(400, 110);
  Lettering L;
  L.font = Font::CondBoldOblique;
  L.size = 72;
  L.top = pal["botTop"];
  L.bottom = pal["botBottom"];
  L.outline = 12;
  L.shadow = 6;
  DrawLettering(c.cr(), L, "BOT PLAY", 200, 55);
  sheet.Frame(c);
}

}  // namespace

Item HudItem() { return {"hud", {"hud"}, 0.5, DrawHud}; }

}  // namespace artgen
