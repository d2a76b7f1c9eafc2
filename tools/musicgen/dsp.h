#pragma once
// Signal building blocks shared by the instruments, the singers and the sound effects:
// band-limited oscillators, biquad filters, a small stereo reverb and helpers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace musicgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// sin(2 pi x) from a table with linear interpolation: much cheaper than the library's sine
// in the inner loops, and accurate to about -140 dB.
inline double Sin01(double x) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(kTwoPi * i / kSize);
    return t;
  }();
  x -= std::floor(x);
  double pos = x * kSize;
  int i = static_cast<int>(pos);
  if (i >= kSize) i = kSize - 1;
  double f = pos - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Softens the corner of a naive waveform jump (polyBLEP), so saws and pulses do not alias badly.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase in [0, 1); Saw and Pulse advance it by dt = frequency / rate.
struct Osc {
  double phase = 0;
  double Saw(double dt) {
    double v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    Advance(dt);
    return v;
  }
  double Pulse(double dt, double duty) {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    double t2 = phase - duty;
    if (t2 < 0) t2 += 1.0;
    v -= PolyBlep(t2, dt);
    Advance(dt);
    return v;
  }
  double Sine(double dt) {
    double v = Sin01(phase);
    Advance(dt);
    return v;
  }
  double Triangle(double dt) {
    double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    Advance(dt);
    return v;
  }
  void Advance(double dt) {
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
  }
};

// Direct-form-I biquad with the usual cookbook designs.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double Process(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
  }
  void LowPass(double hz, double q, double rate) {
    double w = kTwoPi * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
  }
  void HighPass(double hz, double q, double rate) {
    double w = kTwoPi * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
  }
  // Band pass with 0 dB peak gain.
  void BandPass(double hz, double q, double rate) {
    double w = kTwoPi * std::clamp(hz, 10.0, rate * 0.45) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
    Set(al, 0, -al, 1 + al, -2 * c, 1 - al);
  }
};

// One-pole low pass: cheap smoothing of control signals and gentle tone shaping.
struct OnePole {
  double a = 0, y = 0;
  void SetHz(double hz, double rate) { a = std::exp(-kTwoPi * hz / rate); }
  double Process(double x) { return y = x + a * (y - x); }
};

// Deterministic white noise in [-1, 1].
struct Noise {
  std::uint32_t s = 22222;
  explicit Noise(std::uint32_t seed = 22222) : s(seed ? seed : 1) {}
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s) * (2.0 / 4294967295.0) - 1.0;
  }
};

// Attack-decay-sustain-release amplitude for a note that is held for `hold` seconds.
inline double Adsr(double t, double hold, double a, double d, double s, double r) {
  if (t < 0) return 0;
  double level;
  if (t < a) level = t / a;
  else if (t < a + d) level = 1.0 - (1.0 - s) * (t - a) / d;
  else level = s;
  if (t > hold) {
    double held = Adsr(hold, hold + 1.0, a, d, s, r);
    double k = (t - hold) / r;
    return k >= 1 ? 0 : held * (1.0 - k);
  }
  return level;
}

// A small Schroeder-style stereo reverb (four combs and two all-passes per side), used as a
// send effect so the mix has some room.
class Reverb {
 public:
  Reverb(int rate, double size, double damp) {
    static const int combs[4] = {1116, 1188, 1277, 1356};
    static const int alls[2] = {556, 441};
    double scale = rate / 44100.0 * size;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 4; ++i) comb_[side][i].Init(static_cast<int>((combs[i] + side * 23) * scale));
      for (int i = 0; i < 2; ++i) all_[side][i].Init(static_cast<int>((alls[i] + side * 23) * scale));
    }
    damp_ = damp;
  }
  // Adds the wet signal of `in` (mono send) into out[0], out[1].
  void Process(double in, double feedback, double& left, double& right) {
    double outs[2];
    for (int side = 0; side < 2; ++side) {
      double acc = 0;
      for (auto& c : comb_[side]) acc += c.Process(in, feedback, damp_);
      for (auto& a : all_[side]) acc = a.Process(acc);
      outs[side] = acc;
    }
    left += outs[0];
    right += outs[1];
  }

 private:
  struct Comb {
    std::vector<double> buf;
    std::size_t pos = 0;
    double store = 0;
    void Init(int n) { buf.assign(std::max(n, 1), 0.0); }
    double Process(double x, double fb, double damp) {
      double y = buf[pos];
      store = y * (1 - damp) + store * damp;
      buf[pos] = x + store * fb;
      if (++pos == buf.size()) pos = 0;
      return y;
    }
  };
  struct AllPass {
    std::vector<double> buf;
    std::size_t pos = 0;
    void Init(int n) { buf.assign(std::max(n, 1), 0.0); }
    double Process(double x) {
      double b = buf[pos];
      buf[pos] = x + b * 0.5;
      if (++pos == buf.size()) pos = 0;
      return b - x;
    }
  };
  Comb comb_[2][4];
  AllPass all_[2][2];
  double damp_;
};

// Scales a buffer so its peak sits at `peak`; a silent buffer is left alone.
inline void NormalizePeak(std::vector<float>& data, double peak) {
  float m = 0;
  for (float v : data) m = std::max(m, std::fabs(v));
  if (m <= 1e-9f) return;
  float g = static_cast<float>(peak / m);
  for (float& v : data) v *= g;
}

// Gentle saturation: a rational curve close to tanh, flat at +-1 beyond |x| = 3.
inline double SoftClip(double x) {
  if (x > 3.0) return 1.0;
  if (x < -3.0) return -1.0;
  double x2 = x * x;
  return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

// The master bus: scales the mix so that all but its loudest 0.05 % of samples stay below
// the knee, rounds off those few peaks and sets the final peak level. Judging by a
// high percentile rather than the single loudest sample keeps one stray coincidence of kick
// and bass from making the whole song quiet.
inline void MasterBus(std::vector<float>& data, double peak) {
  float m = 0;
  for (float v : data) m = std::max(m, std::fabs(v));
  if (m <= 1e-9f || data.empty()) return;
  constexpr int kBins = 2048;
  std::vector<std::size_t> hist(kBins, 0);
  for (float v : data) hist[std::min(kBins - 1, static_cast<int>(std::fabs(v) / m * (kBins - 1)))]++;
  std::size_t allowed = data.size() / 2000, above = 0;
  int bin = kBins - 1;
  while (bin > 0 && above + hist[bin] <= allowed) above += hist[bin--];
  double knee = std::max(1e-6, m * (bin + 1.0) / (kBins - 1));
  double k = 1.1 / knee;
  for (float& v : data) v = static_cast<float>(SoftClip(v * k));
  NormalizePeak(data, peak);
}

}  // namespace musicgen
