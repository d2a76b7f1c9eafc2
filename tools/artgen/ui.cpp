// Shared on-screen controls: the touch lane buttons and layout previews, round buttons, the
// pause panel, text buttons, the lock, and the fade squares.
#include <cmath>

#include "items.h"
#include "lanes.h"
#include "recipes.h"

namespace artgen {

namespace {

// Draws the shared controls as a run of animations with one frame each. UiItem passes on DrawUi,
// which fetches the palette and calls the painters in turn on the same sheet. Each painter names
// an animation, fills a fresh canvas and adds it as the frame, so no drawing state carries over
// between pictures. Screen and MiniRow build the previews, while Chevron adds a path and leaves
// the stroking to RoundButtons. Several shapes keep their path after the first fill or stroke so
// the second pass follows the same edge.
void TouchPads(Sheet& sheet) {
  for (int lane = 0; lane < 4; ++lane) {
    sheet.Animation(std::string("Touch ") + kLaneNames[lane], 24, false, kPivotCentre);
    Canvas c(210, 210);
    Cr cr = c.cr();
    PathRoundRect(cr, 10, 10, 190, 190, 44);
    SetColor(cr, kInk.Alpha(0.55));
    cairo_fill_preserve(cr);
    Stroke(cr, kWhite.Alpha(0.85), 6);
    // The panel is laid out in canvas coordinates, but the symbol is drawn around the origin, so
    // the origin moves to the panel's centre. No save is needed, as the canvas ends with this pass
    // of the loop.
    cairo_translate(cr, 105, 105);
    DrawLaneSymbol(cr, lane, 0.78, LaneColor(lane), 6);
    sheet.Frame(c);
  }
  for (int lane = 0; lane < 4; ++lane) {
    sheet.Animation(std::string("Touch Strip ") + kLaneNames[lane], 24, false, kPivotCentre);
    Canvas c(170, 540);
    Cr cr = c.cr();
    PathRoundRect(cr, 8, 8, 154, 524, 30);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 532);
    Color col = LaneColor(lane);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0.4);
    // The context takes its own reference to the pattern, so the one from creation can be dropped
    // below once the fill is done. The gradient runs from y = 8 to 532, the panel's exact height.
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, kWhite.Alpha(0.7), 5);
    cairo_translate(cr, 85, 450);
    DrawLaneSymbol(cr, lane, 0.7, col, 6);
    sheet.Frame(c);
  }
}

// A small picture of the screen for the options menu's layout choices.
void Screen(Cr cr) {
  PathRoundRect(cr, 6, 6, 308, 174, 14);
  Ink(cr, Color::Hex(0x1e1a2c), 6);
}

void MiniRow(Cr cr, double cx, double y, double s, bool colour) {
  for (int lane = 0; lane < 4; ++lane) {
    cairo_save(cr);
    // Subtracting 1.5 centres four lanes on cx: with s = 1 the offsets are -51, -17, 17 and 51.
    cairo_translate(cr, cx + (lane - 1.5) * 34 * s, y);
    PathLaneShape(cr, lane, 0.18 * s);
    Ink(cr, colour ? LaneColor(lane) : Color::Hex(0x8e97ad), 2.5);
    cairo_restore(cr);
  }
}

