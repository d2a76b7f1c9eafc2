/*
 * Streams interleaved stereo floats to disk behind a 56-byte header that is written twice. Open
 * puts it down with zero sizes to reserve its place, Write appends samples and counts frames, and
 * Close rewrites it with the final count.
 */
#include "engine/audio/wav_recorder.h"

#include <cerrno>
#include <cstring>

#include "engine/audio/pcm_data.h"

namespace engine {
namespace {

// Shifts the bytes out lowest first, so header fields are little-endian whatever the host's byte
// order.
void Put32(std::FILE* f, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

}  // namespace

WavRecorder::~WavRecorder() { Close(); }

bool WavRecorder::Open(const std::string& path) {
  // Finishes a recording still open, so its header gets its sizes before the frame count is reset.
  Close();
  frames_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = "could not create \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  WriteHeader();
  return true;
}

// RIFF header of an IEEE float (format 3) stereo file with a "fact" chunk, sizes as written so far.
void WavRecorder::WriteHeader() {
  const std::uint32_t data = std::uint32_t(frames_ * kAudioChannels * 4);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite("RIFF", 1, 4, file_);
  // Counts everything after this field: 48 header bytes plus the samples, so 48 for an empty
  // recording.
  Put32(file_, 4 + (8 + 16) + (8 + 4) + (8 + data));
  std::fwrite("WAVEfmt ", 1, 8, file_);
  Put32(file_, 16);
  Put16(file_, 3);
  Put16(file_, kAudioChannels);
  Put32(file_, kAudioRate);
  Put32(file_, kAudioRate * kAudioChannels * 4);
  Put16(file_, kAudioChannels * 4);
  Put16(file_, 32);
  std::fwrite("fact", 1, 4, file_);
  Put32(file_, 4);
  Put32(file_, std::uint32_t(frames_));
  std::fwrite("data", 1, 4, file_);
  Put32(file_, data);
  // Returns to the end so samples follow the header instead of overwriting it.
  std::fseek(file_, 0, SEEK_END);
}

void WavRecorder::Write(const float* stereo, int frames) {
  if (!file_ || frames <= 0) return;
  std::fwrite(stereo, sizeof(float), std::size_t(frames) * kAudioChannels, file_);
  frames_ += frames;
}

// Without an open file this does nothing, so the destructor may follow an explicit Close. The
// frame count stays readable afterwards.
void WavRecorder::Close() {
  if (!file_) return;
  WriteHeader();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
