#pragma once
// Composing a song: its form (intro, four-bar phrases, outro), the tempo map, one chord per
// section and the sung melody. A phrase is a call and its response: the opponent sings the
// first two sections, the player answers in the next two with the same rhythm, so the chart
// made from the melody alternates between the two rows.

#include <cstdint>
#include <string>
#include <vector>

#include "recipe.h"
#include "style.h"

namespace musicgen {

constexpr int kStepsPerSection = 16;

enum Singer { kOpponent = 0, kPlayer = 1 };

// Parts of the form. Body parts are 0 (verse), 1 (chorus) and 2 (bridge).
enum Part { kIntro = -1, kOutro = -2, kVerse = 0, kChorus = 1, kBridge = 2 };

struct Section {
  double startMs = 0;
  double stepMs = 0;
  int bpm = 0;
  bool player = false;  // the player's section (mustHitSection)
  bool tempoChange = false;
  int part = kIntro;
  int chord = 0;      // scale degree of the chord's root
  int intensity = 1;  // 0 silent, 1 light, 2 groove, 3 full
  bool phraseStart = false;
  bool phraseEnd = false;
};

struct SungNote {
  int singer = kOpponent;
  int section = 0;
  int step = 0;   // first step within its section
  int steps = 1;  // length on the grid
  double timeMs = 0;    // when it starts, from the start of the audio
  double lengthMs = 0;  // how long the voice holds it
  int degree = 0;       // scale degree from the singer's tonic
  int midi = 60;
  int lane = 0;  // chart lane 0-3, following the contour of the tune
  int vowel = 0, vowelEnd = 0;
};

struct Score {
  Key key;
  const Style* style = nullptr;
  std::uint64_t seed = 0;
  std::vector<Section> sections;
  std::vector<SungNote> melody;  // in time order
  double endMs = 0;    // end of the last section
  double totalMs = 0;  // length of the audio, ring-out included
  int tonicMidi[2] = {48, 60};  // each singer's tonic
  bool loop = false;            // a loop: the ring-out wraps around to the start

  // Time of a (possibly fractional) step of a section, with the style's swing applied.
  double TimeAt(int section, double step) const;
};

// Scale helpers.
int DegreeToSemitone(const Key& key, int degree);
bool IsChordTone(int degree, int chordRoot, bool sevenths);

// A song from its recipe. Throws RecipeError when the tempo changes fall outside the song.
Score ComposeSong(const SongRecipe& recipe);
// A piece of menu music: phrases of four sections with an instrumental tune (singer kOpponent
// marks the tune's notes), no intro or outro when it loops.
Score ComposeMusic(const MusicRecipe& recipe);

// Rounds to whole microseconds, the precision charts and melody files are written with.
double RoundMs(double ms);

}  // namespace musicgen
