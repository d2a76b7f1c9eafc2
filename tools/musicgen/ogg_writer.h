#pragma once
// Ogg Vorbis encoding of rendered audio, byte for byte the same on every run: the stream's
// serial number comes from the caller (derived from the file's name) and nothing else varies.

#include <cstdint>
#include <string>
#include <vector>

namespace musicgen {

// Rendered audio: interleaved float samples in [-1, 1].
struct Audio {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;

  std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

// Encodes at the given quality (-0.1 to 1.0). Throws std::runtime_error if libvorbis refuses.
std::string EncodeOgg(const Audio& audio, float quality, std::uint32_t serial,
                      const std::string& title = "");

// Writes through a temporary file and a rename, so an interrupted build never leaves a
// half-written file behind. Throws std::runtime_error on failure.
void WriteFileAtomic(const std::string& path, const std::string& bytes);

}  // namespace musicgen
