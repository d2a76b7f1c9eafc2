#pragma once
// The dialogue box's objects, for the play scene and the dialogue editor's test: a canvas over
// the touch pads holding the DialogueBox, its bubble (animated by the content's
// "dialogue_box" controller), the portrait above it and the line's text, and the blip, next
// line and theme tune players. The built-in portraits are the content's "Portrait <name>"
// pictures; without content a plain "bf" card stands in and the bubble is a plain panel, so
// the box still works (and still calls PlaySong at the end of "disappear").
#include "play/dialogue_box.h"

namespace Gloamreel {

// `withArt` false leaves the content's portraits and bubble unloaded (the plain card and box
// stand in): a play scene that can show no dialogue does not decode their big sheet.
DialogueBox* BuildDialogueBox(bool testMode, bool withArt = true);

}  // namespace Gloamreel
