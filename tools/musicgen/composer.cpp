/*
 * Composes a score from a recipe and a seed: first a tempo map of sections, then phrases of four
 * sections in which the opponent sings a two-section call and the player answers it. Pitches are
 * handled as scale degrees from the tonic, 0 being the tonic and 7 its octave, and become MIDI
 * notes only when a turn is written into the score. The tempo map must come first because it
 * resets all sections, and the style and tonics must be set before any turn is written. Every
 * choice comes from seeded generators, so the order of draws is part of the result.
 */
#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "rng.h"

namespace musicgen {

namespace {

// Semitones above the tonic for each degree. DegreeToSemitone picks the row by the numeric value
// of the mode, so the rows must stay in the order of the enumerators.
const int kScales[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
};

using Progression = std::array<int, 4>;

// Each number is the root degree of one section's chord, counted from 0, so {0, 4, 5, 3} in major
// is I, V, vi, IV. The first two chords carry the call and the last two the answer.
const std::vector<Progression>& ProgressionsFor(Mode mode) {
  static const std::vector<Progression> major{{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 4, 0, 5}, {0, 3, 4, 3},
                                              {5, 3, 0, 4}, {0, 2, 3, 4}, {3, 0, 4, 5}};
  static const std::vector<Progression> minor{{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6}, {5, 6, 0, 0},
                                              {0, 3, 4, 0}, {0, 5, 3, 4}, {3, 6, 0, 5}};
  static const std::vector<Progression> dorian{{0, 3, 0, 3}, {0, 6, 3, 0}, {0, 3, 6, 4}, {6, 3, 0, 0}};
  static const std::vector<Progression> mixolydian{{0, 6, 3, 0}, {0, 3, 6, 3}, {6, 3, 0, 4}, {0, 4, 6, 0}};
  switch (mode) {
    case Mode::Major: return major;
    case Mode::Minor: return minor;
    case Mode::Dorian: return dorian;
    case Mode::Mixolydian: return mixolydian;
  }
  return major;
}

// Plain division rounds toward zero, which would misplace degrees below the tonic. FloorDiv(-1, 7)
// is -1 and Mod(-1, 7) is 6, the top degree of the octave below. Both expect a positive b.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) { return ((a % b) + b) % b; }

// One note of a two-section turn: steps 0 to 31.
struct TurnNote {
  int step, steps, degree;
};
using Turn = std::vector<TurnNote>;

constexpr int kLowest = -3, kHighest = 9;  // the range a singer's tune keeps to, in degrees

bool Allowed(int degree, const Key& key, bool pentatonic) {
  if (!pentatonic) return true;
  int d = Mod(degree, 7);
  // Five notes: leave out the scale's fourth and seventh in major, second and sixth in minor.
  if (key.mode == Mode::Major || key.mode == Mode::Mixolydian) return d != 3 && d != 6;
  return d != 1 && d != 5;
}

int NearestChordTone(int target, int chord, bool sevenths, const Key& key, bool pentatonic, Rng& rng) {
  int best = target, bestDist = 1000;
  for (int d = kLowest; d <= kHighest; ++d) {
    if (!IsChordTone(d, chord, sevenths) || !Allowed(d, key, pentatonic)) continue;
    // A whole degree counts 4 and the random part at most 2, so a nearer tone always wins and
    // chance decides only between tones equally far above and below.
    int dist = std::abs(d - target) * 4 + rng.Range(0, 2);
    if (dist < bestDist) {
      bestDist = dist;
      best = d;
    }
  }
  return best;
}

// The rhythm of a call: notes on the grid, ending with a held note and a breath before the answer.
std::vector<std::pair<int, int>> CallRhythm(Rng& rng, double busy, bool sixteenths) {
  std::vector<std::pair<int, int>> r;
  const int end = rng.Chance(0.5) ? 28 : 30;  // leaves 2 or 4 steps of breath
  // Keeps back at least 4 or 6 steps for the closing note. No note or rest in the loop passes this
  // point, so that note is always long enough for MakeCall to treat as strong.
  const int lastAt = end - (busy > 0.5 ? 4 : 6);
  int pos = rng.Chance(0.25) ? 2 : 0;
  while (pos < lastAt) {
    // Mostly eighths, more sixteenth pairs and fewer long notes the busier the style.
    std::vector<double> w{sixteenths ? (busy - 0.3) * 1.2 : 0.0, 1.0 + 2.0 * busy, 0.12, 0.6 - 0.4 * busy,
                          0.2 - 0.15 * busy, 0.1 - 0.08 * busy};
    // The lengths in steps, in the same order as the weights above. Length 1 stands for a pair of
    // sixteenths.
    static const int durs[6] = {1, 2, 3, 4, 6, 8};
    // The sixteenth weight would be negative for a busy value under 0.3.
    for (double& x : w) x = std::max(x, 0.0);
    int d = durs[rng.Weighted(w)];
    if (d == 1) {
      if (pos + 2 > lastAt) break;
      r.push_back({pos, 1});
      r.push_back({pos + 1, 1});
      pos += 2;
      continue;
    }
    if (d == 3 && pos % 2 == 1) d = 2;
    // A note that would run into the closing note is cut: at step 22 with lastAt 24, a length of 6
    // becomes 2.
    if (pos + d > lastAt) d = lastAt - pos;
    if (d <= 0) break;
    r.push_back({pos, d});
    pos += d;
    if (rng.Chance(0.14 * (1.0 - busy)) && pos + 2 < lastAt) pos += 2;  // a short rest
  }
  if (pos < end) r.push_back({pos, end - pos});  // the held note that closes the call
  return r;
}

Turn MakeCall(Rng& rng, const Score& s, const Progression& prog, double busy, bool sixteenths, int startDegree) {
  const Style& st = *s.style;
  Turn t;
  int prev = startDegree;
  for (auto [step, steps] : CallRhythm(rng, busy, sixteenths)) {
    int chord = prog[step / kStepsPerSection];
    bool strong = step % 8 == 0 || steps >= 4;
    int deg;
    // Notes on a half bar and long ones are the ones heard against the harmony, so they land on
    // chord tones. The notes between them move freely by small steps.
    if (t.empty() || strong) {
      deg = NearestChordTone(prev + rng.Range(-2, 2), chord, st.sevenths, s.key, st.pentatonic, rng);
    } else {
      std::vector<double> w{0.12, 0.30, 0.14, 0.30, 0.10, 0.04};  // moves of -2..+3 degrees
      // Near either end of the range the weights lean back toward the middle, so the tune seldom
      // has to be clamped flat against a limit.
      if (prev > 6) w = {0.25, 0.40, 0.15, 0.15, 0.05, 0.0};
      if (prev < 1) w = {0.0, 0.10, 0.15, 0.40, 0.25, 0.10};
      int move = rng.Weighted(w) - 2;
      // A barred degree is passed over in the direction of the move. In pentatonic major, going up
      // one from 2 meets the barred 3 and lands on 4.
      deg = prev + move;
      while (!Allowed(deg, s.key, st.pentatonic)) deg += move >= 0 ? 1 : -1;
    }
    // The limits -3 and 9 reduce to degrees 4 and 2, which both pentatonic scales keep, so
    // clamping cannot produce a barred note.
    deg = std::clamp(deg, kLowest, kHighest);
    t.push_back({step, steps, deg});
    prev = deg;
  }
  return t;
}

// A repeated call keeps its rhythm and strong notes; a few weak notes move by a step.
Turn Vary(const Turn& call, Rng& rng, const Score& s) {
  Turn t = call;
  // The first and last notes stay put, so the call remains recognisable and still closes where it
  // did.
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i].step % 8 == 0 || t[i].steps >= 4 || !rng.Chance(0.25)) continue;
    int deg = t[i].degree + (rng.Chance(0.5) ? 1 : -1);
    if (Allowed(deg, s.key, s.style->pentatonic)) t[i].degree = std::clamp(deg, kLowest, kHighest);
  }
  return t;
}