void Previews(Sheet& sheet) {
  const char* layouts[4] = {"Layout Pads", "Layout Strips", "Layout Split", "Layout Keyboard"};
  for (int i = 0; i < 4; ++i) {
    sheet.Animation(layouts[i], 24, false, kPivotCentre);
    Canvas c(320, 186);
    Cr cr = c.cr();
    Screen(cr);
    MiniRow(cr, 90, 34, 1, false);
    MiniRow(cr, 230, 34, 1, false);
    for (int lane = 0; lane < 4; ++lane) {
      // Two of the branches move the origin, so each lane needs its own save and restore or the
      // shifts would add up. For i = 3 no branch applies and the keyboard is drawn after the loop.
      cairo_save(cr);
      Color col = LaneColor(lane);
      if (i == 0) {
        cairo_translate(cr, 178 + lane * 34, 148);
        PathRoundRect(cr, -14, -14, 28, 28, 7);
        Ink(cr, col.Alpha(0.8), 2.5);
      } else if (i == 1) {
        PathRoundRect(cr, 12 + lane * 75, 60, 70, 112, 8);
        Ink(cr, col.Alpha(0.45), 2.5);
      } else if (i == 2) {
        // Lanes 0 and 1 sit at x = 30 and 70 on the left, lanes 2 and 3 at 220 and 260 on the
        // right.
        double x = lane < 2 ? 30 + lane * 40 : 220 + (lane - 2) * 40;
        cairo_translate(cr, x, 146);
        cairo_arc(cr, 0, 0, 16, 0, 2 * kPi);
        Ink(cr, col.Alpha(0.8), 2.5);
      }
      cairo_restore(cr);
    }
    if (i == 3) {
      // A keyboard.
      PathRoundRect(cr, 90, 104, 140, 60, 8);
      Ink(cr, Color::Hex(0x4a4560), 3);
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 7; ++k) {
          cairo_rectangle(cr, 98 + k * 19, 110 + r * 17, 14, 12);
          Fill(cr, Color::Hex(0xd8d4e8));
        }
    }
    sheet.Frame(c);
  }
  const char* notes[4] = {"Note Layout Both", "Note Layout Solo", "Note Layout Centre", "Note Layout Near Centre"};
  const double playerX[4] = {230, 230, 160, 110};
  for (int i = 0; i < 4; ++i) {
    sheet.Animation(notes[i], 24, false, kPivotCentre);
    Canvas c(320, 186);
    Cr cr = c.cr();
    Screen(cr);
    if (i == 0) MiniRow(cr, 90, 40, 1, false);
    MiniRow(cr, playerX[i], 40, 1, true);
    // Notes scrolling up towards the player's row.
    for (int k = 0; k < 3; ++k) {
      // Gives the three notes different lanes and varies them by preview: i = 0 yields 0, 3, 2 and
      // i = 1 yields 1, 0, 3. The x formula below repeats MiniRow's spacing, so notes line up with
      // their targets.
      int lane = (k * 3 + i) % 4;
      cairo_save(cr);
      cairo_translate(cr, playerX[i] + (lane - 1.5) * 34, 90 + k * 30);
      PathLaneShape(cr, lane, 0.16);
      Ink(cr, LaneColor(lane), 2.5);
      cairo_restore(cr);
    }
    sheet.Frame(c);
  }
}

// Leaves an open path for the caller to stroke. Points are transformed as they are added and
// cairo's restore does not touch the path, so the rotation survives the restore.
void Chevron(Cr cr, double angle, double s) {
  cairo_save(cr);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, -14 * s, 10 * s);
  cairo_line_to(cr, 0, -8 * s);
  cairo_line_to(cr, 14 * s, 10 * s);
  cairo_restore(cr);
}

