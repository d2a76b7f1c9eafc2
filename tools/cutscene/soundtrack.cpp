/*
 * Synthesizes a cutscene's music sample by sample and returns it as interleaved stereo.
 * MakeSoundtrack walks the beats, and each instrument function adds its sound to a shared Mix at a
 * given time in seconds, so overlapping notes sum. The clap, hats, swell and crash draw from one
 * Noise generator, which makes the order of those calls part of the result: moving or adding one
 * changes the noise that follows. A last pass limits the sum and fades both ends.
 */
#include "soundtrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cutscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator whose arithmetic wraps at 32 bits by design. Next drops the low
// 8 bits, which are the least random, and maps the other 24 to -1 up to just below 1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
  float Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return float((s_ >> 8) / double(1 << 23) - 1.0);
  }

 private:
  std::uint32_t s_;
};

// Equal temperament with note 69 at 440 Hz; twelve notes lower halves it, so 57 is 220 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Mix {
  std::vector<float> left, right;
  int rate;
  Mix(std::size_t frames, int r) : left(frames), right(frames), rate(r) {}
  // Samples past the end are dropped, so instruments may ring beyond the track without checking
  // its length. The square roots keep the power constant across pan positions: at pan 0 each side
  // gets about 0.707.
  void Add(std::size_t i, float v, float pan) {  // pan -1 left .. 1 right
    if (i >= left.size()) return;
    left[i] += v * float(std::sqrt(0.5 * (1 - pan)));
    right[i] += v * float(std::sqrt(0.5 * (1 + pan)));
  }
};

void Kick(Mix& m, double at) {
  const std::size_t start = std::size_t(at * m.rate);
  double phase = 0;
  for (int i = 0; i < m.rate * 0.35; ++i) {
    double t = double(i) / m.rate;
    double f = 45 + 110 * std::exp(-t * 30);
    // The phase is summed step by step because the pitch falls from 155 Hz towards 45 Hz;
    // computing sin(2 * pi * f * t) from the changing f would give a different sweep.
    phase += 2 * kPi * f / m.rate;
    m.Add(start + i, float(std::sin(phase) * std::exp(-t * 9) * 0.75), 0);
  }
}

void Clap(Mix& m, double at, Noise& n) {
  const std::size_t start = std::size_t(at * m.rate);
  float lp = 0;
  for (int i = 0; i < m.rate * 0.22; ++i) {
    double t = double(i) / m.rate;
    // Three quick bursts, then a short tail, through a gentle band (noise minus its low part).
    double env = (t < 0.03 ? 0.6 + 0.4 * std::cos(t * 2 * kPi / 0.01) : 1.0) * std::exp(-t * 22);
    float x = n.Next();
    lp += 0.25f * (x - lp);
    m.Add(start + i, float((x - lp) * env * 0.32), 0.1f);
  }
}

void Hat(Mix& m, double at, Noise& n, float level) {
  const std::size_t start = std::size_t(at * m.rate);
  float prev = 0;
  for (int i = 0; i < m.rate * 0.06; ++i) {
    double t = double(i) / m.rate;
    float x = n.Next();
    // Subtracting the previous sample removes the low part of the noise and leaves the hiss.
    float hp = x - prev;
    prev = x;
    m.Add(start + i, float(hp * std::exp(-t * 70) * level), 0.35f);
  }
}

void Bass(Mix& m, double at, double length, double note) {
  const std::size_t start = std::size_t(at * m.rate);
  const double f = Midi(note);
  float lp = 0;
  for (int i = 0; i < m.rate * length; ++i) {
    double t = double(i) / m.rate;
    double saw = 2 * std::fmod(f * t, 1.0) - 1;
    // The attack takes 5 ms and the release the last 12.5 ms, so the note starts and ends at zero
    // without a click.
    double env = std::min(1.0, t * 200) * std::exp(-t * 4) * std::min(1.0, (length - t) * 80);
    double cutoff = 0.05 + 0.2 * std::exp(-t * 12);
    lp += float(cutoff * (saw - lp));
    m.Add(start + i, float(lp * env * 0.45), -0.05f);
  }
}

