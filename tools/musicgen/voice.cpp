#include "voice.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "rng.h"

namespace musicgen {

namespace {

struct Formants {
  double f[3];
};

// Vowels by the composer's numbering: ah, oh, uh, eh, ee (frequencies of an adult voice).
const Formants kVowels[5] = {
    {{730, 1090, 2440}}, {{570, 840, 2410}}, {{640, 1190, 2390}}, {{530, 1840, 2480}}, {{300, 2200, 2950}}};

struct VoicePreset {
  bool pulse;          // pulse source (reedier) instead of a saw
  double duty;         // pulse width
  double formantScale; // above 1: a smaller, younger-sounding voice
  double vibratoHz, vibratoCents;
  double breath;       // share of noise in the source
  double growl;        // rough amplitude flutter
  double sub;          // a sine an octave below, for weight
  bool glide;          // slides between notes
  double gain;
};

VoicePreset Preset(const std::string& name) {
  if (name == "player") return {false, 0.5, 1.17, 6.0, 38, 0.05, 0.0, 0.0, true, 1.0};
  if (name == "deep") return {true, 0.42, 0.9, 5.0, 26, 0.02, 0.0, 0.25, true, 1.05};
  if (name == "gravel") return {false, 0.5, 0.95, 4.6, 22, 0.03, 0.35, 0.1, true, 1.0};
  if (name == "bright") return {true, 0.22, 1.08, 6.6, 32, 0.03, 0.0, 0.0, true, 0.9};
  if (name == "airy") return {false, 0.5, 1.1, 5.2, 30, 0.28, 0.0, 0.0, true, 1.0};
  if (name == "robot") return {true, 0.5, 1.0, 0.0, 0, 0.0, 0.0, 0.15, false, 0.85};
  return {false, 0.5, 1.0, 5.5, 30, 0.04, 0.1, 0.05, true, 1.0};  // warm
}

class VoiceSynth {
 public:
  VoiceSynth(const VoicePreset& p, int rate, std::uint32_t seed) : p_(p), rate_(rate), noise_(seed) {
    lastHz_ = 0;
    lastEnd_ = -1e9;
    consonant_.BandPass(3200, 1.2, rate);
  }