void RoundButtons(Sheet& sheet, const Palette& pal) {
  const char* names[7] = {"Button Up", "Button Down", "Button Left", "Button Right", "Button OK", "Button Back",
                          "Button Pause"};
  for (int i = 0; i < 7; ++i) {
    sheet.Animation(names[i], 24, false, kPivotCentre);
    Canvas c(128, 128);
    Cr cr = c.cr();
    cairo_translate(cr, 64, 64);
    // Colours and glyphs are chosen by index: 0 to 3 are arrows, 4 the tick, 5 the cross and 6 the
    // two bars. A change to the order of names has to be matched here and in the branches below.
    Color face = i == 4 ? pal["ok"] : i == 5 ? pal["back"] : pal["button"];
    cairo_arc(cr, 0, 4, 54, 0, 2 * kPi);
    Fill(cr, kInk);
    cairo_arc(cr, 0, 0, 54, 0, 2 * kPi);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    // Keeps the circle for the gradient, which then covers the inner half of the 8 wide line and
    // leaves 4 units of ink outside the face.
    cairo_stroke_preserve(cr);
    FillVertical(cr, face.Lighter(0.3), face.Darker(0.15), -54, 54);
    PathEllipse(cr, -14, -26, 24, 10, -0.3);
    Fill(cr, kWhite.Alpha(0.35));
    if (i < 4) {
      const double ang[4] = {0, kPi, -kPi / 2, kPi / 2};
      Chevron(cr, ang[i], 1.7);
    } else if (i == 4) {
      cairo_move_to(cr, -22, 2);
      cairo_line_to(cr, -6, 18);
      cairo_line_to(cr, 24, -16);
    } else if (i == 5) {
      cairo_move_to(cr, -18, -18);
      cairo_line_to(cr, 18, 18);
      cairo_move_to(cr, 18, -18);
      cairo_line_to(cr, -18, 18);
    } else {
      cairo_move_to(cr, -12, -20);
      cairo_line_to(cr, -12, 20);
      cairo_move_to(cr, 12, -20);
      cairo_line_to(cr, 12, 20);
    }
    // One copy serves every glyph: the first stroke uses up the path, and the saved one is put
    // back for the white pass. Widths of 20 and 10 leave a 5 unit dark border.
    cairo_path_t* glyph = cairo_copy_path(cr);
    Stroke(cr, kInk, 20);
    cairo_append_path(cr, glyph);
    Stroke(cr, kWhite, 10);
    cairo_path_destroy(glyph);
    sheet.Frame(c);
  }
}

void TextButtons(Sheet& sheet, const Palette& pal) {
  const char* labels[6] = {"RETRY", "MENU", "SKIP", "RESUME", "RESTART", "QUIT"};
  const char* names[6] = {"Button Retry", "Button Menu", "Button Skip", "Button Resume", "Button Restart", "Button Quit"};
  // These are palette keys, and the three arrays are read with the same index, so a new button
  // needs an entry in each.
  const char* colours[6] = {"ok", "button", "skip", "ok", "button", "back"};
  for (int i = 0; i < 6; ++i) {
    sheet.Animation(names[i], 24, false, kPivotCentre);
    Canvas c(360, 120);
    Cr cr = c.cr();
    Color face = pal[colours[i]];
    PathRoundRect(cr, 10, 14, 340, 96, 30);
    Fill(cr, kInk);
    // The face sits 6 units above the dark plate, whose lower edge stays visible as a rim. The
    // gradient limits 8 and 104 are this shape's top and bottom and must move with it.
    PathRoundRect(cr, 10, 8, 340, 96, 30);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    FillVertical(cr, face.Lighter(0.3), face.Darker(0.15), 8, 104);
    Lettering L;
    L.font = Font::CondBoldOblique;
    L.size = 58;
    L.top = kWhite;
    L.bottom = Color::Hex(0xe8e4f4);
    L.outline = 10;
    L.shadow = 4;
    DrawLettering(cr, L, labels[i], 180, 56);
    sheet.Frame(c);
  }
}

void Lock(Sheet& sheet) {
  sheet.Animation("Lock", 24, false, kPivotCentre);
  Canvas c(110, 130);
  Cr cr = c.cr();
  // The shackle is an arc with the right leg joined on and the left leg as a separate piece. Both
  // legs end at y = 62, behind the body that starts at 58 and is painted later.
  cairo_arc(cr, 55, 50, 28, kPi, 2 * kPi);
  cairo_line_to(cr, 83, 62);
  cairo_move_to(cr, 27, 62);
  cairo_line_to(cr, 27, 50);
  Stroke(cr, kInk, 20);
  cairo_arc(cr, 55, 50, 28, kPi, 2 * kPi);
  cairo_line_to(cr, 83, 62);
  cairo_move_to(cr, 27, 62);
  cairo_line_to(cr, 27, 50);
  Stroke(cr, Color::Hex(0xb9c0cf), 9);
  PathRoundRect(cr, 14, 58, 82, 64, 14);
  Ink(cr, Color::Hex(0xffc93a), 7);
  cairo_arc(cr, 55, 84, 9, 0, 2 * kPi);
  // The slot overlaps the circle above it. Both outlines run the same way round, so under cairo's
  // default fill rule they merge into one keyhole instead of cutting a hole.
  cairo_rectangle(cr, 51, 86, 8, 20);
  Fill(cr, kInk);
  sheet.Frame(c);
}

