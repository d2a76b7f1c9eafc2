#pragma once
// Collects decoded audio of any rate and channel layout and turns it into the mixer's format
// (16-bit stereo at kAudioRate) with FFmpeg's resampler, piece by piece as a decoder produces it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/pcm_data.h"

struct SwrContext;
struct AVFrame;

namespace engine {

class PcmBuilder {
 public:
  // `cancel`, when given, is checked between pieces: a set flag ends the build with an error.
  // A sound longer than `maxFrames` (at the device rate) is refused.
  explicit PcmBuilder(const std::atomic<bool>* cancel = nullptr, std::int64_t maxFrames = kMaxAudioFrames);
  ~PcmBuilder();
  PcmBuilder(const PcmBuilder&) = delete;
  PcmBuilder& operator=(const PcmBuilder&) = delete;

  // Channel orders: 1 mono, 2 left/right, 3 to 8 in FFmpeg's order for the usual layouts
  // (front left, front right, centre, LFE, back left, back right, side left, side right).
  // The input's rate or channel count may change between pieces (chained streams).
  // False (and error()) on an unsupported layout, a sound that is too long, or cancel.
  bool AddPlanar(const float* const* planes, int channels, int frames, int rate);
  bool AddInterleaved(const float* samples, int channels, int frames, int rate);
  // A frame from one of FFmpeg's audio decoders, in whatever sample format and layout it has.
  bool AddFrame(const AVFrame* frame);
  // Drains the resampler. Call once after the last piece.
  bool Finish();

  std::int64_t frames() const { return std::int64_t(out_->samples.size() / 2); }
  // Frames given so far at the input rate(s) (for reporting positions in the input).
  double inputSeconds() const { return inputSeconds_; }
  std::shared_ptr<PcmData> Take();
  const std::string& error() const { return error_; }

 private:
  bool Configure(int channels, int rate, bool planar);
  bool ConfigureFor(const AVFrame* frame);
  bool Convert(const std::uint8_t* const* in, int frames);
  bool Fail(std::string why);

  const std::atomic<bool>* cancel_;
  std::int64_t maxFrames_;
  SwrContext* swr_ = nullptr;
  int channels_ = 0, rate_ = 0;
  bool planar_ = false;
  int avFormat_ = -1;          // the sample format of decoder frames (-1: float input)
  std::uint64_t avLayout_ = 0; // their channel mask
  double inputSeconds_ = 0;
  std::shared_ptr<PcmData> out_;
  std::string error_;
};

}  // namespace engine
