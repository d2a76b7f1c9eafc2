// The main menu (background per highlighted entry and its buttons), the story menu (week
// entries, difficulty pictures, opponent previews, banner) and the game-over screen.
#include <cmath>

#include "characters.h"
#include "fit.h"
#include "items.h"
#include "lanes.h"
#include "recipes.h"
#include "scenery.h"
#include "stages.h"

namespace artgen {

namespace {

// Paints back to front over the full 1280 x 720: bands, stripes, stars, notes, lane symbols. The
// overlays are translucent, so the gradient from `a` to `b` shows through them.
void MenuBackground(Cr cr, const Color& a, const Color& b, const Color& stripe, std::uint32_t seed) {
  Bands(cr, 0, 0, 1280, 720, a, b, 8);
  // Diagonal stripes sweeping across.
  cairo_save(cr);
  cairo_rotate(cr, -0.35);
  // The bars overshoot the canvas because the axes are rotated. Seen from them, the canvas spans
  // about -247 to 1202 across and 0 to 1115 down, well inside the -400 to 2000 and -480 to 1606
  // covered here.
  for (int k = -4; k < 14; ++k) {
    cairo_rectangle(cr, -400, k * 120.0, 2400, 46);
  }
  Fill(cr, stripe);
  cairo_restore(cr);
  Stars(cr, 1280, 720, 40, seed, kWhite.Alpha(0.5));
  for (int k = 0; k < 6; ++k) {
    // Each note has its own generator, so changing how one uses its numbers doesn't move the
    // others. The stride of 7 keeps six notes per seed apart: seed 20 uses 140 to 145, seed 21
    // uses 147 to 152.
    Rng r(seed * 7 + k);
    MusicNote(cr, {r.Range(60, 1220), r.Range(60, 660)}, r.Range(0.8, 1.5), kWhite.Alpha(0.18), r.Range(-0.4, 0.4));
  }
  // Lane symbols along the bottom edge.
  for (int i = 0; i < 16; ++i) {
    cairo_save(cr);
    // Sixteen steps of 80 px fill the 1280 px width exactly, with the first centre half a step in.
    cairo_translate(cr, 40 + i * 80, 690);
    PathLaneShape(cr, i % 4, 0.3);
    Fill(cr, kWhite.Alpha(0.15));
    cairo_restore(cr);
  }
}

// Draws one button frame around (0, 0), the whole of it scaled by `s`. `glow` runs from 0 to 1 and
// drives the size, from 1.0 to 1.03, and the strength of the halo; when idle it has no effect.
void MenuButton(Cr cr, const std::string& text, const Color& face, int state, double glow) {
  // state 0 idle, 1 selected, 2 clicked
  double s = state == 0 ? 0.9 : 1.0 + 0.03 * glow;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  if (state > 0) {
    PathRoundRect(cr, -300, -72, 600, 144, 60);
    Fill(cr, (state == 2 && glow > 0.5 ? kWhite : face.Lighter(0.5)).Alpha(0.35 + 0.2 * glow));
  }
  // A solid ink copy of the plate. The same outline is drawn again 6 px higher, which leaves this
  // one showing as a lip along the bottom. The shift stays in force for the face and the label, so
  // they move together.
  PathRoundPolygon(cr, {{-270, -52}, {280, -60}, {262, 56}, {-282, 52}}, 26);
  Fill(cr, kInk);
  cairo_translate(cr, 0, -6);
  PathRoundPolygon(cr, {{-270, -52}, {280, -60}, {262, 56}, {-282, 52}}, 26);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  Color f = state == 0 ? face.Grey(0.55).Darker(0.25) : face;
  // The clicked state flashes: above half glow the face turns pale, and the halo turns white by
  // the same test.
  if (state == 2 && glow > 0.5) f = face.Lighter(0.6);
  FillVertical(cr, f.Lighter(0.25), f.Darker(0.15), -60, 60);
  Lettering L;
  L.font = Font::BoldOblique;
  L.size = 72;
  L.top = state == 0 ? Color::Hex(0xd8d4e4) : kWhite;
  L.bottom = state == 0 ? Color::Hex(0xa8a2bc) : face.Lighter(0.7);
  L.outline = 13;
  L.shadow = 6;
  L.highlight = state == 0 ? Color{1, 1, 1, 0} : kWhite.Alpha(0.3);
  DrawLettering(cr, L, text, 0, 2);
  cairo_restore(cr);
}

void DrawMainMenu(Sheet& sheet) {
  Palette pal = Art().Get("mainmenu");
  const char* bgs[3] = {"Menu Background Story", "Menu Background Freeplay", "Menu Background Options"};
  const char* keys[3] = {"story", "freeplay", "options"};
  for (int i = 0; i < 3; ++i) {
    sheet.Animation(bgs[i], 24, false, kPivotCentre);
    Canvas c(1280, 720);
    // Palette keys are built from the entry's name, so "story" reads "storyTop" and "storyBottom".
    Color a = pal[std::string(keys[i]) + "Top"], b = pal[std::string(keys[i]) + "Bottom"];
    MenuBackground(c.cr(), a, b, a.Lighter(0.12).Alpha(0.5), 20 + i);
    sheet.Frame(c);
  }
  struct B {
    const char* name;
    const char* text;
    const char* colour;
  };
  const B buttons[4] = {{"Menu Story Mode", "STORY MODE", "storyButton"},
                        {"Menu Freeplay", "FREEPLAY", "freeplayButton"},
                        {"Menu Options", "OPTIONS", "optionsButton"},
                        {"Menu Tools", "TOOLS", "toolsButton"}};
  for (const B& b : buttons) {
    Color face = pal[b.colour];
    // Each frame gets a fresh canvas with the origin at its centre, where MenuButton expects it.
    auto frame = [&](int state, double glow) {
      Canvas c(640, 170);
      cairo_translate(c.cr(), 320, 85);
      MenuButton(c.cr(), b.text, face, state, glow);
      sheet.Frame(c);
    };
    sheet.Animation(std::string(b.name) + " Idle", 24, false, kPivotCentre);
    frame(0, 0);
    sheet.Animation(std::string(b.name) + " Selected", 12, true, kPivotCentre);
    // One full cosine cycle gives glow 1, 0.75, 0.25, 0, 0.25, 0.75. `i / 6.0` stops short of 1,
    // so the last frame doesn't repeat the first and the loop runs on without a hitch.
    for (int i = 0; i < 6; ++i) frame(1, 0.5 + 0.5 * std::cos(i / 6.0 * 2 * kPi));
    sheet.Animation(std::string(b.name) + " Clicked", 24, true, kPivotCentre);
    // Glow alternates 1, 0, 1, 0, which makes the button flash.
    for (int i = 0; i < 4; ++i) frame(2, i % 2 ? 0 : 1);
  }
}

void WeekEntry(Cr cr, const std::string& title, const Color& a, const Color& b, const std::string& sub) {
  Lettering L;
  L.font = Font::BoldOblique;
  L.size = 74;
  L.top = a;
  L.bottom = b;
  L.outline = 14;
  L.shadow = 7;
  L.highlight = kWhite.Alpha(0.3);
  TextBox box = MeasureText(cr, L.font, L.size, title);
  // Shrinks a title that is too wide in proportion: one measuring 900 px at size 74 drops to about
  // 49. Shorter titles keep their size.
  if (box.width > 600) L.size *= 600 / box.width;
  DrawLettering(cr, L, title, 0, -8);
  if (!sub.empty()) {
    // Starts from the title's style, then sets its own size, so a shrunken title doesn't shrink
    // the line below it.
    Lettering S = L;
    S.font = Font::CondBold;
    S.size = 28;
    S.top = kWhite;
    S.bottom = Color::Hex(0xdcd8ea);
    S.outline = 7;
    S.shadow = 3;
    S.highlight = Color{1, 1, 1, 0};
    DrawLettering(cr, S, sub, 0, 50);
  }
}

void DrawStory(Sheet& sheet) {
  Palette pal = Art().Get("story");
  const auto& stages = StageNames();
  for (size_t i = 0; i < stages.size(); ++i) {
    Palette sp = Art().Get("stage " + stages[i]);
    sheet.Animation("Week " + stages[i], 24, false, kPivotCentre);
    Canvas c(680, 150);
    cairo_translate(c.cr(), 340, 70);
    // The stage's name as players read it ("LanternHall" is lettered "Lantern Hall").
    std::string shown;
    for (size_t k = 0; k < stages[i].size(); ++k) {
      const char ch = stages[i][k];
      // A space goes in only where a lower-case letter meets a capital, so a run of capitals stays
      // together.
      if (k > 0 && ch >= 'A' && ch <= 'Z' && stages[i][k - 1] >= 'a' && stages[i][k - 1] <= 'z') shown += ' ';
      shown += ch;
    }
    // The week number is the stage's position in StageNames(), counted from 0, so reordering that
    // list renumbers the weeks.
    WeekEntry(c.cr(), shown, sp["titleTop"], sp["titleBottom"], "WEEK " + std::to_string(i));
    sheet.Frame(c);
  }
  const char* links[2][3] = {{"Week Rate Us", "RATE US", "on the app store"}, {"Week Get Mods", "GET MODS", "songs by players"}};
  for (auto& l : links) {
    sheet.Animation(l[0], 24, false, kPivotCentre);
    Canvas c(680, 150);
    cairo_translate(c.cr(), 340, 70);
    WeekEntry(c.cr(), l[1], pal["linkTop"], pal["linkBottom"], l[2]);
    sheet.Frame(c);
  }
  const char* diffs[3] = {"EASY", "NORMAL", "HARD"};
  const char* dnames[3] = {"Difficulty Easy", "Difficulty Normal", "Difficulty Hard"};
  const char* dcol[3] = {"easy", "normal", "hard"};
  for (int i = 0; i < 3; ++i) {
    sheet.Animation(dnames[i], 24, false, kPivotCentre);
    Canvas c(460, 130);
    Lettering L;
    L.font = Font::BoldOblique;
    L.size = 80;
    // Measured at the full size first, then reduced if wider than 380 px, which leaves room in the
    // 460 px frame for the outline and shadow.
    TextBox tb = MeasureText(c.cr(), L.font, L.size, diffs[i]);
    if (tb.width > 380) L.size *= 380 / tb.width;
    L.top = pal[std::string(dcol[i]) + "Top"];
    L.bottom = pal[std::string(dcol[i]) + "Bottom"];
    L.outline = 14;
    L.shadow = 7;
    L.highlight = kWhite.Alpha(0.3);
    DrawLettering(c.cr(), L, diffs[i], 230, 62);
    if (i == 2) {
      PathStar(c.cr(), {380, 26}, 16, 6, 4, 0);
      Ink(c.cr(), kWhite, 4);
    }
    sheet.Frame(c);
  }
  // The banner behind the opponent preview.
  sheet.Animation("Story Banner", 24, false, kPivotCentre);
  {
    Canvas c(1280, 420);
    Cr cr = c.cr();
    Bands(cr, 0, 0, 1280, 420, pal["bannerTop"], pal["bannerBottom"], 6);
    for (int k = 0; k < 10; ++k) {
      // Half discs standing on the bottom edge: y grows downwards, so the arc from kPi to 2 * kPi
      // is the upper half. Radii cycle through 60, 90 and 120 while the centres are 130 px apart,
      // so neighbours overlap into a skyline of humps.
      cairo_arc(cr, 120 + k * 130, 420, 60 + (k % 3) * 30, kPi, 2 * kPi);
      Fill(cr, pal["bannerTop"].Lighter(0.08));
    }
    cairo_rectangle(cr, 0, 0, 1280, 8);
    cairo_rectangle(cr, 0, 412, 1280, 8);
    Fill(cr, kInk);
    sheet.Frame(c);
  }
  // One preview per opponent a week can be sung against, bopping ("Preview dad"): the story
  // menu shows the one the week's songs face.
  for (const std::string& id : PreviewedOpponents()) {
    CharacterDef def = GetCharacter(id);
    sheet.Animation("Preview " + id, 12, true, kPivotFeet);
    // Three poses picked from the idle bop; at 12 frames per second the loop lasts a quarter of a
    // second.
    for (int f : {0, 3, 7}) {
      Canvas c(340, 380);
      Pose pose = SingerPose(def.look, def.acting, Act::Idle, f, false, 1);
      Box box{10, 10, 320, 360};
      // Fit on the rest pose so the bop moves within the frame.
      Pose rest = SingerPose(def.look, def.acting, Act::Idle, 7, false, 1);
      Canvas probe(900, 900);
      // The character's origin goes near the bottom of the probe, as the figure is drawn mostly
      // above it.
      cairo_translate(probe.cr(), 450, 800);
      DrawCharacter(probe.cr(), def.look, rest, 1);
      Box b = InkBounds(probe);
      // Only the size of the measured box is used. The position comes from the translate below,
      // which puts the character's origin at the bottom centre of `box`, (170, 370), in all three
      // frames; centring on each frame's ink would cancel the bop.
      double s = std::min(box.w / b.w, box.h / b.h);
      cairo_translate(c.cr(), 170, 370);
      cairo_scale(c.cr(), s, s);
      DrawCharacter(c.cr(), def.look, pose, 1);
      sheet.Frame(c);
    }
  }
}

void DrawGameOver(Sheet& sheet) {
  Palette pal = Art().Get("gameover");
  sheet.Animation("Game Over Background", 24, false, kPivotCentre);
  {
    Canvas c(1280, 720);
    Cr cr = c.cr();
    Bands(cr, 0, 0, 1280, 720, pal["top"], pal["bottom"], 7);
    // Two translucent beams from the same point, the narrower one on top, so the light is
    // strongest in the middle.
    Beam(cr, {640, -40}, 0, 720, 160, 620, pal["beam"].Alpha(0.16));
    Beam(cr, {640, -40}, 0, 720, 90, 420, pal["beam"].Alpha(0.12));
    PathEllipse(cr, 640, 610, 300, 56);
    Fill(cr, pal["beam"].Alpha(0.22));
    // A fixed seed, so the scatter doesn't depend on the time or on other sheets.
    Rng r(99);
    for (int k = 0; k < 14; ++k)
      MusicNote(cr, {r.Range(40, 1240), r.Range(40, 560)}, r.Range(0.6, 1.2), pal["note"].Alpha(0.35), r.Range(-0.5, 0.5));
    sheet.Frame(c);
  }
  sheet.Animation("Game Over Title", 24, false, kPivotCentre);
  {
    Canvas c(1000, 220);
    Lettering L;
    L.font = Font::BoldOblique;
    L.size = 140;
    TextBox tb = MeasureText(c.cr(), L.font, L.size, "GAME OVER");
    if (tb.width > 900) L.size *= 900 / tb.width;
    L.top = pal["titleTop"];
    L.bottom = pal["titleBottom"];
    L.outline = 22;
    L.shadow = 12;
    L.highlight = kWhite.Alpha(0.25);
    DrawLettering(c.cr(), L, "GAME OVER", 500, 106);
    // A crack through the letters.
    cairo_move_to(c.cr(), 330, 40);
    cairo_line_to(c.cr(), 360, 90);
    cairo_line_to(c.cr(), 340, 120);
    cairo_line_to(c.cr(), 372, 176);
    Stroke(c.cr(), kInk, 7);
    sheet.Frame(c);
  }
}

}  // namespace

Item MainMenuItem() { return {"mainmenu", {"mainmenu", "lanes"}, 1.0, DrawMainMenu}; }

// The palette list has to follow what DrawStory reads: its own, one per stage for the title
// colours and one per previewed opponent. These feed the stamp hash, so a palette left out could
// change without the sheet being redrawn.
Item StoryItem() {
  std::vector<std::string> palettes = {"story"};
  for (auto& s : StageNames()) palettes.push_back("stage " + s);
  for (auto& o : PreviewedOpponents()) palettes.push_back(o);
  return {"story", palettes, 2.0, DrawStory};
}

Item GameOverItem() { return {"gameover", {"gameover"}, 0.5, DrawGameOver}; }

}  // namespace artgen