void PausePanel(Sheet& sheet, const Palette& pal) {
  sheet.Animation("Pause Panel", 24, false, kPivotCentre);
  Canvas c(760, 560);
  Cr cr = c.cr();
  PathRoundRect(cr, 16, 24, 728, 520, 40);
  Fill(cr, kInk.Alpha(0.6));
  PathRoundRect(cr, 16, 16, 728, 520, 40);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  Fill(cr, pal["panel"].Alpha(0.92));
  PathRoundRect(cr, 40, 40, 680, 100, 26);
  Fill(cr, pal["panelBand"]);
  // Music notes along the band.
  for (int k = 0; k < 2; ++k) {
    double x = k ? 660 : 100, y = 90;
    cairo_arc(cr, x, y + 16, 12, 0, 2 * kPi);
    Fill(cr, kWhite.Alpha(0.6));
    cairo_rectangle(cr, x + 8, y - 26, 5, 42);
    Fill(cr, kWhite.Alpha(0.6));
  }
  Lettering L;
  L.font = Font::BoldOblique;
  L.size = 78;
  L.top = Color::Hex(0xffffff);
  L.bottom = pal["panelText"];
  L.outline = 12;
  L.shadow = 6;
  DrawLettering(cr, L, "PAUSED", 380, 90);
  for (int k = 0; k < 3; ++k) {
    // Rows start at y = 180, 290 and 400. The highlight below is drawn at 604 by 94 against 580 by
    // 86 here, so centred on a row it extends 12 units past each side and 4 above and below.
    PathRoundRect(cr, 90, 180 + k * 110, 580, 86, 24);
    Fill(cr, kWhite.Alpha(0.06));
  }
  sheet.Frame(c);
  sheet.Animation("Pause Highlight", 24, false, kPivotCentre);
  Canvas h(620, 110);
  PathRoundRect(h.cr(), 8, 8, 604, 94, 28);
  SetColor(h.cr(), kWhite);
  cairo_set_line_width(h.cr(), 7);
  cairo_stroke_preserve(h.cr());
  Fill(h.cr(), pal["panelBand"].Alpha(0.55));
  sheet.Frame(h);
}

void Fades(Sheet& sheet) {
  const char* names[3] = {"Fade Black", "Fade White", "Dim"};
  // Dim has an alpha of 0.6, so whatever lies under it still shows through.
  const Color cols[3] = {Color::Hex(0x000000), Color::Hex(0xffffff), Color::Hex(0x0a0812, 0.6)};
  for (int i = 0; i < 3; ++i) {
    sheet.Animation(names[i], 24, false, kPivotCentre);
    Canvas c(32, 32);
    cairo_rectangle(c.cr(), 0, 0, 32, 32);
    Fill(c.cr(), cols[i]);
    sheet.Frame(c);
  }
}

void DrawUi(Sheet& sheet) {
  sheet.SetQuantize(false);  // soft glows and gradients: keep every colour
  Palette pal = Art().Get("ui");
  TouchPads(sheet);
  Previews(sheet);
  RoundButtons(sheet, pal);
  TextButtons(sheet, pal);
  Lock(sheet);
  PausePanel(sheet, pal);
  Fades(sheet);
}

}  // namespace

// Hands over DrawUi itself without calling it, so building the item paints nothing.
Item UiItem() { return {"ui", {"ui", "lanes"}, 0.6, DrawUi}; }

}  // namespace artgen
