/*
 * Makes short mono effects at 32 kHz, either by running espeak-ng and processing its speech or by
 * computing samples from oscillators, noise and filters. MakeSound picks the maker by the recipe's
 * kind. Speech passes through RunCapture, ParseWav, Resample and TrimSilence before Speak adds
 * colour and room. The synthesised sounds start from a silent buffer of fixed length, which their
 * loops fill and Chime adds to. Levels inside those makers matter only relative to each other, as
 * MakeSound normalises the peak afterwards.
 */
#include "sounds.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.h"
#include "rng.h"

extern char** environ;

namespace musicgen {

namespace {

// Blank, Chime and the makers all turn seconds into samples with this rate, so speech is resampled
// to it before any processing.
constexpr int kRate = 32000;

// Runs a program (no shell involved) and returns what it wrote to standard output.
std::string RunCapture(const std::vector<std::string>& args) {
  // The child's standard output becomes the pipe's write end; its two original descriptors are
  // then closed, as it needs neither.
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The pointers refer to the strings in args, which outlive the spawn call; the list must end in
  // a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  // posix_spawnp returns its error number directly instead of setting errno, so rc is what goes
  // into the message.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or read() would never report end of file and
  // the loop below would hang.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot run " + args[0] + " (" + std::strerror(rc) + "); install the espeak-ng package");
  }
  std::string out;
  char buf[65536];
  // A read interrupted by a signal is retried; end of file or another error ends the loop.
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  int status = 0;
  // Output is drained before waiting, since a child blocked on a full pipe would never exit. The
  // wait also reaps the process.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return out;
}

// Bytes go through uint8_t so that values above 127 aren't sign-extended, and the top one is
// widened to unsigned before its shift. The caller must make sure four bytes are there.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The 16-bit mono PCM of a WAV stream (espeak-ng writes its data size as "unknown" when
// streaming, so the data runs to the end of the bytes).
Audio ParseWav(const std::string& b) {
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("espeak-ng did not produce WAV audio");
  Audio a;
  a.channels = 1;
  // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte size. A 16-byte
  // "fmt " chunk at 12 puts the next one at 12 + 8 + 16 = 36, with its contents from 44.
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = Le32(b, at + 4);
    if (id == "fmt ") {
      a.channels = static_cast<std::uint8_t>(b[at + 10]);
      a.rate = static_cast<int>(Le32(b, at + 12));
    } else if (id == "data") {
      // A size reaching past the input is cut to what is there, and the marker sizes below mean
      // "up to the end".
      std::size_t end = std::min<std::size_t>(b.size(), at + 8 + static_cast<std::size_t>(size));
      if (size == 0 || size == 0xFFFFFFFFu || size == 0x7FFFFFFFu) end = b.size();
      // The step skips whole frames, so only the first channel is kept, which is why channels is
      // set to 1 afterwards.
      for (std::size_t i = at + 8; i + 1 < end; i += 2 * a.channels) {
        auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(b[i]) | static_cast<std::uint8_t>(b[i + 1]) << 8);
        a.samples.push_back(v / 32768.0f);
      }
      a.channels = 1;
      return a;
    }
    // Chunks are padded to an even length, and the pad byte isn't counted in size.
    at += 8 + size + (size & 1);
  }
  throw std::runtime_error("espeak-ng's WAV audio has no data");
}

// Resamples with cubic interpolation.
Audio Resample(const Audio& in, int rate) {
  Audio out;
  out.rate = rate;
  out.channels = 1;
  if (in.samples.empty()) return out;
  std::size_t n = static_cast<std::size_t>(static_cast<double>(in.samples.size()) * rate / in.rate);
  out.samples.resize(n);
  // Neighbours beyond either end repeat the edge sample, so the four-point formula needs no
  // special cases.
  auto at = [&](long i) { return in.samples[std::clamp<long>(i, 0, static_cast<long>(in.samples.size()) - 1)]; };
  for (std::size_t i = 0; i < n; ++i) {
    double x = static_cast<double>(i) * in.rate / rate;
    long k = static_cast<long>(x);
    double f = x - k;
    double p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    out.samples[i] = static_cast<float>(
        p1 + 0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0))));
  }
  return out;
}