// The answer: the call's rhythm, moved to the answering chords, ending on a point of rest.
Turn Respond(const Turn& call, Rng& rng, const Score& s, const Progression& prog, bool last) {
  const Style& st = *s.style;
  // Moves the tune by the distance between the two halves' first chords, taking the shorter way
  // round the octave, from -3 to 3. From chord 0 to chord 5 it goes down 2 rather than up 5.
  int shift = Mod(prog[2] - prog[0] + 3, 7) - 3;
  Turn t = call;
  for (std::size_t i = 0; i < t.size(); ++i) {
    TurnNote& n = t[i];
    int chord = prog[2 + n.step / kStepsPerSection];
    int deg = std::clamp(n.degree + shift, kLowest, kHighest);
    while (!Allowed(deg, s.key, st.pentatonic)) ++deg;
    if (n.step % 8 == 0 || n.steps >= 4) deg = NearestChordTone(deg, chord, st.sevenths, s.key, st.pentatonic, rng);
    else if (rng.Chance(0.2)) deg += rng.Chance(0.5) ? 1 : -1;
    n.degree = std::clamp(deg, kLowest, kHighest);
  }
  if (!t.empty()) {
    // The last phrase comes home to the tonic, and earlier ones rest on the root of their fourth
    // chord.
    int target = last ? 0 : prog[3];
    int best = t.back().degree, bestDist = 1000;
    // Tries that degree in each octave within range and takes the one nearest the note before. For
    // target 4 after degree 1, the choice is between -3 and 4, and 4 wins by a distance of 3 to 4.
    for (int d = target - 7; d <= target + 14; d += 7) {
      if (d < kLowest || d > kHighest) continue;
      int dist = std::abs(d - (t.size() > 1 ? t[t.size() - 2].degree : d));
      if (dist < bestDist) bestDist = dist, best = d;
    }
    t.back().degree = best;
  }
  return t;
}

