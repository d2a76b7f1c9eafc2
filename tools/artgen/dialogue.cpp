// The dialogue box (appearing, pointing left or right, the shouty "Alt" variants, and going
// away) and a portrait card for every character, "bf" among them.
#include <algorithm>
#include <cmath>

#include "characters.h"
#include "items.h"
#include "portraits.h"
#include "recipes.h"
#include "scenery.h"

namespace artgen {

namespace {

constexpr int kBoxW = 1180, kBoxH = 400;

// The bubble centred on (0, 0); `side` -1 points the tail up-left, +1 up-right.
void Bubble(Cr cr, int side, bool shout, const Palette& pal, double s) {
  cairo_save(cr);
  cairo_scale(cr, s, s);
  const double w = 1100, h = 230;
  Color face = shout ? pal["shout"] : pal["box"];
  auto shape = [&](double grow, bool tail) {
    cairo_new_path(cr);
    if (shout) {
      std::vector<P> pts;
      const int n = 36;
      for (int i = 0; i < n; ++i) {
        double a = i * 2 * kPi / n;
        double r = i % 2 ? 0.9 : 1.04;
        pts.push_back({std::cos(a) * (w / 2 + grow) * r, 20 + std::sin(a) * (h / 2 + grow) * r});
      }
      PathPolygon(cr, pts);
    } else {
      PathRoundRect(cr, -w / 2 - grow, -h / 2 + 20 - grow, w + 2 * grow, h + 2 * grow, 48 + grow);
    }
    if (!tail) return;
    // The tail towards the speaker's portrait above the box.
    double tx = side * (w / 2 - 200);
    std::vector<P> t = {{tx - 56 * side, -h / 2 + 70}, {tx + 80 * side, -h / 2 - 60 - grow}, {tx + 46 * side, -h / 2 + 70}};
    if (side < 0) std::reverse(t.begin(), t.end());  // same winding as the box, so they merge
    PathPolygon(cr, t);
  };
  shape(0, true);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 18);
  cairo_stroke_preserve(cr);
  Fill(cr, face);
  shape(-14, false);
  Stroke(cr, face.Darker(0.08), 4);
  // Name plate corner and the "next" arrow.
  if (!shout) {
    PathPolygon(cr, {{w / 2 - 80, h / 2 - 20}, {w / 2 - 50, h / 2 - 20}, {w / 2 - 65, h / 2 + 2}});
    Ink(cr, pal["arrow"], 4);
  }
  cairo_restore(cr);
}

void DrawDialogue(Sheet& sheet) {
  Palette pal = Art().Get("dialogue");
  auto frame = [&](int side, bool shout, double s, double alpha) {
    Canvas c(kBoxW, kBoxH);
    cairo_push_group(c.cr());
    cairo_translate(c.cr(), kBoxW / 2.0, kBoxH / 2.0 + 30);
    Bubble(c.cr(), side, shout, pal, s);
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), alpha);
    sheet.Frame(c);
  };
  sheet.Animation("Dialogue Box Appear", 24, false, kPivotCentre);
  const double grow[6] = {0.3, 0.62, 0.88, 1.04, 1.01, 1.0};
  for (int i = 0; i < 6; ++i) frame(-1, false, grow[i], std::min(1.0, 0.4 + i * 0.2));
  const char* names[4] = {"Dialogue Box Left", "Dialogue Box Right", "Dialogue Box Left Alt", "Dialogue Box Right Alt"};
  for (int k = 0; k < 4; ++k) {
    sheet.Animation(names[k], 24, false, kPivotCentre);
    int side = k % 2 ? 1 : -1;
    bool shout = k >= 2;
    if (shout) {
      frame(side, true, 1.05, 1);
      frame(side, true, 0.98, 1);
      frame(side, true, 1.0, 1);
    } else {
      frame(side, false, 1.02, 1);
      frame(side, false, 1.0, 1);
    }
  }
  sheet.Animation("Dialogue Box Disappear", 24, false, kPivotCentre);
  const double shrink[5] = {1.02, 0.9, 0.7, 0.45, 0.2};
  for (int i = 0; i < 5; ++i) frame(-1, false, shrink[i], 1 - i * 0.22);

  // Portrait cards: head and shoulders on the character's own colours.
  for (const std::string& id : AllCharacterIds()) {
    CharacterDef def = GetCharacter(id);
    sheet.Animation("Portrait " + id, 24, false, kPivotCentre);
    Canvas c(kPortraitSize, kPortraitSize);
    DrawPortraitCard(c, def, PortraitFace(def));
    sheet.Frame(c);
  }
}

}  // namespace

Item DialogueItem() {
  std::vector<std::string> palettes = {"dialogue"};
  for (auto& id : AllCharacterIds()) palettes.push_back(id);
  return {"dialogue", palettes, 1.5, DrawDialogue};
}

}  // namespace artgen