// Cuts by single samples, not by average level: the first and last ones that reach the threshold
// set the limits. At 32 kHz the lead kept is 160 samples, or fewer if the sound begins sooner.
void TrimSilence(Audio& a, float threshold) {
  std::size_t first = 0, last = a.samples.size();
  while (first < last && std::fabs(a.samples[first]) < threshold) ++first;
  while (last > first && std::fabs(a.samples[last - 1]) < threshold) --last;
  std::size_t pre = std::min<std::size_t>(first, a.rate / 200);  // keep 5 ms before the word
  a.samples = std::vector<float>(a.samples.begin() + static_cast<long>(first - pre), a.samples.begin() + static_cast<long>(last));
}

Audio Speak(const SoundRecipe& r) {
  // en-us with a bold announcer's variant; fast, as each word has one beat of a fast song.
  int pitch = r.pitch > 0 ? static_cast<int>(r.pitch) : 40;
  std::string wav = RunCapture({"espeak-ng", "-v", "en-us+announcer", "-s", "230", "-p", std::to_string(pitch), "-a", "180",
                                "--stdout", r.say});
  Audio a = Resample(ParseWav(wav), kRate);
  TrimSilence(a, 0.01f);
  if (a.samples.empty()) throw std::runtime_error("espeak-ng spoke nothing for \"" + r.say + "\"");
  // Warm it up: a touch of low end, saturation and a small room, then a fade at the end.
  Biquad body;
  body.LowPass(5500, 0.7, kRate);
  Reverb room(kRate, 0.5, 0.4);
  // 6400 extra samples, 0.2 s, give the reverb room to ring out; past the word the loop feeds
  // zeros into the filter.
  std::size_t tail = kRate / 5;
  std::vector<float> out(a.samples.size() + tail, 0.f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double x = i < a.samples.size() ? a.samples[i] : 0.0;
    double v = std::tanh(1.6 * body.Process(x));
    double l = 0, rr = 0;
    room.Process(v * 0.08, 0.7, l, rr);
    out[i] = static_cast<float>(v + 0.5 * (l + rr));
  }
  // Counts back from the end, so the last sample is multiplied by 0 and the gain nears 1 where the
  // word stops. Only the added tail is faded.
  for (std::size_t k = 0; k < tail; ++k) out[out.size() - 1 - k] *= static_cast<float>(k) / tail;
  a.samples = std::move(out);
  NormalizePeak(a.samples, 0.9);
  return a;
}

Audio Blank(double seconds) {
  Audio a;
  a.rate = kRate;
  a.channels = 1;
  a.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.f);
  return a;
}

// A note of a struck bell-like tone added into `a`.
void Chime(Audio& a, double at, double midi, double decay, double gain) {
  double hz = MidiToHz(midi);
  Osc car, mod;
  std::size_t s0 = static_cast<std::size_t>(at * kRate);
  for (std::size_t i = s0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i - s0) / kRate;
    double m = mod.Sine(hz * 2.0 / kRate) * 1.5 * std::exp(-t / 0.08);
    double v = std::sin(kTwoPi * car.phase + m) * std::exp(-t / decay) * std::min(1.0, t / 0.002);
    car.Advance(hz / kRate);
    a.samples[i] += static_cast<float>(v * gain);
  }
}

// The seed fixes the random draws, so a recipe repeats exactly; reordering the draws would change
// existing sounds. The pitch falls 5 to 9 semitones within 0.25 s.
Audio Miss(const SoundRecipe& r) {
  Rng rng(r.seed + 11);
  Audio a = Blank(0.4);
  double from = 52 + r.pitch + rng.Range(-2, 2), drop = 5 + rng.Range(0, 4);
  double duty = 0.3 + 0.15 * rng.Uniform();
  Osc o1, o2;
  Biquad lp;
  Noise noise(static_cast<std::uint32_t>(r.seed) * 7 + 1);
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double midi = from - drop * std::min(1.0, t / 0.25);
    double hz = MidiToHz(midi);
    // Updating the filter every 16 samples, 0.5 ms, saves work while the cutoff glides from 2700
    // Hz towards 300 Hz.
    if (i % 16 == 0) lp.LowPass(2400 * std::exp(-t / 0.12) + 300, 2.0, kRate);
    // The second oscillator is 1.3% sharp, so the pair beats and sounds rough.
    double v = o1.Pulse(hz / kRate, duty) + o2.Pulse(hz * 1.013 / kRate, duty);
    v = lp.Process(v) * 0.5 * std::exp(-t / 0.16) * std::min(1.0, t / 0.004);
    v += 0.25 * noise.Next() * std::exp(-t / 0.015);
    a.samples[i] = static_cast<float>(v);
  }
  return a;
}

