/*
 * Turns a video file into timed RGBA pictures and one block of sound by driving FFmpeg's demuxer
 * and decoders. Open must succeed first; Scan may then read the file through and rewind, after
 * which Next or Skip step through the pictures. Both get theirs from Decode, which feeds packets
 * until a picture comes out. Scan and Decode share one file position and one packet, so they
 * cannot be interleaved.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/audio/pcm_builder.h"

namespace engine {
namespace {
std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
constexpr int kMaxSide = 8192;  // larger pictures are refused rather than allocated
}  // namespace

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() { Close(); }

// Works on a half-opened decoder too, as Open's failures need: these FFmpeg functions accept null,
// and those given an address also reset the pointer.
void VideoDecoder::Close() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&video_);
  avformat_close_input(&format_);
  videoStream_ = audioStream_ = -1;
}

bool VideoDecoder::Open(const std::string& path, std::string* error) {
  // FFmpeg's own messages would go to the terminal from worker threads; the reasons that
  // matter come back as return codes and reach the engine log.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  Close();
  path_ = path;
  firstPts_ = INT64_MIN;
  frameCount_ = 0;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    Close();
    return false;
  };
  int r = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
  if (r < 0) return fail(r == AVERROR(ENOENT) ? "the file does not exist" : "it cannot be read as a video: " + AvError(r));
  if ((r = avformat_find_stream_info(format_, nullptr)) < 0) return fail("it cannot be read as a video: " + AvError(r));
  const AVCodec* codec = nullptr;
  videoStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (videoStream_ < 0 || !codec) return fail("it holds no video stream that can be decoded");
  audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
  if (audioStream_ < 0) audioStream_ = -1;
  AVStream* st = format_->streams[videoStream_];
  video_ = avcodec_alloc_context3(codec);
  if (!video_ || avcodec_parameters_to_context(video_, st->codecpar) < 0) return fail("the video decoder could not start");
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 16
  // becomes 4.
  video_->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  video_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if ((r = avcodec_open2(video_, codec, nullptr)) < 0) return fail("the video decoder could not start: " + AvError(r));
  width_ = video_->width;
  height_ = video_->height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide)
    return fail("unsupported picture size " + std::to_string(width_) + "x" + std::to_string(height_));
  const AVRational rate = av_guess_frame_rate(format_, st, nullptr);
  // The rate must stay above zero: Decode divides by it for pictures without a timestamp.
  fps_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  if (fps_ <= 0 || fps_ > 1000) fps_ = 30.0;
  timeBase_ = av_q2d(st->time_base);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return fail("out of memory");
  draining_ = ended_ = false;
  decoded_ = 0;
  return true;
}

// Picture packets are counted without being decoded, which keeps the pass cheap. A sound track
// that cannot be decoded leaves *audio null but does not fail the scan; having no picture packets
// does.
bool VideoDecoder::Scan(PcmPtr* audio, std::string* error, const std::atomic<bool>* cancel) {
  if (!format_) {
    if (error) *error = "the video is not open";
    return false;
  }
  AVCodecContext* a = nullptr;
  if (audio && audioStream_ >= 0) {
    const AVCodecParameters* par = format_->streams[audioStream_]->codecpar;
    if (const AVCodec* codec = avcodec_find_decoder(par->codec_id)) {
      a = avcodec_alloc_context3(codec);
      if (a && (avcodec_parameters_to_context(a, par) < 0 || avcodec_open2(a, codec, nullptr) < 0)) avcodec_free_context(&a);
    }
  }
  PcmBuilder sound(cancel);
  bool soundOk = a != nullptr;
  AVFrame* af = av_frame_alloc();
  // One packet may yield several frames or none yet, so the decoder is emptied after each send.
  // Once AddFrame returns false, no more sound is decoded.
  auto drain = [&] {
    while (soundOk && avcodec_receive_frame(a, af) == 0) {
      soundOk = sound.AddFrame(af);
      av_frame_unref(af);
    }
  };
  std::int64_t count = 0;
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == videoStream_) {
      ++count;
    } else if (soundOk && packet_->stream_index == audioStream_) {
      if (avcodec_send_packet(a, packet_) >= 0) drain();  // a damaged packet is skipped
    }
    av_packet_unref(packet_);
    if (cancel && cancel->load()) break;
  }
  if (soundOk) {
    // A null packet tells the decoder that no more is coming, which releases the frames it still
    // holds.
    avcodec_send_packet(a, nullptr);
    drain();
  }
  if (soundOk && sound.Finish() && sound.frames() > 0) *audio = sound.Take();
  else if (audio) *audio = nullptr;
  av_frame_free(&af);
  avcodec_free_context(&a);
  frameCount_ = count;
  // A cancelled scan returns without rewinding, so the read position stays where the loop broke
  // off.
  if (cancel && cancel->load()) {
    if (error) *error = "cancelled";
    return false;
  }
  if (count == 0) {
    if (error) *error = "it holds no pictures";
    return false;
  }
  return Rewind(error);
}

// Asks the decoder for a picture first and reads the file only when none is ready. On Frame,
// frame_ holds the picture and the caller must unref it.
VideoDecoder::Status VideoDecoder::Decode(double* time) {
  for (;;) {
    const int r = avcodec_receive_frame(video_, frame_);
    if (r == 0) {
      std::int64_t pts = frame_->best_effort_timestamp;
      double t;
      if (pts == AV_NOPTS_VALUE) {
        // Here the time comes from the count: the 46th picture at 30 per second has decoded_ = 45,
        // so t = 1.5.
        t = double(decoded_) / fps_;
      } else {
        // The first timestamp becomes time zero: with 900 as the first and a time base of 1/90000,
        // 9900 gives 0.1 s. Rewind keeps it, so times agree in every round.
        if (firstPts_ == INT64_MIN) firstPts_ = pts;
        t = double(pts - firstPts_) * timeBase_;
      }
      ++decoded_;
      if (time) *time = std::max(0.0, t);
      return Status::Frame;
    }
    if (r != AVERROR(EAGAIN) || draining_) {
      ended_ = true;
      return Status::End;
    }
    // The decoder wants more: the next packet of the picture stream, or the end.
    for (;;) {
      if (av_read_frame(format_, packet_) < 0) {
        // Frame threads and reordering hold pictures back, so the end of the file is not yet End:
        // the outer loop collects the rest first.
        draining_ = true;
        avcodec_send_packet(video_, nullptr);
        break;
      }
      if (packet_->stream_index != videoStream_) {
        av_packet_unref(packet_);
        continue;
      }
      const int s = avcodec_send_packet(video_, packet_);
      av_packet_unref(packet_);
      if (s == AVERROR_INVALIDDATA) continue;  // a damaged picture: go on with the next
      if (s < 0 && s != AVERROR(EAGAIN)) {
        draining_ = true;
        avcodec_send_packet(video_, nullptr);
      }
      break;
    }
  }
}

VideoDecoder::Status VideoDecoder::Next(int outWidth, int outHeight, std::vector<std::uint8_t>& rgba, double* time) {
  if (!video_ || ended_) return Status::End;
  if (Decode(time) == Status::End) return Status::End;
  outWidth = outWidth > 0 ? outWidth : width_;
  outHeight = outHeight > 0 ? outHeight : height_;
  rgba.resize(std::size_t(outWidth) * std::size_t(outHeight) * 4);
  // The scaler is rebuilt only when a size or the format differs from the last call. The frame's
  // own values are used because they may change in mid-file.
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format), outWidth, outHeight,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (sws_) {
    std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {outWidth * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, stride);
  }
  av_frame_unref(frame_);
  return Status::Frame;
}

VideoDecoder::Status VideoDecoder::Skip(double* time) {
  if (!video_ || ended_) return Status::End;
  const Status s = Decode(time);
  if (s == Status::Frame) av_frame_unref(frame_);
  return s;
}

bool VideoDecoder::Rewind(std::string* error) {
  if (!format_) return false;
  const AVStream* st = format_->streams[videoStream_];
  // Until Decode has met a timestamp, firstPts_ is unset and the stream's start time is used, or 0
  // if that is unknown.
  const std::int64_t to = firstPts_ != INT64_MIN ? firstPts_ : (st->start_time != AV_NOPTS_VALUE ? st->start_time : 0);
  if (av_seek_frame(format_, videoStream_, to, AVSEEK_FLAG_BACKWARD) < 0) {
    // Some files cannot seek: open them again.
    const std::int64_t first = firstPts_, count = frameCount_;
    if (!Open(path_, error)) return false;
    firstPts_ = first;
    frameCount_ = count;
  } else {
    // Drops pictures from the old position and lets the decoder take packets again after a drain.
    avcodec_flush_buffers(video_);
  }
  draining_ = ended_ = false;
  decoded_ = 0;
  return true;
}

}  // namespace engine