// Lanes follow the tune: left for the low notes of the turn, right for the high ones. A rising
// note never moves left and a falling one never moves right; a repeated pitch keeps its lane,
// and a change of pitch always changes lane unless it is already at the edge.
void AssignLanes(std::vector<SungNote*>& turn) {
  if (turn.empty()) return;
  int lo = turn[0]->degree, hi = lo;
  for (const SungNote* n : turn) lo = std::min(lo, n->degree), hi = std::max(hi, n->degree);
  const int span = hi - lo + 1;
  int prevLane = -1, prevDeg = 0;
  for (SungNote* n : turn) {
    // Splits the turn's own range into four equal bands. With degrees 0 to 7 the span is 8, so 0
    // and 1 fall in lane 0 and 2 and 3 in lane 1.
    int lane = std::min(3, (n->degree - lo) * 4 / span);
    if (prevLane >= 0) {
      // The band is only a first guess. A step from 0 to 1 stays within lane 0's band, so the
      // second note is pushed to lane 1 to show the rise.
      if (n->degree > prevDeg) lane = std::max(lane, std::min(3, prevLane + 1));
      else if (n->degree < prevDeg) lane = std::min(lane, std::max(0, prevLane - 1));
      else lane = prevLane;
    }
    n->lane = lane;
    prevLane = lane;
    prevDeg = n->degree;
  }
}

void BuildTempoMap(Score& s, int count, int bpm, const std::vector<TempoChange>& changes) {
  // Replaces all sections with blank ones, so chords, parts and intensities must be filled in
  // afterwards.
  s.sections.assign(count, Section{});
  double t = 0;
  int current = bpm;
  for (int i = 0; i < count; ++i) {
    for (const TempoChange& c : changes)
      if (c.section == i) {
        current = c.bpm;
        s.sections[i].tempoChange = true;
      }
    Section& sec = s.sections[i];
    sec.bpm = current;
    // A step is a quarter of a beat: 125 ms at 120 bpm, which makes a section 2000 ms long.
    sec.stepMs = 60000.0 / current / 4.0;
    sec.startMs = t;
    t += sec.stepMs * kStepsPerSection;
  }
  s.endMs = t;
}