Audio Scroll(const SoundRecipe& r) {
  Audio a = Blank(0.09);
  Osc o1, o2;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = MidiToHz(90 + r.pitch);
    double v = (o1.Sine(hz / kRate) + 0.5 * o2.Sine(hz * 1.5 / kRate)) * std::exp(-t / 0.018);
    a.samples[i] = static_cast<float>(v * 0.6);
  }
  return a;
}

Audio Confirm(const SoundRecipe& r) {
  Audio a = Blank(0.9);
  const double notes[4] = {0, 4, 7, 12};
  // A major arpeggio with strikes at 0, 55, 110 and 165 ms; the chime after it repeats the top
  // note, 72 + 12 = 84, quieter and longer.
  for (int k = 0; k < 4; ++k) Chime(a, 0.055 * k, 72 + r.pitch + notes[k], 0.35, 0.35);
  Chime(a, 0.22, 84 + r.pitch, 0.5, 0.2);
  return a;
}

Audio Back(const SoundRecipe& r) {
  Audio a = Blank(0.3);
  Osc o;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The second note is 7 semitones lower and starts at 80 ms; local restarts from zero there, so
    // it gets its own attack and decay.
    double midi = (t < 0.08 ? 74 : 67) + r.pitch;
    double local = t < 0.08 ? t : t - 0.08;
    double v = o.Pulse(MidiToHz(midi) / kRate, 0.25) * std::exp(-local / 0.06) * std::min(1.0, local / 0.002);
    a.samples[i] = static_cast<float>(v * 0.4);
  }
  return a;
}

Audio Blip(const SoundRecipe& r) {
  // Short enough to sound once per typed letter (0.05 s apart).
  Audio a = Blank(0.04);
  Osc o;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The linear fall reaches zero at 0.04 s, exactly the buffer's length, so the blip ends
    // without a click.
    double env = std::min(1.0, t / 0.002) * std::max(0.0, 1.0 - t / 0.04);
    a.samples[i] = static_cast<float>(o.Pulse(MidiToHz(79 + r.pitch) / kRate, 0.5) * env * 0.35);
  }
  return a;
}

Audio Next(const SoundRecipe& r) {
  Audio a = Blank(0.16);
  Osc o;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The frequency climbs linearly, doubling at 80 ms and nearing three times its start at the
    // end.
    double hz = MidiToHz(74 + r.pitch) * (1.0 + t / 0.08);
    double v = o.Sine(hz / kRate) * std::exp(-t / 0.05) * std::min(1.0, t / 0.002);
    a.samples[i] = static_cast<float>(v * 0.6);
  }
  return a;
}

Audio Start(const SoundRecipe& r) {
  Audio a = Blank(0.6);
  Noise noise(static_cast<std::uint32_t>(r.seed) + 5);
  Biquad bp;
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % 16 == 0) bp.BandPass(400 + 5000 * std::min(1.0, t / 0.3), 2.0, kRate);
    // The noise swells for 0.3 s while its band rises from 400 to 5400 Hz, then dies quickly as
    // the chimes strike.
    double env = t < 0.3 ? t / 0.3 : std::exp(-(t - 0.3) / 0.05);
    a.samples[i] = static_cast<float>(bp.Process(noise.Next()) * env * 0.5);
  }
  // The chimes must follow the noise loop, which assigns samples and would overwrite them.
  for (double n : {0.0, 7.0, 12.0, 16.0}) Chime(a, 0.3, 72 + r.pitch + n, 0.12, 0.18);
  return a;
}

}  // namespace

// A kind that matches none of the names gets the start sound rather than an error.
Audio MakeSound(const SoundRecipe& r) {
  Audio a;
  if (r.kind == "speak") a = Speak(r);
  else if (r.kind == "miss") a = Miss(r);
  else if (r.kind == "scroll") a = Scroll(r);
  else if (r.kind == "confirm") a = Confirm(r);
  else if (r.kind == "back") a = Back(r);
  else if (r.kind == "blip") a = Blip(r);
  else if (r.kind == "next") a = Next(r);
  else a = Start(r);
  // Speak has already set its own peak, 0.9, so speech is left alone here.
  if (r.kind != "speak") NormalizePeak(a.samples, 0.85);
  return a;
}

}  // namespace musicgen
