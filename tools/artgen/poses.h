#pragma once
// The shared acting of the singers: the idle bop, the four sing poses (screen directions) and
// their miss variants, as frame sequences over the rig.
#include <string>

#include "rig.h"
#include "sheet.h"

namespace artgen {

enum class Act { Idle, Left, Down, Up, Right };

struct Acting {
  double energy = 1;          // scales leans and reaches
  Hand freeGrip = Hand::Open; // the gesturing hand
  bool mic = true;            // front hand holds a microphone
  P restHandB{-10, 98};       // where the free hand rests (props held there must show)
  Face idleFace;              // expression while bopping
  Face singFace;              // base expression while singing (mouth set per frame)
};

// Pose of `act` at frame `frame` (0-based) of the animation, for a character facing `facing`
// (+1 right, -1 left). Screen directions are turned into the character's own frame here.
Pose SingerPose(const Look& look, const Acting& acting, Act act, int frame, bool miss, int facing);

struct SheetLayout {
  int width = 460, height = 480;
  int ground = 16;  // pixels from the bottom edge to the soles
};

// Adds "<prefix> Idle" (8 frames), "<prefix> Sing Left/Down/Up/Right" (4 frames each) and, when
// `misses`, "<prefix> Sing <dir> Miss" (4 frames each) to the sheet.
void AddSingerAnimations(Sheet& sheet, const std::string& prefix, const Look& look, const Acting& acting, int facing,
                         const SheetLayout& layout, bool misses);

// Draws one pose onto a fresh canvas of the layout's size.
void RenderPose(Canvas& c, const Look& look, const Pose& pose, int facing, const SheetLayout& layout);

inline const char* kActNames[5] = {"Idle", "Sing Left", "Sing Down", "Sing Up", "Sing Right"};

}  // namespace artgen
