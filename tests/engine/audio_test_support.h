#pragma once
// Helpers for the audio and video suites: a temporary folder for files made at test time with
// Debian's encoders, reading a signal back, and clips made in code.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

// A folder under the system's temporary folder, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gloamreel-audio-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs a shell command quietly; true when it succeeded.
inline bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 16-bit WAV of a sine per channel (sox), the source for the encoders.
inline bool MakeSineWav(const std::string& wav, double seconds, int rate, double leftHz, double rightHz,
                        double amplitude, int channels) {
  std::string synth = " synth " + std::to_string(seconds) + " sine " + std::to_string(leftHz);
  if (channels == 2) synth += " sine " + std::to_string(rightHz);
  return Shell("sox -n -r " + std::to_string(rate) + " -b 16 -c " + std::to_string(channels) + " '" + wav + "'" + synth +
             " vol " + std::to_string(amplitude));
}

// Runs frames until `done`, giving worker threads real time between frames (up to 10 s).
template <class Harness, class Pred>
bool StepUntil(Harness& h, Pred done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    h.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// One channel of a clip as floats.
inline std::vector<float> Channel(const engine::AudioClip& clip, int channel) {
  std::vector<float> out(std::size_t(clip.samples()));
  for (std::int64_t i = 0; i < clip.samples(); ++i) out[std::size_t(i)] = clip.Sample(i, channel);
  return out;
}

// Frequency from rising zero crossings over [from, to) frames at the device rate.
inline double FrequencyOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double t = double(i - 1) + s[i - 1] / (s[i - 1] - s[i]);  // linear crossing point
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * 48000.0 / (last - first);
}

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / double(n)) : 0;
}

// RMS difference from an ideal sine that starts at phase 0 on frame 0: small only when the
// decoder put the sound exactly where it was encoded (no encoder delay, no resampler shift).
inline double ErrorAgainstSine(const std::vector<float>& s, double hz, double amplitude, std::size_t from,
                               std::size_t to) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i, ++n) {
    const double ideal = amplitude * std::sin(2 * M_PI * hz * double(i) / 48000.0);
    sum += (s[i] - ideal) * (s[i] - ideal);
  }
  return n ? std::sqrt(sum / double(n)) : 1e9;
}

// A clip made in code whose every sample tells where it is: left = frame / 32768 (wrapping),
// right = its negative. Reading the mixed output back then tells which frame was played.
inline std::shared_ptr<engine::AudioClip> RampClip(std::int64_t frames, const std::string& name = "ramp") {
  std::vector<float> s(std::size_t(frames) * 2);
  for (std::int64_t i = 0; i < frames; ++i) {
    const float v = float(i % 32768) / 32768.f;
    s[std::size_t(2 * i)] = v;
    s[std::size_t(2 * i + 1)] = -v;
  }
  return engine::AudioClip::Create(name, s.data(), frames, 2, 48000);
}

// A constant level on both channels.
inline std::shared_ptr<engine::AudioClip> LevelClip(std::int64_t frames, float level, const std::string& name = "level") {
  std::vector<float> s(std::size_t(frames) * 2, level);
  return engine::AudioClip::Create(name, s.data(), frames, 2, 48000);
}

// Frame index a ramp sample stands for.
inline std::int64_t RampIndex(float left) { return std::int64_t(std::lround(left * 32768.f)); }

}  // namespace audio_test
