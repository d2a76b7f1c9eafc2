/*
 * Paints one picture of the arrival cutscene for a given time, using cairo. Each moving part
 * computes its place from that time and from constants of the scene, so pictures can be asked for
 * in any order and the same time gives the same picture. Draw lays down the cached sky and yard
 * first, then stars, fireflies, cast and title card, and last the black fade, with later layers
 * covering earlier ones. The Timeline fixed at construction holds the moments that the walk,
 * greeting, reply, card and fade share. Lengths are fractions of the picture's width and height,
 * or pixels at a height of 720 scaled to the real one.
 */
#include "arrival_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cutscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Changes only the source colour and leaves the current path alone, which is why it can stand
// between a fill_preserve and the stroke that follows.
void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

Rgb Mixed(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
double Smooth(double v) {
  v = Clamp01(v);
  return v * v * (3 - 2 * v);
}
// Starts at 0, overshoots and settles on 1: at v = 0.5 it is already about 1.09, it peaks near
// 1.10 at v = 0.58, then falls back. Callers must expect results above 1.
double EaseOutBack(double v) {
  v = Clamp01(v);
  const double c1 = 1.70158, c3 = c1 + 1;
  return 1 + c3 * std::pow(v - 1, 3) + c1 * std::pow(v - 1, 2);
}
double EaseOutCubic(double v) { return 1 - std::pow(1 - Clamp01(v), 3); }

// A tiny deterministic hash for scatter (stars, fireflies, blades of grass).
double Hash(std::uint32_t seed, int i) {
  // Unsigned arithmetic wraps by definition, so the mixing gives the same value on each run. The
  // low 24 bits divided by 2^24 give a result from 0 up to, but not including, 1.
  std::uint32_t h = seed * 2654435761u ^ std::uint32_t(i) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xFFFFFF) / double(0x1000000);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path the first arc would be joined by a line to whatever point was current.
  // The arcs run clockwise from the top right corner, cairo links them with the straight sides,
  // and closing adds the top edge. The radius r should be at most half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// Frame k of an animation played from `since` at 24 frames per second, holding the last.
template <typename Frames>
const SpriteFrame& At(const Frames& frames, double since, bool loop = false) {
  // A time before the start counts as frame 0. With 10 frames and since = 0.5, k is 12: looping
  // shows frame 2, otherwise frame 9 is held. The list must not be empty, because both the modulo
  // and the last index depend on its size.
  long k = long(std::floor(std::max(0.0, since) * 24));
  k = loop ? k % long(frames.size()) : std::min<long>(k, long(frames.size()) - 1);
  return *frames[std::size_t(k)];
}

}  // namespace

// Only fadeOut and cardOut depend on the length s: for 10 seconds they are 9.0 and 8.5. The other
// moments are fixed, so s must be at least 5.9 for the card to land at 4.4 before it leaves.
Timeline Timeline::For(double s) {
  Timeline t;
  t.walkStart = 0.6;
  t.walkEnd = 3.2;
  t.greet = 3.2;
  t.reply = 3.8;
  t.cardLand = 4.4;
  t.cardIn = t.cardLand - 0.45;
  t.fadeOut = s - 1.0;
  t.cardOut = t.fadeOut - 0.5;
  return t;
}

// Keeps a reference to the recipe and a borrowed font pointer, so both must outlive the scene. The
// sheets in cast are taken over, and the caller's Cast is left without them.
ArrivalScene::ArrivalScene(const CutsceneRecipe& recipe, Cast cast, std::vector<std::string> trackTitles,
                           cairo_font_face_t* font)
    : r_(recipe), cast_(std::move(cast)), tracks_(std::move(trackTitles)), font_(font),
      timeline_(Timeline::For(recipe.seconds)), W(recipe.width), H(recipe.height) {
  // Every colour the scene paints, asked for now so a recipe missing one fails before drawing.
  for (const char* key : {"skyTop", "skyMid", "skyLow", "star", "sun", "sunGlow", "hillsFar", "hills", "house", "window",
                          "lawn", "lawnDark", "fence", "fenceDark", "firefly", "card", "cardBand", "cardKicker",
                          "cardText", "cardTracks", "outline"})
    r_.Color(key);
}

