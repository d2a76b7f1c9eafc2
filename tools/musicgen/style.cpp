#include "style.h"

#include <stdexcept>
#include <vector>

namespace musicgen {

namespace {

// clang-format off
const std::vector<Style>& Styles() {
  static const std::vector<Style> styles{
    // Rehearsal: a warm, swung practice-room groove with electric piano.
    {"lofi",
     "x.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.o.", "................", "..............o.",
     "R.....R-..F.....", "x.........x.....",
     KitSound::Brush, BassSound::Sine, ChordSound::Keys, ChordSound::Bell, false, true, false, 0.30, 0.35, 0.30, 0.0},
    // Backyard: syncopated funk with clipped chord stabs.
    {"funk",
     "x..x..x...x..x..", "....x.......x..o", "xoxoxoxoxoxoxoxo", "......x.........", "..o.......o.....",
     "R..R..O.R.F..R.T", "..x...x...x...x.",
     KitSound::Acoustic, BassSound::Pluck, ChordSound::Pluck, ChordSound::Pluck, false, true, false, 0.10, 0.60, 0.20, 0.3},
    // Lantern Hall: drums of the festival and a plucked zither, five-note tunes.
    {"festival",
     "x.......x.x.....", "....x.......x...", "..x...x...x...x.", "................", "x..x..x.x..x.x..",
     "R...F...R...O...", "x.....x.x.......",
     KitSound::Taiko, BassSound::Sine, ChordSound::Pluck, ChordSound::Bell, true, false, true, 0.0, 0.50, 0.35, 0.0},
    // Rooftop: neon synth pop, four on the floor, saw pads and a running arpeggio.
    {"synthwave",
     "x...x...x...x...", "....x.......x...", "..x...x...x...x.", "..............x.", "................",
     "RRORRRORRRORRROR", "x---------------",
     KitSound::Electronic, BassSound::Saw, ChordSound::Pad, ChordSound::Pulse, true, false, false, 0.0, 0.55, 0.40, 0.2},
    // Boardwalk: bright surf pop with a bouncing bass.
    {"surf",
     "x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "......x.......x.", "oxoxoxoxoxoxoxox",
     "R...F...R.F.O...", "x.x...x.x.x...x.",
     KitSound::Acoustic, BassSound::Pluck, ChordSound::Organ, ChordSound::Pluck, false, false, false, 0.15, 0.55, 0.25, 0.1},
    // Arcade: chip tune, square waves and noise drums.
    {"chip",
     "x.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "..............x.",
     "R.R.O.R.R.R.O.R.", "x---------------",
     KitSound::Chip, BassSound::Square, ChordSound::Pulse, ChordSound::Pulse, true, false, false, 0.0, 0.75, 0.10, 0.0},
    // Greenhouse: soft bossa with rim clicks and a marimba.
    {"bossa",
     "x..x....x..x....", "................", "x.xxx.xxx.xxx.xx", "................", "..x..x....x..x..",
     "R..F-.R.F..R-.F.", "x..x..x...x..x..",
     KitSound::Brush, BassSound::Sine, ChordSound::Keys, ChordSound::Bell, true, true, false, 0.0, 0.45, 0.30, 0.0},
    // Lighthouse: stormy rock, driven bass and power chords.
    {"storm",
     "x.x...x.x.x...x.", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x.", "................",
     "RRRRRRRRRRRRRRRR", "x.....x.x.......",
     KitSound::Acoustic, BassSound::Growl, ChordSound::Power, ChordSound::Pluck, false, false, false, 0.0, 0.65, 0.25, 0.6},
    // Snowfield: slow half-time bells under a wide pad.
    {"frost",
     "x.........x.....", "........x.......", "x...x...x...x...", "................", "......o.......o.",
     "R-------F-------", "x---------------",
     KitSound::Electronic, BassSound::Sine, ChordSound::Pad, ChordSound::Bell, true, true, false, 0.0, 0.30, 0.55, 0.0},
    // Foundry: industrial stomp with anvil strikes.
    {"forge",
     "x...x..xx...x...", "....x.......x...", "x.xxx.xxx.xxx.xx", "................", "..x.....x.x...x.",
     "R.RR.R.RR.RR.R.O", "x.....x.....x...",
     KitSound::Metal, BassSound::Growl, ChordSound::Power, ChordSound::Bell, false, false, false, 0.0, 0.60, 0.20, 0.7},
    // Observatory: broken beats, star-like bells and a soft pad.
    {"cosmic",
     "x.........x.x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "..........x.....", "......o.......o.",
     "R-----F-R---O---", "x---------------",
     KitSound::Electronic, BassSound::Saw, ChordSound::Pad, ChordSound::Bell, true, true, false, 0.05, 0.45, 0.50, 0.1},
  };
  return styles;
}
// clang-format on

}  // namespace

const Style& FindStyle(const std::string& name) {
  for (const Style& s : Styles()) {
    if (s.name != name) continue;
    for (const char* row : {s.kick, s.snare, s.hat, s.openHat, s.perc, s.bass, s.chords})
      if (std::string(row).size() != 16) throw std::logic_error("style " + name + " has a pattern not 16 steps long");
    return s;
  }
  throw std::runtime_error("unknown style " + name);
}

}  // namespace musicgen
