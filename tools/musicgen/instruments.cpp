/*
 * Synthesises drums, bass notes and chord voices from oscillators, noise and filters. Drums take
 * two steps: MakeKit renders each drum of a kit into a mono Sample, and PlaySample then adds such
 * a sample to the mix at a given frame. Bass and chord notes skip the sample stage and are
 * computed straight into the MixBuffer, one call per note. Oscillators, filters and noise
 * generators are local to a call, so notes share no state beyond the mix, and the same arguments
 * and seed give the same sound.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace musicgen {

namespace {

// The length is cut down to whole frames and starts as silence.
Sample Blank(int rate, double seconds) { return Sample(static_cast<std::size_t>(rate * seconds), 0.f); }

// A drum skin: a sine whose pitch falls from `hi` to `lo`, with a click at the start.
Sample Skin(int rate, double hi, double lo, double pitchTime, double decay, double click, Noise& noise) {
  // Five decay times leave the amplitude at e^-5, about 0.7 %, so the end of the sample is not
  // heard as a cut.
  Sample s = Blank(rate, decay * 5.0);
  Osc o;
  Biquad clickFilter;
  clickFilter.BandPass(3000, 0.8, rate);
  // Per-sample factors replace a call to exp for each envelope. With pitchTime 0.03, a drop from
  // 160 to 52 Hz has reached 52 + 108 * 0.37, about 92 Hz, after 30 ms.
  const double pitchStep = std::exp(-1.0 / (pitchTime * rate)), ampStep = std::exp(-1.0 / (decay * rate));
  const double clickStep = std::exp(-1.0 / (0.004 * rate));
  double sweep = 1.0, amp = 1.0, clickEnv = 1.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The pitch is recomputed each sample and fed to the oscillator as a phase step, so the sweep
    // stays continuous.
    double f = lo + (hi - lo) * sweep;
    double v = o.Sine(f / rate) * amp;
    v += click * clickFilter.Process(noise.Next()) * clickEnv;
    s[i] = static_cast<float>(v);
    sweep *= pitchStep;
    amp *= ampStep;
    clickEnv *= clickStep;
  }
  return s;
}

// Filtered noise with an exponential decay, optionally with a tone under it.
Sample NoiseHit(int rate, double lowCut, double highCut, double decay, double tone, double toneDecay, Noise& noise,
                double holdRate = 0) {
  // The slower of the two layers sets the length, and six decay times bring it down to about 0.25
  // %.
  Sample s = Blank(rate, std::max(decay, toneDecay) * 6.0);
  Biquad hp, lp;
  hp.HighPass(lowCut, 0.7, rate);
  lp.LowPass(highCut, 0.7, rate);
  Osc o;
  // holdPhase starts at 1 so that the first sample already picks a held value instead of playing
  // silence.
  double held = 0, holdPhase = 1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // Noise is drawn on every sample, even while a value is held, so the hold rate does not change
    // how far the shared generator advances.
    double n = noise.Next();
    if (holdRate > 0) {  // sample-and-hold: the gritty noise of old sound chips
      // At a hold rate of 6000 and a sample rate of 48000 the phase grows by 0.125, so a new value
      // of +1 or -1 comes every 8 samples. Subtracting 1 instead of resetting keeps the fraction
      // and so the average rate.
      holdPhase += holdRate / rate;
      if (holdPhase >= 1) holdPhase -= 1, held = n > 0 ? 1 : -1;
      n = held;
    }
    double v = lp.Process(hp.Process(n)) * std::exp(-t / decay);
    // The tone starts at one and a half times its pitch and settles within some 10 ms, so 190 Hz
    // begins at 285. With tone 0 the whole term is skipped, which is why callers may then pass a
    // toneDecay of 0.
    if (tone > 0) v += 0.6 * o.Sine(tone * (1.0 + 0.5 * std::exp(-t / 0.01)) / rate) * std::exp(-t / toneDecay);
    s[i] = static_cast<float>(v);
  }
  return s;
}

// A struck metal bar: two inharmonic frequency-modulated partials.
Sample Metal(int rate, double hz, double ratio, double decay, double index) {
  Sample s = Blank(rate, decay * 5.0);
  Osc car, mod, car2;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::exp(-t / decay);
    // The modulation fades in 0.3 of the decay time, so the strike is bright and the ring that
    // follows is close to a pure tone.
    double m = mod.Sine(hz * ratio / rate) * index * std::exp(-t / (decay * 0.3));
    // The carrier's phase is read directly and advanced by hand below, because the modulation must
    // bend the waveform without altering the stored phase.
    double v = std::sin(kTwoPi * car.phase + m) * env + 0.4 * car2.Sine(hz * 2.41 / rate) * std::exp(-t / (decay * 0.5));
    car.Advance(hz / rate);
    s[i] = static_cast<float>(v * 0.6);
  }
  return s;
}

// Layers `add` over `into` from the first frame. The target grows when the added sound is longer,
// so neither tail is cut.
void Mix(Sample& into, const Sample& add, double gain) {
  if (into.size() < add.size()) into.resize(add.size(), 0.f);
  for (std::size_t i = 0; i < add.size(); ++i) into[i] += static_cast<float>(add[i] * gain);
}

// Saturates with tanh, scaled so that full level stays at full level while quieter parts rise:
// with amount 1, k is 5 and an input of 0.2 becomes about 0.76. An amount of 0 or less changes
// nothing.
void Drive(Sample& s, double amount) {
  if (amount <= 0) return;
  double k = 1 + amount * 4;
  for (float& v : s) v = static_cast<float>(std::tanh(v * k) / std::tanh(k));
}

}  // namespace

// All noise in a kit comes from one generator, so the order of these calls is part of the sound:
// adding, removing or moving a noisy drum changes the noise of those after it. Metal draws none.
DrumKit MakeKit(KitSound kit, int rate, std::uint64_t seed) {
  // The multiplication spreads neighbouring seeds apart, and the low bit is set because a xorshift
  // generator can never leave zero.
  Noise noise(static_cast<std::uint32_t>(seed * 2654435761u) | 1u);
  DrumKit k;
  switch (kit) {
    case KitSound::Acoustic:
      k.kick = Skin(rate, 160, 52, 0.03, 0.16, 0.5, noise);
      k.snare = NoiseHit(rate, 1200, 9000, 0.09, 190, 0.06, noise);
      k.hat = NoiseHit(rate, 7000, 14000, 0.025, 0, 0, noise);
      k.openHat = NoiseHit(rate, 6000, 14000, 0.2, 0, 0, noise);
      k.perc = NoiseHit(rate, 1500, 6000, 0.02, 800, 0.02, noise);
      k.fill = Skin(rate, 220, 140, 0.05, 0.14, 0.2, noise);
      break;
    case KitSound::Electronic:
      k.kick = Skin(rate, 130, 44, 0.05, 0.35, 0.3, noise);
      k.snare = NoiseHit(rate, 900, 8000, 0.14, 210, 0.05, noise);
      Mix(k.snare, NoiseHit(rate, 1000, 3000, 0.02, 0, 0, noise), 0.8);  // a clap's first burst
      k.hat = NoiseHit(rate, 8000, 15000, 0.02, 0, 0, noise);
      k.openHat = NoiseHit(rate, 7000, 15000, 0.15, 0, 0, noise);
      k.perc = NoiseHit(rate, 3000, 9000, 0.04, 0, 0, noise);
      k.fill = NoiseHit(rate, 900, 8000, 0.08, 240, 0.04, noise);
      break;
    case KitSound::Chip:
      k.kick = Skin(rate, 220, 50, 0.02, 0.1, 0.0, noise);
      Drive(k.kick, 1.0);
      k.snare = NoiseHit(rate, 500, 12000, 0.08, 0, 0, noise, 6000);
      k.hat = NoiseHit(rate, 4000, 15000, 0.02, 0, 0, noise, 14000);
      k.openHat = NoiseHit(rate, 4000, 15000, 0.12, 0, 0, noise, 14000);
      k.perc = NoiseHit(rate, 800, 8000, 0.05, 880, 0.05, noise, 3000);
      k.fill = NoiseHit(rate, 500, 12000, 0.06, 0, 0, noise, 4000);
      break;
    case KitSound::Taiko:
      k.kick = Skin(rate, 110, 62, 0.06, 0.35, 0.3, noise);
      Mix(k.kick, NoiseHit(rate, 60, 700, 0.06, 0, 0, noise), 0.5);
      k.snare = Skin(rate, 320, 230, 0.02, 0.09, 0.6, noise);
      Mix(k.snare, NoiseHit(rate, 1500, 7000, 0.05, 0, 0, noise), 0.5);
      k.hat = Metal(rate, 2100, 1.41, 0.03, 1.2);
      k.openHat = Metal(rate, 1800, 1.41, 0.3, 1.5);
      k.perc = Skin(rate, 520, 400, 0.01, 0.06, 0.5, noise);
      k.fill = Skin(rate, 180, 120, 0.04, 0.25, 0.3, noise);
      break;
    case KitSound::Metal:
      k.kick = Skin(rate, 150, 45, 0.03, 0.22, 0.6, noise);
      Drive(k.kick, 0.8);
      k.snare = NoiseHit(rate, 900, 9000, 0.1, 230, 0.07, noise);
      Mix(k.snare, Metal(rate, 620, 2.76, 0.12, 2.0), 0.5);
      k.hat = NoiseHit(rate, 6000, 14000, 0.03, 0, 0, noise);
      k.openHat = Metal(rate, 3100, 1.93, 0.2, 2.5);
      k.perc = Metal(rate, 880, 2.76, 0.45, 3.0);  // the anvil
      k.fill = Metal(rate, 440, 2.76, 0.25, 2.5);
      break;
    case KitSound::Brush:
      k.kick = Skin(rate, 110, 55, 0.04, 0.17, 0.1, noise);
      k.snare = NoiseHit(rate, 600, 5000, 0.16, 0, 0, noise);
      k.hat = NoiseHit(rate, 5000, 11000, 0.03, 0, 0, noise);
      k.openHat = NoiseHit(rate, 4000, 11000, 0.18, 0, 0, noise);
      k.perc = Skin(rate, 1700, 1500, 0.01, 0.03, 0.0, noise);  // a rim click
      k.fill = NoiseHit(rate, 600, 5000, 0.1, 0, 0, noise);
      break;
  }
  // The crash has the same settings in every kit, but its noise continues from wherever the chosen
  // kit left the generator.
  k.crash = NoiseHit(rate, 3500, 14000, 0.6, 0, 0, noise);
  Mix(k.crash, Metal(rate, 3300, 1.61, 0.5, 1.5), 0.15);
  return k;
}

// Plays a sample from `frame` on and drops whatever would run past the end of the mix. The
// comparison comes before the subtraction because the sizes are unsigned: a frame beyond the end
// would otherwise wrap to a huge count.
void PlaySample(MixBuffer& mix, const Sample& s, std::size_t frame, double gain, double pan, double sendLevel) {
  std::size_t n = std::min(s.size(), mix.Frames() > frame ? mix.Frames() - frame : 0);
  for (std::size_t i = 0; i < n; ++i) mix.Add(frame + i, s[i] * gain, pan, sendLevel);
}

// Renders one bass note. The filter closes from bright to dark after the attack, which gives the
// note its punch; `drive` matters to Growl alone.
void PlayBass(MixBuffer& mix, BassSound sound, const NoteSpec& n, double drive) {
  const int rate = mix.rate;
  const double hz = MidiToHz(n.midi);
  const double release = sound == BassSound::Pluck ? 0.03 : 0.05;
  std::size_t start = mix.FrameAt(n.start);
  // The release is added to the length because the envelope starts fading only once the duration
  // is over.
  std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
  Osc a, b;
  // An offset start keeps Growl's two saws from beginning in step and doubling their first jump.
  b.phase = 0.37;
  Biquad lp;
  lp.LowPass(800, 0.9, rate);
  for (std::size_t i = 0; i < len; ++i) {
    double t = static_cast<double>(i) / rate;
    // A note that ends early releases from the level it has reached: a Pluck held for 0.05 s is
    // still decaying at about 0.75, and fades from there to zero in 0.03 s.
    double env = Adsr(t, n.duration, 0.004, 0.12, sound == BassSound::Pluck ? 0.35 : 0.8, release);
    // Filter coefficients need a sine and a cosine, so they are refreshed every 32 samples. Only
    // the coefficients change; the filter's memory carries on, so the sweep does not restart it.
    if (i % 32 == 0) {
      double cutoff = 200 + 1400 * std::exp(-t / 0.08);
      if (sound == BassSound::Growl) cutoff = 500 + 1500 * std::exp(-t / 0.15);
      if (sound == BassSound::Saw) cutoff = 300 + 1800 * std::exp(-t / 0.12);
      lp.LowPass(cutoff, 1.1, rate);
    }
    double v;
    switch (sound) {
      case BassSound::Sine:
        // The second harmonic is read from the same phase, which keeps it locked to the
        // fundamental; Sin01 wraps arguments above 1.
        v = a.Sine(hz / rate) + 0.25 * Sin01(2 * a.phase);
        v = lp.Process(v) * 0.5 + v * 0.5;
        break;
      case BassSound::Square:
        v = 0.6 * a.Pulse(hz / rate, 0.5);
        break;
      case BassSound::Growl:
        v = a.Saw(hz / rate) + b.Saw(hz * 1.006 / rate);
        // Saturation comes before the filter so that the harmonics it creates are swept too. The
        // gain runs from 1.5 at drive 0 to 4.5 at drive 1.
        v = SoftClip(v * (1.5 + 3 * drive)) * 0.8;
        v = lp.Process(v);
        break;
      // Saw and Pluck share this branch and differ in cutoff sweep, sustain level and release.
      default:
        v = lp.Process(a.Saw(hz / rate));
        break;
    }
    mix.Add(start + i, v * env * n.velocity, n.pan, n.send);
  }
}

// Renders one note of a chord, so a full chord takes one call per note. `drive` affects Power
// alone and `seed` Pluck alone.
void PlayChordVoice(MixBuffer& mix, ChordSound sound, const NoteSpec& n, double drive, std::uint64_t seed) {
  const int rate = mix.rate;
  const double hz = MidiToHz(n.midi);
  std::size_t start = mix.FrameAt(n.start);
  // Setting the low bit means seeds that differ only there, such as 4 and 5, give the same pluck.
  Noise noise(static_cast<std::uint32_t>(seed) | 1u);
  switch (sound) {
    case ChordSound::Pad: {
      const double release = 0.6;
      std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
      Osc a, b, c;
      b.phase = 0.31;
      c.phase = 0.67;
      Biquad lp;
      lp.LowPass(1400, 0.7, rate);
      for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = Adsr(t, n.duration, 0.25, 0.4, 0.8, release);
        // Two saws detuned by -0.3 % and +0.4 % beat slowly against each other, about three times
        // a second at 440 Hz, over a quieter saw an octave below.
        double v = a.Saw(hz * 0.997 / rate) + b.Saw(hz * 1.004 / rate) + 0.5 * c.Saw(hz * 0.5 / rate);
        mix.Add(start + i, lp.Process(v) * 0.25 * env * n.velocity, n.pan, n.send);
      }
      break;
    }
    case ChordSound::Pluck: {
      // Plucked string (Karplus-Strong): a burst of noise circulating in a delay the length of one period.
      std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(rate / hz + 0.5));
      // The delay line's length sets the pitch: at 44100 Hz a 440 Hz note takes 100 samples.
      std::vector<double> line(period);
      OnePole shape;
      // The burst's cutoff follows the pitch, so low and high strings start with a similar tone
      // colour.
      shape.SetHz(hz * 6, rate);
      for (double& v : line) v = shape.Process(noise.Next());
      // The loop goes round about hz times a second, so this gain halves the level after twice the
      // duration, kept within 0.15 to 1.2 s. For 0.25 s at 440 Hz that is 220 trips at about 0.997
      // each.
      double damp = std::pow(0.5, 1.0 / (hz * std::max(0.15, std::min(n.duration * 2, 1.2))));
      std::size_t len = static_cast<std::size_t>((std::min(n.duration, 1.5) + 0.08) * rate);
      std::size_t pos = 0;
      double prev = 0;
      for (std::size_t i = 0; i < len; ++i) {
        double cur = line[pos];
        // Averaging neighbouring samples wears down high frequencies faster than low ones, so the
        // string grows duller as it rings.
        double next = 0.5 * (cur + prev) * damp;
        prev = cur;
        line[pos] = next;
        if (++pos == period) pos = 0;
        // After the note's duration the string fades out linearly over 80 ms.
        double gate = static_cast<double>(i) / rate > n.duration ? std::max(0.0, 1 - (static_cast<double>(i) / rate - n.duration) / 0.08) : 1.0;
        mix.Add(start + i, cur * 0.7 * gate * n.velocity, n.pan, n.send);
      }
      break;
    }
    case ChordSound::Keys:
    case ChordSound::Bell: {
      // Two-operator FM: a tine-like electric piano, or with an uneven ratio a bell.
      bool bell = sound == ChordSound::Bell;
      // A whole ratio keeps the FM sidebands on the harmonics of the note; 3.5 puts some between
      // them, which makes the bell sound.
      double ratio = bell ? 3.5 : 1.0;
      double decay = bell ? 0.9 : 1.1;
      double release = bell ? 0.4 : 0.15;
      std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
      Osc car, mod, tine;
      const double ampStep = std::exp(-1.0 / (decay * rate));
      const double indexStep = std::exp(-1.0 / ((bell ? 0.25 : 0.4) * rate));
      const double tineStep = std::exp(-1.0 / (0.05 * rate));
      double amp = 1.0, indexEnv = 1.0, tineEnv = 1.0;
      for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / rate;
        // The index falls towards 0.2 and not to zero, so a long note keeps a little colour.
        double index = (bell ? 2.2 : 1.8) * indexEnv + 0.2;
        double m = mod.Sine(hz * ratio / rate) * index;
        // Sin01 counts in turns, so the modulation in radians is divided by two pi.
        double v = Sin01(car.phase + m / kTwoPi);
        car.Advance(hz / rate);
        if (!bell) v += 0.15 * tine.Sine(hz * 7 / rate) * tineEnv;
        // A 3 ms ramp avoids a click at the start. There is no sustain level: the note dies away
        // even while held, and the release only shortens it.
        double env = amp * (t < 0.003 ? t / 0.003 : 1.0);
        if (t > n.duration) env *= std::max(0.0, 1 - (t - n.duration) / release);
        mix.Add(start + i, v * 0.45 * env * n.velocity, n.pan, n.send);
        amp *= ampStep;
        indexEnv *= indexStep;
        tineEnv *= tineStep;
      }
      break;
    }
    case ChordSound::Power: {
      const double release = 0.05;
      std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
      Osc a, b;
      b.phase = 0.5;
      Biquad lp;
      lp.LowPass(2200, 0.8, rate);
      for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = Adsr(t, n.duration, 0.005, 0.3, 0.6, release);
        double v = a.Saw(hz / rate) + b.Saw(hz * 1.008 / rate);
        // Two saws at this gain reach well past SoftClip's flat region, so the wave is squared off
        // and dense; the low pass then takes the edge off the new harmonics.
        v = SoftClip(v * (2 + 4 * drive)) * 0.35;
        mix.Add(start + i, lp.Process(v) * env * n.velocity, n.pan, n.send);
      }
      break;
    }
    case ChordSound::Pulse: {
      const double release = 0.03;
      std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
      Osc a;
      for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = Adsr(t, n.duration, 0.002, 0.1, 0.6, release);
        // A quarter-width pulse is left unfiltered, which keeps it thin and bright.
        mix.Add(start + i, a.Pulse(hz / rate, 0.25) * 0.3 * env * n.velocity, n.pan, n.send);
      }
      break;
    }
    case ChordSound::Organ: {
      const double release = 0.06;
      std::size_t len = static_cast<std::size_t>((n.duration + release) * rate);
      Osc a, b, c;
      for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = Adsr(t, n.duration, 0.01, 0.05, 0.9, release);
        // A 6 Hz wobble of 0.2 % moves the first two harmonics while the third stays steady, so
        // their phases drift and the tone is not static.
        double wob = 1 + 0.002 * Sin01(6 * t);
        double v = a.Sine(hz * wob / rate) + 0.5 * b.Sine(2 * hz * wob / rate) + 0.3 * c.Sine(3 * hz / rate);
        mix.Add(start + i, v * 0.25 * env * n.velocity, n.pan, n.send);
      }
      break;
    }
  }
}

}  // namespace musicgen
