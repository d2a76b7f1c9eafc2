#pragma once
// Reads a video file with FFmpeg: pictures as RGBA at a chosen size, and its sound track (if
// any) decoded whole to the mixer's format. One decoder is used by one thread at a time.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/pcm_data.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file and its first video stream. False with the reason.
  bool Open(const std::string& path, std::string* error);
  int width() const { return width_; }
  int height() const { return height_; }
  double frameRate() const { return fps_; }
  bool hasAudio() const { return audioStream_ >= 0; }

  // Reads the whole file once: counts the pictures and decodes the sound track (when `audio`
  // is given and there is one), then goes back to the start. False with the reason.
  bool Scan(PcmPtr* audio, std::string* error, const std::atomic<bool>* cancel = nullptr);
  // Pictures counted by Scan.
  std::int64_t frameCount() const { return frameCount_; }

  enum class Status { Frame, End };
  // The next picture, scaled into `rgba` (outWidth x outHeight, rows top down); `time` is its
  // time in seconds from the first picture. End at the end of the file (or where it breaks off).
  Status Next(int outWidth, int outHeight, std::vector<std::uint8_t>& rgba, double* time);
  // Decodes the next picture without converting it.
  Status Skip(double* time);
  // Back to the first picture.
  bool Rewind(std::string* error);

 private:
  Status Decode(double* time);
  void Close();

  std::string path_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int videoStream_ = -1, audioStream_ = -1;
  int width_ = 0, height_ = 0;
  double fps_ = 0;
  double timeBase_ = 0;
  std::int64_t firstPts_ = INT64_MIN;
  std::int64_t frameCount_ = 0;
  std::int64_t decoded_ = 0;
  bool draining_ = false, ended_ = false;
};

}  // namespace engine