void EmitTurn(Score& s, const Turn& turn, int firstSection, int singer, Rng& rng) {
  static const int vowels[2][4] = {{0, 1, 2, 1}, {0, 3, 4, 1}};  // ah oh uh oh / ah eh ee oh
  std::vector<SungNote*> placed;
  std::size_t begin = s.melody.size();
  for (const TurnNote& tn : turn) {
    SungNote n;
    n.singer = singer;
    n.section = firstSection + tn.step / kStepsPerSection;
    n.step = tn.step % kStepsPerSection;
    n.steps = tn.steps;
    n.degree = tn.degree;
    n.midi = s.tonicMidi[singer] + DegreeToSemitone(s.key, tn.degree);
    int endStep = tn.step + tn.steps;
    double start = s.TimeAt(n.section, n.step);
    // A note may end exactly where its turn does. Step 32 becomes step 0 two sections on, and
    // TimeAt answers with the song's end if no such section exists.
    double end = s.TimeAt(firstSection + endStep / kStepsPerSection, endStep % kStepsPerSection);
    n.timeMs = RoundMs(start);
    // Leaves 0.18 of a step silent before the next note, 22.5 ms at 120 bpm, so that repeated
    // pitches stay separate.
    n.lengthMs = RoundMs(end - start - 0.18 * s.sections[n.section].stepMs);
    n.vowel = vowels[singer][rng.Range(0, 3)];
    n.vowelEnd = rng.Chance(0.3) ? vowels[singer][rng.Range(0, 3)] : n.vowel;
    s.melody.push_back(n);
  }
  // Pointers are taken only after all notes are in, because a growing vector may move its elements
  // and leave earlier pointers dangling.
  for (std::size_t i = begin; i < s.melody.size(); ++i) placed.push_back(&s.melody[i]);
  AssignLanes(placed);
}

// Faster songs get a calmer rhythm, so the number of notes per second stays singable. At 175 bpm
// the style's value drops by 0.25.
double Busy(const Style& st, int bpm) { return std::clamp(st.busy - (bpm - 120) / 220.0, 0.1, 0.9); }

std::vector<int> PartPlan(int phrases) {
  static const int plan[] = {kVerse, kVerse, kChorus, kChorus, kBridge, kVerse, kChorus, kChorus,
                             kBridge, kChorus, kChorus, kVerse, kChorus, kChorus};
  std::vector<int> parts;
  for (int i = 0; i < phrases; ++i) parts.push_back(plan[i % 14]);
  // A plan of two phrases would otherwise be two verses with no chorus.
  if (phrases < 4 && phrases > 1) parts.back() = kChorus;
  return parts;
}

int Intensity(int part) { return part == kChorus ? 3 : part == kBridge ? 1 : 2; }