  void Sing(std::vector<float>& out, const SungNote& n, double velocity, Rng& rng) {
    const double release = 0.07;
    const double start = n.timeMs / 1000.0, hold = n.lengthMs / 1000.0;
    const std::size_t s0 = static_cast<std::size_t>(std::llround(start * rate_));
    const std::size_t len = static_cast<std::size_t>((hold + release) * rate_);
    const double hz = MidiToHz(n.midi);
    const bool slide = p_.glide && lastHz_ > 0 && start - lastEnd_ < 0.12;
    const double fromHz = slide ? lastHz_ : hz * std::pow(2.0, -60.0 / 1200.0);  // glide, or a small scoop
    const double glideTime = slide ? 0.035 : 0.04;
    const bool plosive = rng.Chance(0.5);
    const double vibPhase0 = rng.Uniform();
    const Formants& va = kVowels[n.vowel % 5];
    const Formants& vb = kVowels[n.vowelEnd % 5];
    double coeffHz[3] = {0, 0, 0};
    double dt = hz / rate_;
    for (std::size_t i = 0; i < len && s0 + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      // Pitch, at control rate: the glide into the note, then vibrato that grows in once the
      // note is held, and a slow wander.
      if (i % 8 == 0) {
        double g = std::exp(-t / glideTime * 3.0);
        double f = p_.glide ? hz * std::pow(fromHz / hz, g) : hz;
        double vibAmount = std::clamp((t - 0.12) / 0.2, 0.0, 1.0) * p_.vibratoCents;
        f *= std::pow(2.0, vibAmount * Sin01(vibPhase0 + p_.vibratoHz * t) / 1200.0);
        f *= 1.0 + 0.03 * drift_.Process(noise_.Next());  // a singer never holds a pitch quite still
        dt = f / rate_;
      }

      // The vowel opens from a near-closed mouth, then may turn into a second vowel.
      if (i % 16 == 0) {
        double turn = std::clamp((t / std::max(hold, 0.05) - 0.45) / 0.4, 0.0, 1.0);
        double open = std::clamp(t / 0.045, 0.0, 1.0);
        for (int k = 0; k < 3; ++k) {
          double fk = va.f[k] + (vb.f[k] - va.f[k]) * turn;
          if (k == 0) fk = 260 + (fk - 260) * open;
          if (k == 1 && plosive) fk = 1700 + (fk - 1700) * open;
          if (k == 1 && !plosive) fk = 900 + (fk - 900) * open;
          fk *= p_.formantScale;
          coeffHz[k] = fk;
        }
        static const double widths[3] = {90, 110, 160};
        for (int k = 0; k < 3; ++k) formant_[k].BandPass(coeffHz[k], coeffHz[k] / (widths[k] * p_.formantScale), rate_);
      }

      double src = p_.pulse ? osc_.Pulse(dt, p_.duty) : osc_.Saw(dt);
      if (p_.sub > 0) src += p_.sub * sub_.Sine(dt * 0.5);
      src += p_.breath * noise_.Next();
      double v = formant_[0].Process(src) + 0.55 * formant_[1].Process(src) + 0.28 * formant_[2].Process(src);

      double env = Adsr(t, hold, 0.014, 0.08, 0.85, release);
      if (p_.growl > 0) env *= 1.0 - p_.growl * 0.5 * (1 + Sin01(31 * t));  // a rough, fluttering edge
      // The consonant: a short breath of noise at the very start of the note.
      if (plosive && t < 0.03) v += 0.5 * consonant_.Process(noise_.Next()) * (1.0 - t / 0.03) * (1.0 - t / 0.03);
      out[s0 + i] += static_cast<float>(v * env * velocity * p_.gain);
    }
    lastHz_ = hz;
    lastEnd_ = start + hold;
  }

 private:
  VoicePreset p_;
  int rate_;
  Noise noise_;
  Osc osc_;
  Osc sub_;
  Biquad formant_[3];
  Biquad consonant_;
  OnePole drift_{0.9995, 0};
  double lastHz_, lastEnd_;
};

}  // namespace

std::string DefaultVoiceFor(const std::string& player2) {
  if (player2 == "dad") return "deep";
  if (player2 == "yeti" || player2 == "smith") return "gravel";
  if (player2 == "skater" || player2 == "sailor") return "bright";
  if (player2 == "astronomer" || player2 == "lanternkeeper") return "airy";
  if (player2 == "glitch") return "robot";
  return "warm";
}

Audio RenderVoices(const Score& score, int rate, const std::string& opponentVoice) {
  const std::size_t frames = static_cast<std::size_t>(std::llround(score.totalMs * rate / 1000.0));
  std::vector<float> dry(frames, 0.f);
  VoiceSynth singers[2] = {VoiceSynth(Preset(opponentVoice), rate, static_cast<std::uint32_t>(score.seed) | 1u),
                       VoiceSynth(Preset("player"), rate, static_cast<std::uint32_t>(score.seed >> 7) | 3u)};
  Rng rng(score.seed ^ 0x51A6E5ull);
  for (const SungNote& n : score.melody) {
    bool strong = n.step % 4 == 0;
    singers[n.singer].Sing(dry, n, strong ? 1.0 : 0.85, rng);
  }
  // A little room around the voices.
  Reverb room(rate, 0.6, 0.5);
  Audio out;
  out.rate = rate;
  out.channels = 1;
  out.samples.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    double l = 0, r = 0;
    room.Process(dry[f] * 0.06, 0.72, l, r);
    out.samples[f] = static_cast<float>(dry[f] + 0.5 * (l + r));
  }
  MasterBus(out.samples, 0.8);
  return out;
}

}  // namespace musicgen
