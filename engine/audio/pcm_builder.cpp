/*
 * Resamples pieces of audio through one swresample context and appends the output to a growing
 * vector of interleaved samples. A non-empty piece first has the context matched to its format,
 * which drains and replaces the old context if the format changed, and is then converted. After
 * the last piece Finish flushes what the filter still holds, and Take hands the samples over, so
 * they are called in that order. The first error sticks: from then on the Add calls and Finish
 * return false.
 */
#include "engine/audio/pcm_builder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// The mask also fixes the channel order, since FFmpeg expects channels in the order of the mask's
// bits. 0 marks an unsupported count.
std::uint64_t LayoutMask(int channels) {
  switch (channels) {
    case 1: return AV_CH_LAYOUT_MONO;
    case 2: return AV_CH_LAYOUT_STEREO;
    case 3: return AV_CH_LAYOUT_SURROUND;
    case 4: return AV_CH_LAYOUT_QUAD;
    case 5: return AV_CH_LAYOUT_5POINT0_BACK;
    case 6: return AV_CH_LAYOUT_5POINT1_BACK;
    case 7: return AV_CH_LAYOUT_6POINT1;
    case 8: return AV_CH_LAYOUT_7POINT1;
    default: return 0;
  }
}
std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

PcmBuilder::PcmBuilder(const std::atomic<bool>* cancel, std::int64_t maxFrames)
    : cancel_(cancel), maxFrames_(maxFrames), out_(std::make_shared<PcmData>()) {}

PcmBuilder::~PcmBuilder() { swr_free(&swr_); }

// Keeps the first reason and returns false, so that callers can write `return Fail(...)`.
bool PcmBuilder::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool PcmBuilder::Configure(int channels, int rate, bool planar) {
  // Keeping the context between like pieces preserves the filter's history, so no seam is heard
  // where they meet. A negative avFormat_ means it was set up for float input and not for decoder
  // frames.
  if (swr_ && avFormat_ < 0 && channels == channels_ && rate == rate_ && planar == planar_) return true;
  if (swr_ && !Finish()) return false;  // a new link of a chained stream: drain the old one first
  swr_free(&swr_);
  const std::uint64_t mask = LayoutMask(channels);
  if (!mask) return Fail("sounds with " + std::to_string(channels) + " channels are not supported");
  if (rate < 1000 || rate > 384000) return Fail("a sample rate of " + std::to_string(rate) + " Hz is not supported");
  AVChannelLayout in{}, out{};
  av_channel_layout_from_mask(&in, mask);
  av_channel_layout_from_mask(&out, AV_CH_LAYOUT_STEREO);
  int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, kAudioRate, &in,
                              planar ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
  if (r >= 0 && channels == 1) {
    // A mono sound plays at full level on both sides (the resampler's default is 3 dB down).
    const double both[2] = {1.0, 1.0};
    // One row per output side and one column for the single input, hence a stride of 1. The matrix
    // only counts if it is set before swr_init.
    r = swr_set_matrix(swr_, both, 1);
  }
  if (r >= 0) r = swr_init(swr_);
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  if (r < 0) {
    swr_free(&swr_);
    return Fail("the resampler could not be set up: " + AvError(r));
  }
  channels_ = channels;
  rate_ = rate;
  planar_ = planar;
  avFormat_ = -1;
  return true;
}

bool PcmBuilder::ConfigureFor(const AVFrame* f) {
  AVChannelLayout in{};
  // A frame may give only a channel count without saying which speakers they are; FFmpeg's default
  // layout for that count is used then.
  if (f->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) av_channel_layout_copy(&in, &f->ch_layout);
  else av_channel_layout_default(&in, f->ch_layout.nb_channels);
  const std::uint64_t mask = in.order == AV_CHANNEL_ORDER_NATIVE ? in.u.mask : 0;
  if (swr_ && avFormat_ == f->format && avLayout_ == mask && rate_ == f->sample_rate) {
    av_channel_layout_uninit(&in);
    return true;
  }
  if (swr_ && !Finish()) {
    av_channel_layout_uninit(&in);
    return false;
  }
  swr_free(&swr_);
  if (in.nb_channels < 1 || f->sample_rate < 1000 || f->sample_rate > 384000) {
    av_channel_layout_uninit(&in);
    return Fail("unsupported audio format");
  }
  AVChannelLayout out{};
  av_channel_layout_from_mask(&out, AV_CH_LAYOUT_STEREO);
  int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, kAudioRate, &in, AVSampleFormat(f->format),
                              f->sample_rate, 0, nullptr);
  if (r >= 0 && in.nb_channels == 1) {
    const double both[2] = {1.0, 1.0};
    r = swr_set_matrix(swr_, both, 1);
  }
  if (r >= 0) r = swr_init(swr_);
  // Copied out first because the uninit below clears the layout.
  const int channels = in.nb_channels;
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  if (r < 0) {
    swr_free(&swr_);
    return Fail("the resampler could not be set up: " + AvError(r));
  }
  channels_ = channels;
  rate_ = f->sample_rate;
  avFormat_ = f->format;
  avLayout_ = mask;
  return true;
}