// Fills the body: phrases of call and answer over the parts' progressions.
void ComposePhrases(Score& s, Rng& rng, int firstSection, const std::vector<int>& parts, int bpm) {
  const Style& st = *s.style;
  const auto& progs = ProgressionsFor(s.key.mode);
  Progression prog[3];
  int pick[3];
  // The three parts get different progressions. Each retry loop ends because every mode's list
  // holds at least four.
  pick[0] = rng.Range(0, static_cast<int>(progs.size()) - 1);
  do pick[1] = rng.Range(0, static_cast<int>(progs.size()) - 1);
  while (pick[1] == pick[0] && progs.size() > 1);
  do pick[2] = rng.Range(0, static_cast<int>(progs.size()) - 1);
  while ((pick[2] == pick[0] || pick[2] == pick[1]) && progs.size() > 2);
  for (int i = 0; i < 3; ++i) prog[i] = progs[pick[i]];

  double busy = Busy(st, bpm);
  // Sixteenths are kept for busy styles that are nearly straight and not too fast.
  bool sixteenths = busy > 0.5 && st.swing < 0.12 && bpm <= 150;
  // Verse and chorus each have one motif that returns throughout the song. The bridge's entry
  // stays empty, because a new call is made for each bridge.
  Turn motif[3];
  motif[kVerse] = MakeCall(rng, s, prog[kVerse], busy, sixteenths, 2);
  motif[kChorus] = MakeCall(rng, s, prog[kChorus], std::min(busy + 0.1, 0.9), sixteenths, 4);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    int part = parts[k];
    int base = firstSection + static_cast<int>(k) * 4;
    for (int b = 0; b < 4; ++b) {
      Section& sec = s.sections[base + b];
      sec.part = part;
      sec.chord = prog[part][b];
      sec.intensity = Intensity(part);
      sec.player = b >= 2;
      sec.phraseStart = b == 0;
      sec.phraseEnd = b == 3;
    }
    // Varies the original motif rather than the previous variant, so changes do not pile up from
    // one verse to the next.
    Turn call = part == kBridge ? MakeCall(rng, s, prog[kBridge], busy * 0.6, false, 3) : Vary(motif[part], rng, s);
    Turn answer = Respond(call, rng, s, prog[part], k + 1 == parts.size());
    EmitTurn(s, call, base, kOpponent, rng);
    EmitTurn(s, answer, base + 2, kPlayer, rng);  // in a tune without words: the second lead
  }
}

void SetTonics(Score& s) {
  // The opponent gets the key's root in the octave starting at MIDI 45: root 9 gives 45, root 0
  // gives 48 and root 8 gives 56. The player sings the same degrees an octave higher.
  int low = 45 + Mod(s.key.root - 9, 12);  // from A2 to G#3
  s.tonicMidi[kOpponent] = low;
  s.tonicMidi[kPlayer] = low + 12;
}

}  // namespace

double RoundMs(double ms) { return std::round(ms * 1000.0) / 1000.0; }

int DegreeToSemitone(const Key& key, int degree) {
  // Degrees run on through the octaves in both directions. In major, 8 is 12 + 2 = 14 semitones
  // and -1 is -12 + 11 = -1.
  return 12 * FloorDiv(degree, 7) + kScales[static_cast<int>(key.mode)][Mod(degree, 7)];
}

bool IsChordTone(int degree, int chordRoot, bool sevenths) {
  // Counts scale degrees up from the chord's root, whatever the octave. Degree 0 over chord 5
  // gives Mod(-5, 7) = 2, the chord's third.
  int d = Mod(degree - chordRoot, 7);
  return d == 0 || d == 2 || d == 4 || (sevenths && d == 6);
}

double Score::TimeAt(int section, double step) const {
  if (section >= static_cast<int>(sections.size())) return endMs;
  const Section& sec = sections[section];
  double t = sec.startMs + step * sec.stepMs;
  double whole = std::floor(step);
  // Only whole steps 2, 6, 10 and 14, the off-beat eighths, are delayed. A swing of 0.2 at 125 ms
  // a step makes them 25 ms late.
  if (style && style->swing > 0 && whole == step && static_cast<int>(whole) % 4 == 2) t += style->swing * sec.stepMs;
  return t;
}

