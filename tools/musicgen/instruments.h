#pragma once
// The instrumental band: drum sounds rendered once per song into short samples, and pitched
// notes (bass, chord voices, arpeggios, tunes) rendered straight into the mix.

#include <cstdint>
#include <vector>

#include "style.h"

namespace musicgen {

// Stereo mix under construction plus a mono send to the room reverb.
struct MixBuffer {
  int rate = 32000;
  std::vector<float> left, right, send;

  void Resize(std::size_t frames) {
    left.assign(frames, 0.f);
    right.assign(frames, 0.f);
    send.assign(frames, 0.f);
  }
  std::size_t Frames() const { return left.size(); }
  std::size_t FrameAt(double seconds) const { return static_cast<std::size_t>(seconds * rate + 0.5); }
  // Adds one sample with equal-power panning (-1 left .. 1 right) and a reverb send.
  void Add(std::size_t frame, double v, double pan, double sendLevel) {
    if (frame >= left.size()) return;
    double l = v * (pan <= 0 ? 1.0 : 1.0 - pan), r = v * (pan >= 0 ? 1.0 : 1.0 + pan);
    left[frame] += static_cast<float>(l);
    right[frame] += static_cast<float>(r);
    send[frame] += static_cast<float>(v * sendLevel);
  }
};

using Sample = std::vector<float>;

struct DrumKit {
  Sample kick, snare, hat, openHat, perc, crash, fill;
};

DrumKit MakeKit(KitSound kit, int rate, std::uint64_t seed);

// Mixes a drum sample in at `frame`.
void PlaySample(MixBuffer& mix, const Sample& s, std::size_t frame, double gain, double pan, double sendLevel);

struct NoteSpec {
  double start = 0;     // seconds
  double duration = 0;  // seconds held
  double midi = 60;
  double velocity = 1;
  double pan = 0;
  double send = 0.2;
};

void PlayBass(MixBuffer& mix, BassSound sound, const NoteSpec& n, double drive);
void PlayChordVoice(MixBuffer& mix, ChordSound sound, const NoteSpec& n, double drive, std::uint64_t seed);

}  // namespace musicgen