bool PcmBuilder::AddFrame(const AVFrame* frame) {
  if (!error_.empty()) return false;
  if (!frame || frame->nb_samples <= 0) return true;
  if (!ConfigureFor(frame)) return false;
  return Convert(frame->extended_data, frame->nb_samples);
}

bool PcmBuilder::Convert(const std::uint8_t* const* in, int frames) {
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) return Fail("cancelled");
  // An upper bound that includes input the resampler still holds from earlier pieces.
  const int room = swr_get_out_samples(swr_, frames);
  if (room < 0) return Fail("the resampler failed: " + AvError(room));
  auto& s = out_->samples;
  const std::size_t old = s.size();
  // `room` may exceed what really comes out, so the limit gets a tenth of a second of slack.
  // samples.size() counts both sides, hence the halving.
  if (std::int64_t(old / 2) + room > maxFrames_ + kAudioRate / 10) {
    s.clear();
    s.shrink_to_fit();
    const std::int64_t secs = maxFrames_ / kAudioRate;
    // Whole minutes from 120 seconds up: a limit of 150 seconds reads "2 minutes", one of 119
    // reads "119 seconds".
    return Fail("the sound is longer than " +
                (secs >= 120 ? std::to_string(secs / 60) + " minutes" : std::to_string(secs) + " seconds"));
  }
  // Grown to the upper bound so the resampler can write in place, then trimmed to the frames it
  // produced.
  s.resize(old + std::size_t(room) * 2);
  std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(s.data() + old);
  const int got = swr_convert(swr_, &dst, room, const_cast<const std::uint8_t**>(in), frames);
  if (got < 0) {
    s.resize(old);
    return Fail("the resampler failed: " + AvError(got));
  }
  s.resize(old + std::size_t(got) * 2);
  // Summed as seconds because the rate may change midway: 48000 frames at 48000 Hz and 22050 at
  // 44100 Hz make 1.5.
  if (frames > 0) inputSeconds_ += double(frames) / rate_;
  return true;
}

bool PcmBuilder::AddPlanar(const float* const* planes, int channels, int frames, int rate) {
  if (!error_.empty()) return false;
  if (frames <= 0) return true;
  if (!Configure(channels, rate, true)) return false;
  std::vector<const std::uint8_t*> p(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) p[std::size_t(c)] = reinterpret_cast<const std::uint8_t*>(planes[c]);
  return Convert(p.data(), frames);
}

bool PcmBuilder::AddInterleaved(const float* samples, int channels, int frames, int rate) {
  if (!error_.empty()) return false;
  if (frames <= 0) return true;
  if (!Configure(channels, rate, false)) return false;
  const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(samples);
  return Convert(&p, frames);
}

bool PcmBuilder::Finish() {
  if (!error_.empty()) return false;
  // Nothing was added, or it is already drained, so a repeated call does no harm.
  if (!swr_) return true;
  // Flushing the filter's tail gives the last input frames their output.
  for (;;) {
    auto& s = out_->samples;
    const std::size_t old = s.size();
    // At least 64 frames, so an estimate of 0 still leaves space to write and a result of 0 really
    // means the filter is empty.
    const int room = std::max(swr_get_out_samples(swr_, 0), 64);
    s.resize(old + std::size_t(room) * 2);
    std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(s.data() + old);
    const int got = swr_convert(swr_, &dst, room, nullptr, 0);
    if (got < 0) {
      s.resize(old);
      return Fail("the resampler failed: " + AvError(got));
    }
    s.resize(old + std::size_t(got) * 2);
    if (got == 0) break;
  }
  // A flushed context takes no more input; with it gone, the next piece sets up a new one.
  swr_free(&swr_);
  return true;
}

std::shared_ptr<PcmData> PcmBuilder::Take() {
  auto p = std::move(out_);
  // A fresh buffer keeps frames() and further pieces valid after the old one is handed over.
  out_ = std::make_shared<PcmData>();
  p->samples.shrink_to_fit();
  return p;
}

}  // namespace engine
