#pragma once
// Musical styles: the drum grooves, bass lines, chord instruments and melody habits that give
// each stage its own sound. Patterns are 16 steps (one section); in drum rows 'x' is a hit,
// 'o' a soft hit; in bass rows 'R' is the chord's root, 'O' its octave, 'F' its fifth,
// 'T' its third, '-' holds the previous note and '.' is a rest.

#include <string>

namespace musicgen {

enum class ChordSound { Pad, Pluck, Keys, Bell, Power, Pulse, Organ };
enum class BassSound { Sine, Saw, Square, Pluck, Growl };
enum class KitSound { Acoustic, Electronic, Chip, Taiko, Metal, Brush };

struct Style {
  std::string name;
  const char* kick;
  const char* snare;
  const char* hat;
  const char* openHat;
  const char* perc;   // toms, rims, shakers or anvils, by kit
  const char* bass;
  const char* chords;  // where the chord instrument strikes ('x'), '-' sustains a pad
  KitSound kit;
  BassSound bassSound;
  ChordSound chordSound;
  ChordSound arpSound;  // the arpeggio's instrument
  bool arp;             // a quiet arpeggio from the B parts on
  bool sevenths;        // chords with their seventh
  bool pentatonic;      // the melody keeps to five notes of the scale
  double swing;         // off-beat eighths late by this share of a step
  double busy;          // 0 calm melody (long notes) to 1 busy (eighths and some sixteenths)
  double reverb;        // send level of the room
  double drive;         // saturation of bass and power chords
};

// The style with that name (names are checked when recipes load).
const Style& FindStyle(const std::string& name);

}  // namespace musicgen