Score ComposeSong(const SongRecipe& r) {
  Score s;
  s.key = r.key;
  s.style = &FindStyle(r.style);
  s.seed = r.seed;
  SetTonics(s);

  // Intro (2 sections), phrases of 4, outro (2): as many phrases as come closest to the length asked.
  int best = 1;
  double bestErr = 1e18;
  // Each length is tried with the full tempo map, since tempo changes make sections unequal. At a
  // steady 120 bpm, a request for 90 seconds compares 88.5 for ten phrases with 96.5 for eleven
  // and takes ten. A tie keeps the shorter song.
  for (int p = 1; p <= 60; ++p) {
    Score trial;
    BuildTempoMap(trial, 4 + 4 * p, r.bpm, r.changes);
    double err = std::fabs(trial.endMs / 1000.0 + 0.5 - r.seconds);
    if (err < bestErr) bestErr = err, best = p;
  }
  const int count = 4 + 4 * best;
  for (const TempoChange& c : r.changes)
    if (c.section >= count - 2)
      throw RecipeError(r.file, "tempo change at section " + std::to_string(c.section) +
                                    " is past the song's last sung section " + std::to_string(count - 3));
  BuildTempoMap(s, count, r.bpm, r.changes);
  // Half a second for the last chord to ring, already counted in the search above.
  s.totalMs = s.endMs + 500.0;

  Rng rng(r.seed);
  Rng melodyRng = rng.Fork(1);
  s.sections[0].chord = 0;
  // The intro ends on the dominant, which leads into the first phrase.
  s.sections[1].chord = 4;
  s.sections[0].intensity = 1;
  s.sections[1].intensity = 1;
  s.sections[0].phraseStart = true;
  s.sections[1].phraseEnd = true;
  ComposePhrases(s, melodyRng, 2, PartPlan(best), r.bpm);
  for (int i = count - 2; i < count; ++i) {
    s.sections[i].part = kOutro;
    s.sections[i].chord = 0;
    // The outro plays one more section at normal strength. The last has intensity 0, which the
    // arrangement renders as a single held ending.
    s.sections[i].intensity = i == count - 2 ? 2 : 0;
    s.sections[i].player = false;
  }
  s.sections[count - 2].phraseStart = true;
  return s;
}

Score ComposeMusic(const MusicRecipe& r) {
  Score s;
  s.key = r.key;
  s.style = &FindStyle(r.style);
  s.seed = r.seed;
  s.loop = r.loop;
  SetTonics(s);
  // Must come before any turn is written, because EmitTurn works out the MIDI pitches from these
  // tonics.
  s.tonicMidi[kOpponent] += 12;  // the tune is played an octave above the singers' range
  s.tonicMidi[kPlayer] += 12;
  Rng rng(r.seed);
  Rng melodyRng = rng.Fork(1);
  if (r.loop) {
    // A loop is made of whole phrases, so 10 bars become 8 and anything under 4 becomes 4.
    int phrases = std::max(1, r.bars / 4);
    BuildTempoMap(s, phrases * 4, r.bpm, {});
    ComposePhrases(s, melodyRng, 0, PartPlan(phrases), r.bpm);
    // No extra time at the end, since a loop has to restart exactly on the beat.
    s.totalMs = s.endMs;
  } else {
    // A jingle: a rising figure over the dominant, landing on the tonic chord, which rings.
    BuildTempoMap(s, std::max(2, r.bars), r.bpm, {});
    for (std::size_t i = 0; i < s.sections.size(); ++i) {
      // Chords 0 and 3 alternate until the last two sections, which are the dominant and the
      // tonic. Four bars give 0, 3, 4, 0.
      s.sections[i].chord = i + 2 < s.sections.size() ? static_cast<int>(i % 2) * 3 : (i + 1 < s.sections.size() ? 4 : 0);
      s.sections[i].intensity = i + 1 < s.sections.size() ? 2 : 0;
      s.sections[i].part = i + 1 < s.sections.size() ? kChorus : kOutro;
      s.sections[i].phraseStart = i == 0;
    }
    // At least two sections were built, so this is never negative.
    int penult = static_cast<int>(s.sections.size()) - 2;
    // Each entry is start step, length and degree. The figure climbs to degree 8, a step above the
    // tonic's octave, and the closing note settles on 7.
    Turn fig{{0, 2, 0}, {2, 2, 2}, {4, 2, 4}, {6, 2, 7}, {8, 4, 6}, {12, 4, 8}};
    EmitTurn(s, fig, penult, kOpponent, melodyRng);
    Turn end{{0, 16, 7}};
    EmitTurn(s, end, penult + 1, kOpponent, melodyRng);
    s.totalMs = s.endMs + 1500.0;
  }
  return s;
}

}  // namespace musicgen
