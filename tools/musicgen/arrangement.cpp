/*
 * Renders a composed score to interleaved stereo samples, section by section, with each instrument
 * adding its notes to one shared mix buffer. The style's step patterns say where notes fall, and a
 * section's intensity thins or fills them: 0 is an ending, 1 is light, 3 is full. All timing goes
 * through the score's TimeAt, so swing and tempo changes reach every part alike. The reverb, the
 * loop wrap, the mastering and the fade then run in that order, because each needs the finished
 * result of the one before.
 */
#include "arrangement.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "instruments.h"
#include "rng.h"

namespace musicgen {

namespace {

constexpr double kTailSeconds = 3.0;  // room for ringing notes past the end

// In a pattern row 'x' is a full hit and 'o' a soft one. Vel gives 1.0 for every other character
// too, so it means something only where Hit is true.
bool Hit(const char* row, int step) { return row[step] == 'x' || row[step] == 'o'; }
double Vel(const char* row, int step) { return row[step] == 'o' ? 0.45 : 1.0; }

// Chord tones (as MIDI notes) of a section's chord, voiced around middle C.
std::vector<int> ChordNotes(const Score& s, int chord, bool sevenths, bool power) {
  // The root is only ever lowered: in a major key with root 0, chord 4 stays at 55 while chord 5
  // drops from 57 to 45.
  int root = 48 + s.key.root + DegreeToSemitone(s.key, chord);
  while (root > 55) root -= 12;
  // Root, fifth and octave without a third, so the same shape fits major and minor chords. These
  // notes skip the folding below and keep the root at the bottom.
  if (power) return {root, root + 7, root + 12};
  std::vector<int> notes;
  // Stacking every other scale degree lets the key decide whether a chord is major or minor. With
  // key root 0 in major, chord 0 gives 48, 52, 55, which fold to 60, 64, 55.
  for (int k : {0, 2, 4}) notes.push_back(48 + s.key.root + DegreeToSemitone(s.key, chord + k));
  if (sevenths) notes.push_back(48 + s.key.root + DegreeToSemitone(s.key, chord + 6));
  // Keep the voicing in one octave above G3 so the chords sit under the singers.
  for (int& n : notes) {
    while (n < 55) n += 12;
    while (n > 67) n -= 12;
  }
  // Folding can put the root above the fifth. PlayChords spreads and strums the voices by index,
  // so they must run from low to high.
  std::sort(notes.begin(), notes.end());
  return notes;
}

int BassNote(const Score& s, int chord, char c) {
  int root = 36 + s.key.root + DegreeToSemitone(s.key, chord);
  while (root > 47) root -= 12;
  // Measures the interval along the scale from the chord's own degree. In major with key root 0,
  // chord 1 has root 38 and its third is 38 + 5 - 2 = 41, a minor third.
  auto above = [&](int steps) { return root + DegreeToSemitone(s.key, chord + steps) - DegreeToSemitone(s.key, chord); };
  switch (c) {
    case 'O': return root + 12;
    case 'F': return above(4);
    case 'T': return above(2);
    default: return root;
  }
}

// The generator is shared by all sections, so one more or one fewer draw here changes the drums of
// every later section.
void PlayDrums(MixBuffer& mix, const Score& s, const DrumKit& kit, int i, Rng& rng) {
  const Style& st = *s.style;
  const Section& sec = s.sections[i];
  const bool last = i + 1 == static_cast<int>(s.sections.size());
  auto at = [&](int step) { return mix.FrameAt(s.TimeAt(i, step) / 1000.0); };
  if (sec.intensity == 0) {
    // The final section of a piece that ends gets a single closing hit, and other sections of
    // intensity 0 have no drums.
    if (last && !s.loop) {
      PlaySample(mix, kit.kick, at(0), 0.9, 0, 0);
      PlaySample(mix, kit.crash, at(0), 0.22, 0.2, 0.2);
    }
    return;
  }
  bool nextChorus = i + 1 < static_cast<int>(s.sections.size()) && s.sections[i + 1].part == kChorus &&
                    s.sections[i + 1].phraseStart;
  bool fill = sec.phraseEnd && (nextChorus || rng.Chance(0.35)) && sec.intensity >= 2;
  if (sec.phraseStart && sec.intensity >= 3) PlaySample(mix, kit.crash, at(0), 0.18, -0.3, 0.15);
  for (int step = 0; step < kStepsPerSection; ++step) {
    // A fill takes over the last four steps, growing from 0.45 to 0.81 as it moves across the
    // stereo field. Only a kick written on step 12 still sounds beneath it.
    if (fill && step >= 12) {
      PlaySample(mix, kit.fill, at(step), 0.45 + 0.12 * (step - 12), 0.3 - 0.2 * (step - 12), 0.2);
      if (step == 12 && Hit(st.kick, step)) PlaySample(mix, kit.kick, at(step), 0.9, 0, 0);
      continue;
    }
    // Drawn once per step before any pattern is looked at, so editing a style's rows does not
    // shift the random sequence.
    double humanize = 0.92 + 0.08 * rng.Uniform();
    // Light sections keep only the kicks on steps 0 and 8.
    if (Hit(st.kick, step) && (sec.intensity >= 2 || step == 0 || step == 8))
      PlaySample(mix, kit.kick, at(step), 0.75 * Vel(st.kick, step) * humanize, 0, 0);
    if (Hit(st.snare, step) && sec.intensity >= 2)
      PlaySample(mix, kit.snare, at(step), 0.45 * Vel(st.snare, step) * humanize, 0.05, 0.2);
    if (Hit(st.hat, step))
      PlaySample(mix, kit.hat, at(step), (sec.intensity >= 2 ? 0.13 : 0.08) * Vel(st.hat, step) * humanize, 0.35, 0.05);
    if (Hit(st.openHat, step) && sec.intensity >= 3)
      PlaySample(mix, kit.openHat, at(step), 0.11 * Vel(st.openHat, step), 0.4, 0.05);
    if (Hit(st.perc, step) && sec.intensity >= 2)
      PlaySample(mix, kit.perc, at(step), 0.25 * Vel(st.perc, step) * humanize, -0.4, 0.15);
  }
}

void PlayBassLine(MixBuffer& mix, const Score& s, int i) {
  const Style& st = *s.style;
  const Section& sec = s.sections[i];
  if (sec.intensity == 0) {
    if (!s.loop) {
      NoteSpec n{s.TimeAt(i, 0) / 1000.0, sec.stepMs * 10 / 1000.0, static_cast<double>(BassNote(s, sec.chord, 'R')), 0.8, 0, 0.05};
      PlayBass(mix, st.bassSound, n, st.drive);
    }
    return;
  }
  for (int step = 0; step < kStepsPerSection; ++step) {
    char c = st.bass[step];
    if (c == '.' || c == '-') continue;
    if (sec.intensity == 1 && step % 8 != 0) continue;  // light sections: only the downbeats
    // A note lasts through the '-' marks after it, so "R--." is three steps long. The scan stops
    // at the section's end, because the next section may have another chord.
    int len = 1;
    while (step + len < kStepsPerSection && st.bass[step + len] == '-') ++len;
    if (sec.intensity == 1) len = std::max(len, 4);
    double start = s.TimeAt(i, step) / 1000.0;
    // Taking the difference of two swung times keeps the end in line with the grid, and the 0.85
    // leaves a gap before the next note.
    double dur = (s.TimeAt(i, step + len) - s.TimeAt(i, step)) / 1000.0 * 0.85;
    NoteSpec n{start, dur, static_cast<double>(BassNote(s, sec.chord, c)), step % 4 == 0 ? 0.6 : 0.5, 0, 0.03};
    PlayBass(mix, st.bassSound, n, st.drive);
  }
}

void PlayChords(MixBuffer& mix, const Score& s, int i) {
  const Style& st = *s.style;
  const Section& sec = s.sections[i];
  bool power = st.chordSound == ChordSound::Power;
  std::vector<int> notes = ChordNotes(s, sec.chord, st.sevenths, power);
  // Divides by the square root of the voice count, so a four-note chord (0.42 / 1.155, about 0.36
  // a voice) is not much louder than a triad.
  double gain = (st.chordSound == ChordSound::Pad ? 0.45 : 0.42) / std::sqrt(notes.size() / 3.0);
  if (sec.intensity == 0) {
    if (s.loop) return;
    for (std::size_t v = 0; v < notes.size(); ++v) {
      NoteSpec n{s.TimeAt(i, 0) / 1000.0, sec.stepMs * 12 / 1000.0, static_cast<double>(notes[v]), gain, -0.3 + 0.2 * v, st.reverb};
      PlayChordVoice(mix, st.chordSound == ChordSound::Pulse ? ChordSound::Pad : st.chordSound, n, st.drive, s.seed + v);
    }
    return;
  }
  for (int step = 0; step < kStepsPerSection; ++step) {
    if (st.chords[step] != 'x') continue;
    // A light section holds one chord from its first step to its end, so a pattern without 'x' on
    // step 0 leaves it without chords.
    if (sec.intensity == 1 && step != 0) continue;
    int len = 1;
    while (step + len < kStepsPerSection && st.chords[step + len] != 'x') ++len;
    if (sec.intensity == 1) len = kStepsPerSection;
    bool pad = st.chordSound == ChordSound::Pad || st.chordSound == ChordSound::Organ;
    // Pads and organs sustain until the next strike. Power chords stop after four steps at most
    // and the other sounds after two.
    int held = pad ? len : std::min(len, st.chordSound == ChordSound::Power ? 4 : 2);
    double start = s.TimeAt(i, step) / 1000.0;
    double dur = (s.TimeAt(i, step + held) - s.TimeAt(i, step)) / 1000.0 * (pad ? 1.0 : 0.9);
    for (std::size_t v = 0; v < notes.size(); ++v) {
      // A strum: each voice a few milliseconds after the one below.
      double strum = st.chordSound == ChordSound::Pluck ? 0.012 * v : 0.0;
      NoteSpec n{start + strum, dur, static_cast<double>(notes[v]), gain * (step == 0 ? 1.0 : 0.85),
                 -0.3 + 0.6 * v / std::max<std::size_t>(1, notes.size() - 1), st.reverb};
      // With at most four voices, i * 7 + v is different for every pair of section and voice.
      PlayChordVoice(mix, st.chordSound, n, st.drive, s.seed * 31 + i * 7 + v);
    }
  }
}

void PlayArpeggio(MixBuffer& mix, const Score& s, int i) {
  const Style& st = *s.style;
  const Section& sec = s.sections[i];
  // Arpeggios play in choruses. Elsewhere they need full intensity, or a pad style, whose
  // sustained chords leave room for them.
  if (!st.arp || sec.intensity < 2 || (sec.part != kChorus && sec.intensity < 3 && st.chordSound != ChordSound::Pad))
    return;
  std::vector<int> notes = ChordNotes(s, sec.chord, false, false);
  for (int& n : notes) n += 12;
  // The fourth note is the lowest one an octave up, which gives the indices 0 to 3 in the order
  // table a note each.
  notes.push_back(notes[0] + 12);
  int every = st.busy > 0.5 && sec.stepMs > 90 ? 1 : 2;  // sixteenths, or eighths at speed
  static const int order[8] = {0, 1, 2, 3, 2, 1, 0, 2};
  for (int step = 0, k = 0; step < kStepsPerSection; step += every, ++k) {
    double start = s.TimeAt(i, step) / 1000.0;
    double dur = sec.stepMs * every * 0.7 / 1000.0;
    NoteSpec n{start, dur, static_cast<double>(notes[order[k % 8] % notes.size()]), 0.18, k % 2 ? 0.45 : -0.45, st.reverb * 1.2};
    PlayChordVoice(mix, st.arpSound, n, 0, s.seed + k);
  }
}

void PlayTune(MixBuffer& mix, const Score& s) {
  const Style& st = *s.style;
  for (const SungNote& note : s.melody) {
    ChordSound lead = note.singer == kOpponent ? st.arpSound : (st.arpSound == ChordSound::Bell ? ChordSound::Keys : ChordSound::Bell);
    // Only the opponent's lead can be a pad here, and the player then has the bell, so the two
    // leads always differ.
    if (lead == ChordSound::Pad) lead = ChordSound::Keys;
    NoteSpec n{note.timeMs / 1000.0, note.lengthMs / 1000.0, static_cast<double>(note.midi), 0.45,
               note.singer == kOpponent ? -0.15 : 0.15, st.reverb};
    PlayChordVoice(mix, lead, n, 0, s.seed + static_cast<std::uint64_t>(note.timeMs));
  }
}

}  // namespace

Audio RenderInstrumental(const Score& score, int rate, bool withTune) {
  MixBuffer mix;
  mix.rate = rate;
  const std::size_t frames = static_cast<std::size_t>(std::llround(score.totalMs * rate / 1000.0));
  // The extra tail gives notes and reverb that outlast the piece somewhere to go. Only the first
  // `frames` frames reach the output.
  mix.Resize(frames + static_cast<std::size_t>(kTailSeconds * rate));
  const Style& st = *score.style;
  DrumKit kit = MakeKit(st.kit, rate, score.seed);
  Rng rng(score.seed ^ 0xD0C5u);
  for (int i = 0; i < static_cast<int>(score.sections.size()); ++i) {
    PlayDrums(mix, score, kit, i, rng);
    PlayBassLine(mix, score, i);
    PlayChords(mix, score, i);
    PlayArpeggio(mix, score, i);
  }
  if (withTune) PlayTune(mix, score);

  // Runs once every instrument has added to the send, since the reverb carries its state from
  // frame to frame.
  Reverb room(rate, 1.0, 0.35);
  const double feedback = 0.78 + 0.12 * std::min(1.0, st.reverb * 2);
  for (std::size_t f = 0; f < mix.Frames(); ++f) {
    double l = 0, r = 0;
    room.Process(mix.send[f] * 0.25, feedback, l, r);
    mix.left[f] += static_cast<float>(l);
    mix.right[f] += static_cast<float>(r);
  }

  // A loop carries what rings past its end over to its start, so it joins without a seam.
  if (score.loop) {
    // Comes after the reverb so that echoes wrap around as well, and before mastering so that the
    // summed start is levelled with the rest.
    for (std::size_t f = frames; f < mix.Frames(); ++f) {
      mix.left[f - frames] += mix.left[f];
      mix.right[f - frames] += mix.right[f];
    }
  }
  Audio out;
  out.rate = rate;
  out.channels = 2;
  out.samples.resize(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    out.samples[2 * f] = mix.left[f];
    out.samples[2 * f + 1] = mix.right[f];
  }
  MasterBus(out.samples, 0.84);
  // Fade the last few milliseconds of a song that ends, so it stops without a click.
  if (!score.loop) {
    // A twentieth of a second, or 2400 frames at 48000 Hz, capped at the length of a very short
    // piece. Counting back from the end makes the very last frame zero.
    std::size_t fade = std::min<std::size_t>(frames, rate / 20);
    for (std::size_t k = 0; k < fade; ++k) {
      float g = static_cast<float>(k) / fade;
      out.samples[2 * (frames - 1 - k)] *= g;
      out.samples[2 * (frames - 1 - k) + 1] *= g;
    }
  }
  return out;
}

}  // namespace musicgen
