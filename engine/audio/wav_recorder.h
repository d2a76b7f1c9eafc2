#pragma once
// WavRecorder: writes what the mixer sends to the device into a WAV file (32-bit float stereo
// at the device rate), to hear or measure the game's mix. Write it from Mixer::SetTap's tap,
// which runs on the rendering thread under the mixer's lock. The header's sizes are written on
// Close (and by the destructor).
#include <cstdint>
#include <cstdio>
#include <string>


namespace engine {

class WavRecorder {
 public:
  WavRecorder() = default;
  ~WavRecorder();
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  // False, with error(), when the file cannot be created.
  bool Open(const std::string& path);
  void Write(const float* stereo, int frames);
  void Close();

  std::int64_t framesWritten() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  void WriteHeader();
  std::FILE* file_ = nullptr;
  std::int64_t frames_ = 0;
  std::string error_;
};

}  // namespace engine