void Pad(Mix& m, double at, double length, const int (&notes)[3], double root) {
  const std::size_t start = std::size_t(at * m.rate);
  float lpL = 0, lpR = 0;
  for (int i = 0; i < m.rate * length; ++i) {
    double t = double(i) / m.rate;
    double env = std::min(1.0, t / 0.25) * std::min(1.0, (length - t) / 0.3);
    double l = 0, r = 0;
    for (int k = 0; k < 3; ++k) {
      // The chord notes are semitones above root, raised an octave over the bass. Each side gets
      // its own copy, detuned 0.3% down on the left and up on the right, which makes the pad sound
      // wide.
      double f = Midi(root + 12 + notes[k]);
      l += 2 * std::fmod(f * 0.997 * t, 1.0) - 1;
      r += 2 * std::fmod(f * 1.003 * t + 0.3, 1.0) - 1;
    }
    lpL += float(0.04 * (l - lpL));
    lpR += float(0.04 * (r - lpR));
    m.Add(start + i, float(lpL * env * 0.07), -0.6f);
    m.Add(start + i, float(lpR * env * 0.07), 0.6f);
  }
}

// A rising noise swell that ends at `at`, then a crash.
void SwellAndCrash(Mix& m, double at, Noise& n) {
  const double swell = 0.9;
  // Clamped at 0 because a negative time cannot be converted to an unsigned index.
  const std::size_t start = std::size_t(std::max(0.0, at - swell) * m.rate);
  float lp = 0;
  for (int i = 0; i < m.rate * swell; ++i) {
    double t = double(i) / m.rate / swell;  // 0..1
    float x = n.Next();
    lp += float((0.02 + 0.3 * t) * (x - lp));
    m.Add(start + i, float(lp * t * t * 0.5), float(std::sin(t * 6) * 0.5));
  }
  const std::size_t crash = std::size_t(at * m.rate);
  float prev = 0;
  for (int i = 0; i < m.rate * 1.6; ++i) {
    double t = double(i) / m.rate;
    float x = n.Next();
    float hp = x - 0.6f * prev;
    prev = x;
    m.Add(crash + i, float(hp * std::exp(-t * 2.6) * 0.22), (i & 1) ? 0.3f : -0.3f);
  }
}

}  // namespace

std::vector<float> MakeSoundtrack(const CutsceneRecipe& recipe, int rate, double cardAt) {
  const std::size_t frames = std::size_t(recipe.seconds * rate);
  Mix m(frames, rate);
  Noise noise(recipe.seed);
  const double beat = 60.0 / recipe.bpm;
  const double root = recipe.key - 12;  // bass register
  // I - vi - IV - V, a bar each.
  const int chordRoot[4] = {0, -3, 5, 7};
  const int major[3] = {0, 4, 7}, minor[3] = {0, 3, 7};
  // The extra beat covers a last partial one: 8 s at 100 bpm is 13.3 beats, so 14 are played and
  // Mix::Add cuts off what runs over.
  const int beats = int(recipe.seconds / beat) + 1;
  for (int b = 0; b < beats; ++b) {
    const double t = b * beat;
    Kick(m, t);
    if (b % 2 == 1) Clap(m, t, noise);
    Hat(m, t + beat / 2, noise, 0.16f);
    Hat(m, t, noise, 0.07f);
    const int bar = b / 4;
    const int rootShift = chordRoot[bar % 4];
    Bass(m, t, beat * 0.45, root + rootShift);
    // The off-beat note is an octave up, except on the bar's last beat, where it is the fifth.
    Bass(m, t + beat / 2, beat * 0.4, root + rootShift + (b % 4 == 3 ? 7 : 12));
    if (b % 4 == 0) {
      int chord[3];
      const int* shape = (bar % 4 == 1) ? minor : major;
      for (int k = 0; k < 3; ++k) chord[k] = rootShift + shape[k];
      Pad(m, t, beat * 4, chord, root);
    }
  }
  SwellAndCrash(m, cardAt, noise);

  std::vector<float> out(frames * 2);
  const double fadeIn = 0.25, fadeOut = 1.0;
  for (std::size_t i = 0; i < frames; ++i) {
    double t = double(i) / rate;
    // The smallest of the three is the gain. In an 8 s track, t = 7.5 gives (8 - 7.5) / 1 = 0.5.
    // The tanh below bounds the summed instruments to 1, so the output stays within 0.9.
    double g = std::min({1.0, t / fadeIn, (recipe.seconds - t) / fadeOut});
    g = std::max(0.0, g);
    out[i * 2] = float(std::tanh(m.left[i] * 1.1) * g * 0.9);
    out[i * 2 + 1] = float(std::tanh(m.right[i] * 1.1) * g * 0.9);
  }
  return out;
}

}  // namespace cutscene
