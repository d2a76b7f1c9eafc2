#pragma once
// The character rig: a cartoon body (legs, hips, torso, two arms, neck, head) posed by a few
// numbers and hand and foot targets, solved with two-bone IK and drawn in flat colours with
// bold ink outlines. Each character supplies its build, colours and drawing hooks for what
// makes it itself (hair, hats, clothes, props).
#include <functional>

#include "draw.h"

namespace artgen {

enum class Eyes { Open, Happy, Closed, Squint, Wide, Focused, Sad, Dead };
enum class Mouth { Smile, Grin, Open, Wide, Oh, Grimace, Frown, Flat, Smirk, Wail };
enum class Brows { Neutral, Raised, Angry, Worried, None };
enum class Hand { Fist, Open, Point, Mic, Hold };

struct Face {
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  Brows brows = Brows::Neutral;
  P gaze;               // pupil offset, -1..1 in each axis (local: +x = the way the character faces)
  double open = 1;      // how far an open mouth opens, 0..1.3
  bool sweat = false;   // drops of sweat on the brow (a miss)
  bool tears = false;   // streaming tears (crying)
  bool blush = true;
};

struct Build {
  double legLen = 132;    // hip joint to ankle
  double hipW = 22;       // half distance between the hip joints
  double torsoLen = 104;  // hip centre to neck base
  double shoulderW = 44;  // half width of the torso at the shoulders
  double waistW = 36;     // half width at the waist
  double headR = 60, headRy = 56;
  double neck = 10;
  double armLen = 118;  // shoulder to wrist
  double armR = 12.5, foreR = 11, handR = 14;
  double thighR = 17, shinR = 14;
  double footLen = 46, footH = 22;
  double belly = 0;  // extra roundness of the torso's front
};

// All pose values are in the character's local frame: +x is the way it faces.
struct Pose {
  P hip;                  // hip centre offset from standing height (+y = lower)
  double lean = 0;        // torso tilt in radians (+ = towards +x)
  double stretch = 1;     // torso length scale
  double headTilt = 0;    // extra head rotation
  P headShift;
  P handF{40, -30}, handB{-40, -10};  // hand targets relative to their shoulder
  double elbowF = 1, elbowB = -1;     // elbow bend side
  Hand gripF = Hand::Fist, gripB = Hand::Fist;
  double handAngleF = 0, handAngleB = 0;  // rotation of a held item
  P footF{26, 0}, footB{-24, 0};          // ankle x and lift (-y) from the ground
  double hairSwing = 0;                   // -1..1, hair and loose cloth lag
  Face face;
  double tint = 0;  // 0..1, the cold tint of a miss
};

// Solved joint positions of one pose (canvas coordinates, origin between the feet on the ground).
struct Joints {
  P hip, hipF, hipB, neck, shoulderF, shoulderB;
  P elbowF, elbowB, wristF, wristB;
  P kneeF, kneeB, ankleF, ankleB;
  P head;  // head centre
  double headAngle = 0, lean = 0;
  std::vector<P> torso;  // outline of the torso (closed)
};

struct Look;
using Hook = std::function<void(Cr, const Look&, const Joints&, const Pose&)>;

struct Look {
  Build build;
  Color skin, hair, top, bottom, shoes, accent, iris = Color::Hex(0x2a1a3a);
  Color sleeve{0, 0, 0, 0};  // defaults to `top` when alpha is 0
  Color legs{0, 0, 0, 0};    // lower legs (socks, fur); defaults to `bottom` when alpha is 0
  bool shortSleeves = false, shorts = false;
  bool coat = false;  // the top colour runs down the whole torso (coats, robes, fur)
  double line = kLine;
  // Hooks, each drawn in canvas coordinates (the head hooks in head space: origin at the head
  // centre, rotated with the head, +x forward).
  Hook behind;      // before anything (capes, tails, long hair behind the body)
  Hook hairBack;    // head space, before the head
  Hook hairFront;   // head space, after the face
  Hook hat;         // head space, last of the head
  Hook overLegs;    // after the legs, before the torso (skirts, robes, coat tails)
  Hook torso;       // after the torso fill (clothes details), clipped to the torso
  Hook collar;      // after the torso, before the head (scarves, collars, headphones)
  Hook itemB;       // held by the back hand (drawn before the back hand)
  Hook itemF;       // held by the front hand (drawn after the front hand)
  Hook front;       // after everything
  Hook faceUnder;   // head space, on the skin before the face (beards, freckles, screens)
  Hook face;        // replaces the standard face when set (head space)
  bool drawHead = true;
  bool boxHead = false;  // a rounded box instead of a round head (screens, robots)
  bool ears = true;
};

Joints Solve(const Look& look, const Pose& pose);
// Draws only the posed head (hair, hat and face) with its centre at (0, 0).
void DrawHeadOnly(Cr cr, const Look& look, const Pose& pose, int facing);
// Draws the posed character with its feet centred on (0, 0). `facing` -1 mirrors it.
void DrawCharacter(Cr cr, const Look& look, const Pose& pose, int facing);

// Pieces the hooks reuse.
void DrawFace(Cr cr, const Look& look, const Face& face, double R, double Ry);
void DrawMic(Cr cr, P at, double angle, double scale = 1);
void DrawHand(Cr cr, const Look& look, P at, double angle, Hand grip);
// Sweat drop and tear helpers in head space.
void DrawDrop(Cr cr, P at, double size, const Color& c);

}  // namespace artgen