ArrivalScene::~ArrivalScene() {
  // The surface exists only once Draw has run. The font is not released here, as it belongs to the
  // caller.
  if (background_) cairo_surface_destroy(background_);
}

void ArrivalScene::DrawSky(cairo_t* cr) const {
  const Rgb top = r_.Color("skyTop"), mid = r_.Color("skyMid"), low = r_.Color("skyLow");
  const int bands = 12;
  const double horizon = 0.64 * H;
  for (int i = 0; i < bands; ++i) {
    double v = (i + 0.5) / bands;
    // The blend passes through the middle colour at v = 0.55. Bands 0 to 6 (v up to 0.54) mix top
    // and mid, and bands 7 to 11 mix mid and low.
    Set(cr, v < 0.55 ? Mixed(top, mid, v / 0.55) : Mixed(mid, low, (v - 0.55) / 0.45));
    // One extra pixel of height overlaps the next band, so no seam shows where edges fall between
    // pixels.
    cairo_rectangle(cr, 0, horizon * i / bands, W, horizon / bands + 1);
    cairo_fill(cr);
  }
  // The setting sun on the horizon.
  const double sunR = 0.12 * H, sunY = horizon - 0.02 * H;
  Set(cr, r_.Color("sunGlow"), 0.35);
  cairo_arc(cr, 0.3 * W, sunY, sunR * 1.5, 0, 2 * kPi);
  cairo_fill(cr);
  Set(cr, r_.Color("sun"));
  cairo_arc(cr, 0.3 * W, sunY, sunR, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  Set(cr, r_.Color("outline"));
  cairo_set_line_width(cr, 4 * H / 720);
  cairo_stroke(cr);
}

// Stars in the upper sky, twinkling gently; none in front of the house's roof.
void ArrivalScene::DrawStars(cairo_t* cr, double t) const {
  const Rgb star = r_.Color("star");
  const double horizon = 0.64 * H;
  for (int i = 0; i < 42; ++i) {
    // Three consecutive hash indices per star give x, y and twinkle speed. The height stays above
    // 0.352 H, clear of the hills, whose crests reach no higher than 0.53 H.
    double x = Hash(r_.seed, i * 3) * W, y = Hash(r_.seed, i * 3 + 1) * horizon * 0.55;
    // Stars are painted over the finished background, so those in a box around the roof (peak at
    // 0.31 H) have to be left out or they would shine through the house.
    if (x > 0.6 * W && x < 0.97 * W && y > 0.29 * H) continue;
    // Opacity swings between 0.10 and 1.0, and adding i shifts the phase so that the stars don't
    // pulse together.
    double tw = 0.55 + 0.45 * std::sin(t * (1.5 + 2 * Hash(r_.seed, i * 3 + 2)) + i);
    Set(cr, star, tw);
    cairo_arc(cr, x, y, (1.2 + 1.6 * Hash(r_.seed, i + 99)) * H / 720, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void ArrivalScene::DrawYard(cairo_t* cr) const {
  const Rgb outline = r_.Color("outline");
  const double line = 4 * H / 720;
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Two rows of rolling hills.
  const char* hillColor[2] = {"hillsFar", "hills"};
  for (int layer = 0; layer < 2; ++layer) {
    // The two sine weights add up to 1, so a ridge stays within base plus or minus amp. The far
    // ridge is never lower than 0.63 H, which leaves no bare strip above the sky's lower edge at
    // 0.64 H.
    const double base = (0.58 + 0.05 * layer) * H, amp = (0.05 - 0.015 * layer) * H;
    cairo_move_to(cr, 0, H);
    for (int i = 0; i <= 64; ++i) {
      double x = W * i / 64.0;
      double y = base - amp * (0.6 * std::sin(x / W * 7 + layer * 2 + r_.seed) + 0.4 * std::sin(x / W * 13 + layer));
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    Set(cr, r_.Color(hillColor[layer]));
    cairo_fill_preserve(cr);
    Set(cr, outline);
    cairo_stroke(cr);
  }
  // The house next door, behind the fence, its windows lit.
  const double hx = 0.64 * W, hw = 0.3 * W, hb = 0.64 * H, hh = 0.2 * H;
  Set(cr, r_.Color("house"));
  // Walls and roof go into one path, so a single fill and a single stroke serve both.
  cairo_rectangle(cr, hx, hb - hh, hw, hh);
  cairo_move_to(cr, hx - 0.02 * W, hb - hh);
  cairo_line_to(cr, hx + hw / 2, hb - hh - 0.13 * H);
  cairo_line_to(cr, hx + hw + 0.02 * W, hb - hh);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  Set(cr, outline);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    Set(cr, r_.Color("window"));
    cairo_rectangle(cr, hx + hw * (0.12 + 0.3 * i), hb - hh * 0.78, hw * 0.16, hh * 0.34);
    cairo_fill_preserve(cr);
    Set(cr, outline);
    cairo_stroke(cr);
  }
  // The lawn, with mown stripes.
  const double lawnTop = 0.7 * H;
  Set(cr, r_.Color("lawn"));
  cairo_rectangle(cr, 0, lawnTop, W, H - lawnTop);
  cairo_fill(cr);
  Set(cr, r_.Color("lawnDark"));
  for (int i = 0; i < 4; ++i) {
    // Stripes grow from 5% to 14% of the lawn's depth towards the viewer, which suggests
    // perspective.
    double y0 = lawnTop + (H - lawnTop) * (0.1 + 0.22 * i), h = (H - lawnTop) * (0.05 + 0.03 * i);
    cairo_rectangle(cr, 0, y0, W, h);
    cairo_fill(cr);
  }
  // The fence along the back of the lawn.
  const double fenceTop = 0.55 * H, fenceBottom = lawnTop + 0.01 * H;
  const double picket = 0.034 * W, gap = 0.012 * W;
  Set(cr, r_.Color("fenceDark"));
  // The rails come before the pickets so that the pickets cover them.
  cairo_rectangle(cr, 0, fenceTop + 0.04 * H, W, 0.025 * H);
  cairo_rectangle(cr, 0, fenceBottom - 0.055 * H, W, 0.025 * H);
  cairo_fill(cr);
  for (double x = -picket / 2; x < W; x += picket + gap) {
    cairo_move_to(cr, x, fenceBottom);
    cairo_line_to(cr, x, fenceTop + 0.02 * H);
    cairo_line_to(cr, x + picket / 2, fenceTop);
    cairo_line_to(cr, x + picket, fenceTop + 0.02 * H);
    cairo_line_to(cr, x + picket, fenceBottom);
    cairo_close_path(cr);
    Set(cr, r_.Color("fence"));
    cairo_fill_preserve(cr);
    Set(cr, outline);
    cairo_stroke(cr);
  }
  Set(cr, outline);
  cairo_move_to(cr, 0, lawnTop);
  cairo_line_to(cr, W, lawnTop);
  cairo_stroke(cr);
}

void ArrivalScene::DrawFireflies(cairo_t* cr, double t) const {
  const Rgb glow = r_.Color("firefly");
  for (int i = 0; i < 16; ++i) {
    // Offsetting the seed by 7 and 8 gives the fireflies hash inputs other than those of the
    // stars.
    double bx = Hash(r_.seed + 7, i) * W, by = (0.45 + 0.4 * Hash(r_.seed + 8, i)) * H;
    double x = bx + std::sin(t * 0.7 + i * 1.3) * 0.03 * W;
    double y = by + std::cos(t * 0.9 + i * 0.7) * 0.02 * H;
    // The negative half of the sine is cut off, so each firefly rests at 0.35 for half its cycle
    // and then swells to 1.0.
    double a = 0.35 + 0.65 * std::max(0.0, std::sin(t * 2.2 + i * 2.1));
    Set(cr, glow, 0.25 * a);
    cairo_arc(cr, x, y, 9 * H / 720, 0, 2 * kPi);
    cairo_fill(cr);
    Set(cr, glow, a);
    cairo_arc(cr, x, y, 3 * H / 720, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void ArrivalScene::DrawCast(cairo_t* cr, double t) const {
  const Timeline& tl = timeline_;
  // Animations restart on each beat. At 120 bpm a beat lasts 0.5 s, so t = 1.3 falls in beat 2,
  // which began at 1.0, and the frame shown is 7 (0.3 s at 24 per second). The bpm must be above
  // zero.
  const double beat = 60.0 / r_.bpm;
  const double beatStart = std::floor(t / beat) * beat;
  const long beatIndex = long(std::floor(t / beat));
  const double scale = 0.56 * H / 720;
  const double ground = 0.95 * H;

  // Soft shadows under everybody.
  auto shadow = [&](double x, double y, double w) {
    // The circle is squashed into an ellipse by the scaling. cairo_restore undoes the transform
    // but keeps the path, so the fill can follow it.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w, w * 0.16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
  };

  // The girlfriend, a little behind, swaying left and right on alternate beats.
  const double gfX = 0.6 * W, gfGround = ground - 0.035 * H;
  shadow(gfX, gfGround, 0.08 * W);
  const auto gfFrames = cast_.gf->Animation(beatIndex % 2 ? cast_.gfRight : cast_.gfLeft);
  cast_.gf->Draw(cr, At(gfFrames, t - beatStart), gfX, gfGround, scale * 0.94);

  // The player character: bops on every beat, answers the greeting.
  const double bfX = 0.81 * W;
  shadow(bfX, ground, 0.075 * W);
  // For 0.7 s from the reply the greeting plays once, holding its last frame if it is shorter, and
  // then the beat-driven idle resumes.
  if (t >= tl.reply && t < tl.reply + 0.7) {
    cast_.bf->Draw(cr, At(cast_.bf->Animation(cast_.bfGreet), t - tl.reply), bfX, ground, scale);
  } else {
    cast_.bf->Draw(cr, At(cast_.bf->Animation(cast_.bfIdle), t - beatStart), bfX, ground, scale);
  }

  // The visitor walks in from the left, stops, greets, then bops along.
  const double from = -0.18 * W, to = 0.24 * W;
  // The easing clamps, so the visitor waits off screen before walkStart and stays at 0.24 W after
  // walkEnd. Halfway through, at t = 1.9, walk is 0.875 and he is already at about 0.19 W.
  double walk = EaseOutCubic((t - tl.walkStart) / (tl.walkEnd - tl.walkStart));
  double vx = from + (to - from) * walk;
  double lift = 0;
  // Each hop lasts 1/2.6 s, and its height shrinks to 40% as the walk slows down.
  if (t > tl.walkStart && t < tl.walkEnd) lift = std::abs(std::sin((t - tl.walkStart) * kPi * 2.6)) * 0.018 * H * (1 - walk * 0.6);
  shadow(vx, ground, 0.08 * W * (1 - lift / H * 4));
  const SpriteFrame* frame;
  // While walking, the idle loops on scene time. After the greeting it restarts with each beat
  // like the others.
  if (t < tl.walkEnd) frame = &At(cast_.visitor->Animation(cast_.visitorIdle), t, true);
  else if (t < tl.greet + 0.7) frame = &At(cast_.visitor->Animation(cast_.visitorGreet), t - tl.greet);
  else frame = &At(cast_.visitor->Animation(cast_.visitorIdle), t - beatStart);
  cast_.visitor->Draw(cr, *frame, vx, ground - lift, scale);
}

void ArrivalScene::Text(cairo_t* cr, const std::string& text, double cx, double baseline, double size, Rgb fill,
                        double outline) const {
  cairo_set_font_face(cr, font_);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres on the advance width, which includes the space around the glyphs, not on the inked
  // shape.
  cairo_move_to(cr, cx - ext.x_advance / 2, baseline);
  cairo_text_path(cr, text.c_str());
  // The outline is stroked first and the fill then covers its inner half, so about half of the
  // given width remains visible. Zero means no outline.
  if (outline > 0) {
    Set(cr, r_.Color("outline"));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  Set(cr, fill);
  cairo_fill(cr);
}

void ArrivalScene::DrawCard(cairo_t* cr, double t) const {
  const Timeline& tl = timeline_;
  if (t < tl.cardIn) return;
  const double w = 0.6 * W, h = 0.34 * H, x = (W - w) / 2, rest = 0.1 * H;
  double y;
  // Travels from -0.39 H to rest at 0.1 H. The easing's overshoot carries the card down to about
  // 0.15 H before it settles, and the clamp holds it there until cardOut.
  if (t < tl.cardOut) y = -h - 0.05 * H + (rest + h + 0.05 * H) * EaseOutBack((t - tl.cardIn) / (tl.cardLand - tl.cardIn));
  else y = rest - (rest + h + 0.05 * H) * Smooth((t - tl.cardOut) / 0.45);
  const double u = H / 720;
  cairo_save(cr);
  // A slight tilt while it swings in.
  double tilt = (t < tl.cardLand + 0.4) ? -0.05 * (1 - Clamp01((t - tl.cardIn) / 0.85)) : 0;
  // Moving the origin to the card's centre and back makes the rotation pivot there. The tilt takes
  // 0.85 s to vanish, which is the 0.45 s of travel plus the 0.4 s after landing, so it ends
  // without a jump.
  cairo_translate(cr, W / 2, y + h / 2);
  cairo_rotate(cr, tilt);
  cairo_translate(cr, -W / 2, -(y + h / 2));
  // Drop shadow, panel, band.
  RoundedRect(cr, x + 8 * u, y + 10 * u, w, h, 26 * u);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, 26 * u);
  Set(cr, r_.Color("card"));
  cairo_fill_preserve(cr);
  Set(cr, r_.Color("outline"));
  cairo_set_line_width(cr, 6 * u);
  cairo_stroke(cr);
  // The clip gives the band the panel's rounded corners. The inner restore lifts it again, so the
  // text is not clipped.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, 26 * u);
  cairo_clip(cr);
  Set(cr, r_.Color("cardBand"));
  cairo_rectangle(cr, x, y, w, 0.24 * h);
  cairo_fill(cr);
  cairo_restore(cr);

  Text(cr, "WEEK " + std::to_string(r_.week), W / 2, y + 0.19 * h, 30 * u, r_.Color("cardKicker"), 6 * u);
  Text(cr, r_.place, W / 2, y + 0.6 * h, 78 * u, r_.Color("cardText"), 10 * u);
  std::string line;
  for (std::size_t i = 0; i < tracks_.size(); ++i) line += (i ? "  \xE2\x80\xA2  " : "") + tracks_[i];
  Text(cr, line, W / 2, y + 0.86 * h, 24 * u, r_.Color("cardTracks"), 0);
  cairo_restore(cr);
}

void ArrivalScene::Draw(cairo_t* cr, double t) const {
  // The first call fills the cache although the method is const, so one scene must not be drawn
  // from several threads at once.
  if (!background_) {
    background_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W), int(H));
    cairo_t* bg = cairo_create(background_);
    DrawSky(bg);
    DrawYard(bg);
    cairo_destroy(bg);
  }
  cairo_save(cr);
  cairo_set_source_surface(cr, background_, 0, 0);
  cairo_paint(cr);
  DrawStars(cr, t);
  DrawFireflies(cr, t);
  DrawCast(cr, t);
  DrawCard(cr, t);
  // Fade in from black at the start and out at the end.
  double black = std::max(1 - Clamp01(t / 0.5), Smooth((t - timeline_.fadeOut) / (r_.seconds - timeline_.fadeOut)));
  // The larger of the two fades wins. Black is 1 at t = 0, 0.5 at 0.25 and gone from 0.5 on, until
  // fadeOut starts the last second's smooth return to 1.
  if (black > 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, black);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace cutscene
