#pragma once
// Writes a WebM file with one VP8 picture track and, optionally, one Vorbis sound track, through
// FFmpeg's libraries. Pictures come in as cairo's 32-bit pixels (premultiplied BGRA in memory on
// little-endian machines, fully opaque here); sound as interleaved stereo floats.
//
// Everything is set up for reproducible output: one encoder thread, fixed rates and key-frame
// spacing, and the muxer's and encoders' bit-exact flags (no version strings or dates).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutscene {

struct VideoSettings {
  int width = 1280, height = 720;
  int fps = 30;
  int bitrate = 2'400'000;   // bits per second
  int keyframeInterval = 60; // pictures
  bool withSound = true;
  int sampleRate = 48000;
  float soundQuality = 4.f;  // Vorbis quality 0..10
};

class WebmWriter {
 public:
  // Opens `path` for writing; throws std::runtime_error naming the file and FFmpeg's reason.
  WebmWriter(const std::string& path, const VideoSettings& settings);
  ~WebmWriter();
  WebmWriter(const WebmWriter&) = delete;
  WebmWriter& operator=(const WebmWriter&) = delete;

  // One picture: `stride` bytes per row of width x height BGRA pixels.
  void AddPicture(const std::uint8_t* bgra, int stride);
  // The whole sound track (stereo, interleaved, sampleRate); call once before Finish.
  void SetSound(std::vector<float> interleavedStereo);
  // Flushes the encoders and writes the file's index. Throws on failure.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cutscene
