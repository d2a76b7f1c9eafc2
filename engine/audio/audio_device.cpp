#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
constexpr double kNsPerFrame = 1e9 / kAudioRate;

std::int64_t FramesToNs(std::int64_t frames) {
  return std::int64_t((__int128(frames) * 1000000000 + kAudioRate / 2) / kAudioRate);
}
std::int64_t NsToFrames(std::int64_t ns) {
  return std::int64_t((__int128(ns) * kAudioRate + 500000000) / 1000000000);
}
}  // namespace

NullAudioDevice::NullAudioDevice(Mixer& mixer)
    : mixer_(mixer), startNs_(Clock::Engine().NowNanoseconds()), buffer_(std::size_t(kAudioBlockFrames) * 2) {
  mixer_.SetDeviceClock(nullptr);
  mixer_.SetOutputLatency(0);  // what it renders counts as heard the moment it is rendered
}
NullAudioDevice::~NullAudioDevice() = default;

void NullAudioDevice::Pump() {
  const std::int64_t target = NsToFrames(Clock::Engine().NowNanoseconds() - startNs_);
  while (consumed_ < target) {
    const int n = int(std::min<std::int64_t>(kAudioBlockFrames, target - consumed_));
    // These frames were "heard" over the time just passed: the block starts where they began.
    mixer_.Render(buffer_.data(), n, startNs_ + FramesToNs(consumed_), kNsPerFrame);
    consumed_ += n;
  }
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(mixer));
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = kAudioBlockFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = d.get();
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays as it is.
  d->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->id_ == 0) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  d->name_ = std::string("SDL ") + (driver ? driver : "?");
  mixer.SetDeviceClock(&d->clock_);
  // SDL asks for the next block while the one before it still plays: a block is heard about a
  // block after it was rendered. The dummy and disk drivers play nothing, so nothing lags.
  const std::string name = driver ? driver : "";
  const bool silent = name == "dummy" || name == "disk";
  mixer.SetOutputLatency(silent ? 0 : FramesToNs(have.samples > 0 ? have.samples : kAudioBlockFrames));
  SDL_PauseAudioDevice(d->id_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback to return
  mixer_.SetDeviceClock(nullptr);
  mixer_.SetOutputLatency(0);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int len) {
  static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

void SdlAudioDevice::Fill(float* out, int frames) {
  const std::int64_t now = clock_.NowNanoseconds();
  const int slot = historyCount_ % kHistory;
  historyNs_[slot] = now;
  historyFrames_[slot] = frames_;
  ++historyCount_;
  // The pace over the recent callbacks, within reason.
  double pace = kNsPerFrame;
  if (historyCount_ > 8) {
    const int oldest = historyCount_ > kHistory ? historyCount_ % kHistory : 0;
    const std::int64_t dt = now - historyNs_[oldest];
    const std::int64_t df = frames_ - historyFrames_[oldest];
    if (df > 0 && dt > 0) pace = std::clamp(double(dt) / double(df), kNsPerFrame * 0.75, kNsPerFrame * 1.25);
  }
  mixer_.Render(out, frames, now, pace);
  frames_ += frames;
}

}  // namespace engine
