// The health-bar icons: every character's head, cheerful and losing. The player's faces left,
// the others face right, so both look towards the middle of the bar.
#include "characters.h"
#include "fit.h"
#include "items.h"

namespace artgen {

namespace {
constexpr int kIcon = 150;
}  // namespace

Pose IconPose(const CharacterDef& def, bool losing) {
  Pose p;
  p.face = def.acting.idleFace;
  if (!losing) {
    p.face.mouth = Mouth::Grin;
    if (p.face.eyes == Eyes::Focused) p.face.eyes = Eyes::Open;
    p.face.gaze = {0.6, 0};
  } else {
    p.face.eyes = Eyes::Sad;
    p.face.mouth = Mouth::Wail;
    p.face.open = 0.7;
    p.face.brows = Brows::Worried;
    p.face.sweat = true;
    p.face.gaze = {0.2, 0.6};
    p.headTilt = 0.12;
  }
  return p;
}

namespace {

void DrawIcons(Sheet& sheet) {
  for (const std::string& id : AllCharacterIds()) {
    CharacterDef def = GetCharacter(id);
    for (int losing = 0; losing < 2; ++losing) {
      sheet.Animation("Icon " + id + (losing ? " Losing" : ""), 24, false, kPivotCentre);
      Canvas c(kIcon, kIcon);
      Pose pose = IconPose(def, losing);
      DrawFitted(c.cr(), {6, 6, kIcon - 12.0, kIcon - 12.0}, 260,
                 [&](Cr cr) { DrawHeadOnly(cr, def.look, pose, def.facing); });
      sheet.Frame(c);
    }
  }
}

}  // namespace

Item IconsItem() {
  std::vector<std::string> palettes = AllCharacterIds();
  return {"icons", palettes, 1.0, DrawIcons};
}

}  // namespace artgen
