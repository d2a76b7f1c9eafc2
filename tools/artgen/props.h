#pragma once
// Clothing, headwear and hand-held props shared by the characters. Head pieces are drawn in
// head space (origin at the head centre, +x forward, R and Ry the head radii); hand props at a
// hand position with the forearm's angle.
#include "rig.h"

namespace artgen {

// Where a hand is and which way its forearm points.
struct Grip {
  P at;
  double angle;
};
Grip HandGrip(const Joints& j, bool front);

// ---- head space ----
void DrawCap(Cr cr, double R, double Ry, const Color& crown, const Color& brim);
void DrawBeanie(Cr cr, double R, double Ry, const Color& knit, const Color& band, double swing);
void DrawStrawHat(Cr cr, double R, double Ry, const Color& straw, const Color& band);
void DrawSouwester(Cr cr, double R, double Ry, const Color& oilcloth);
void DrawSailorCap(Cr cr, double R, double Ry, const Color& white, const Color& band);
void DrawGlasses(Cr cr, double R, double Ry, const Color& frame, bool round);
void DrawGoggles(Cr cr, double R, double Ry, const Color& strap, const Color& lens);
void DrawMoustache(Cr cr, double R, double Ry, const Color& hair);
void DrawBeard(Cr cr, double R, double Ry, const Color& hair, double size);

// ---- hand props (drawn at a grip; "up" of the prop is -y before rotation) ----
void DrawBaton(Cr cr, Grip g);
void DrawSpatula(Cr cr, Grip g);
void DrawLanternPole(Cr cr, Grip g, const Color& paper, double swing);
void DrawSkateboard(Cr cr, Grip g, const Color& deck);
void DrawWateringCan(Cr cr, Grip g, const Color& tin);
void DrawStormLantern(Cr cr, Grip g, const Color& glass);
void DrawHammer(Cr cr, Grip g);
void DrawTelescope(Cr cr, Grip g, const Color& brass);

// A robe or coat skirt from the hips down to `length` (0 = hips, 1 = just above the ankles),
// flaring outwards, with a trim band at the hem.
void DrawRobe(Cr cr, const Joints& j, const Build& b, const Color& cloth, const Color& trim, double length,
              double flare = 1);
// Freckles across the nose (head space).
void DrawFreckles(Cr cr, double R, double Ry);

// Horizontal stripes across the current clip (for shirts): `count` bands of `c` starting at y0.
void DrawStripes(Cr cr, double y0, double y1, int count, const Color& c);

}  // namespace artgen
