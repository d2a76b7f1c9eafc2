#pragma once
// CoreStatics: the reset of the state the core keeps in statics (GlobalDataSfutt, the beat
// clock and its handlers, the song catalogue, the week's results), back to what a fresh process
// has. GameStatics::ResetAll starts with it; the core's own tests call it alone, as they link
// nothing above the core.
//
// Whatever in the core gains static state adds its reset here.

namespace Gloamreel {

class CoreStatics {
 public:
  static void ResetAll();
};

}  // namespace Gloamreel
