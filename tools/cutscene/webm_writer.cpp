/*
 * Encodes pictures and sound and interleaves them into a WebM file. The constructor opens both
 * encoders and writes the header, AddPicture converts and encodes one picture and then as much
 * sound as belongs beside it, and Finish drains the encoders and writes the trailer. Both tracks
 * pass through Impl::Encode, which shares one packet between them. FFmpeg errors go through Check
 * and become exceptions with the file's path in them. SetSound belongs before the first picture
 * for even interleaving, and at the latest before Finish.
 */
#include "webm_writer.h"

#include <algorithm>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace cutscene {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Studio-range BT.601 in integers, chroma averaged over each 2x2 block: the same bytes on every
// machine (unlike SIMD colour converters), and fast enough for a few hundred pictures.
void BgraToYuv420(const std::uint8_t* bgra, int stride, int w, int h, std::uint8_t* const plane[], const int pitch[]) {
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* p = bgra + std::ptrdiff_t(y) * stride;
    std::uint8_t* Y = plane[0] + std::ptrdiff_t(y) * pitch[0];
    // 4096 is the black level 16 times 256, and 128 rounds. White gives (220 * 255 + 4224) >> 8 =
    // 235, black 16.
    for (int x = 0; x < w; ++x, p += 4) Y[x] = std::uint8_t((66 * p[2] + 129 * p[1] + 25 * p[0] + 128 + 4096) >> 8);
  }
  for (int y = 0; y < h / 2; ++y) {
    const std::uint8_t* a = bgra + std::ptrdiff_t(2 * y) * stride;
    const std::uint8_t* b = a + stride;
    std::uint8_t* U = plane[1] + std::ptrdiff_t(y) * pitch[1];
    std::uint8_t* V = plane[2] + std::ptrdiff_t(y) * pitch[2];
    for (int x = 0; x < w / 2; ++x, a += 8, b += 8) {
      // These are sums of four pixels, not averages, so the shift below is 10 instead of 8. Adding
      // 131072 centres chroma on 128 and keeps the value positive before the shift: grey gives
      // 128, full blue gives U = 240.
      const int B = a[0] + a[4] + b[0] + b[4], G = a[1] + a[5] + b[1] + b[5], R = a[2] + a[6] + b[2] + b[6];
      U[x] = std::uint8_t((-38 * R - 74 * G + 112 * B + 512 + 131072) >> 10);
      V[x] = std::uint8_t((112 * R - 94 * G - 18 * B + 512 + 131072) >> 10);
    }
  }
}

}  // namespace

// Owns the FFmpeg objects as raw pointers, released in Close. The streams are the exception: they
// belong to fmt.
struct WebmWriter::Impl {
  std::string path;
  VideoSettings s;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  std::int64_t pictures = 0;
  std::vector<float> pcm;      // interleaved stereo
  // Counts left/right pairs, so the matching index in pcm is twice this.
  std::int64_t soundDone = 0;  // sample frames handed to the encoder
  bool opened = false, finished = false;

  // A code of 0 means FFmpeg gave no reason, and the message ends after `what`.
  [[noreturn]] void Fail(const std::string& what, int code) const {
    throw std::runtime_error("\"" + path + "\": " + what + (code ? ": " + AvError(code) : std::string()));
  }

  void Check(int code, const char* what) const {
    if (code < 0) Fail(what, code);
  }

  // Returns the encoder unopened, because its settings must be in place before avcodec_open2.
  AVCodecContext* OpenEncoder(const char* name, AVStream** stream) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) Fail(std::string("this FFmpeg has no ") + name + " encoder", 0);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) Fail("out of memory", 0);
    *stream = avformat_new_stream(fmt, nullptr);
    if (!*stream) Fail("cannot add a stream", 0);
    return c;
  }

  void OpenVideo() {
    video = OpenEncoder("libvpx", &videoStream);
    video->width = s.width;
    video->height = s.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, so a picture's pts is simply its number.
    video->time_base = AVRational{1, s.fps};
    video->framerate = AVRational{s.fps, 1};
    video->bit_rate = s.bitrate;
    video->gop_size = s.keyframeInterval;
    video->thread_count = 1;
    video->flags |= AV_CODEC_FLAG_BITEXACT;
    // Containers with this flag want the codec headers in the stream description, not in the
    // packets. It has to be set before the encoder opens.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video->priv_data, "deadline", "good", 0);
    av_opt_set_int(video->priv_data, "cpu-used", 5, 0);
    av_opt_set_int(video->priv_data, "lag-in-frames", 0, 0);
    av_opt_set_int(video->priv_data, "auto-alt-ref", 0, 0);
    Check(avcodec_open2(video, video->codec, nullptr), "cannot open the VP8 encoder");
    // Done after opening, since the encoder fills in its header data then and the muxer needs it
    // for the file header.
    Check(avcodec_parameters_from_context(videoStream->codecpar, video), "cannot describe the picture track");
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;

    picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = s.width;
    picture->height = s.height;
    Check(av_frame_get_buffer(picture, 0), "cannot allocate a picture");
  }

  void OpenAudio() {
    audio = OpenEncoder("libvorbis", &audioStream);
    // Planar floats: each channel has its own buffer, which is why EncodeSoundUntil splits the
    // interleaved input.
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = s.sampleRate;
    av_channel_layout_default(&audio->ch_layout, 2);
    audio->time_base = AVRational{1, s.sampleRate};
    audio->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    audio->global_quality = int(s.soundQuality * FF_QP2LAMBDA);
    audio->thread_count = 1;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(audio, audio->codec, nullptr), "cannot open the Vorbis encoder");
    Check(avcodec_parameters_from_context(audioStream->codecpar, audio), "cannot describe the sound track");
    audioStream->time_base = audio->time_base;
    sound = av_frame_alloc();
  }

  // Sends one frame (or null to flush) and writes every packet that comes out.
  void Encode(AVCodecContext* c, AVStream* stream, AVFrame* frame) {
    Check(avcodec_send_frame(c, frame), "the encoder refused a frame");
    for (;;) {
      int r = avcodec_receive_packet(c, packet);
      // EAGAIN means the encoder wants more input, EOF that a flush is complete. Neither is a
      // failure.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r, "encoding failed");
      // Writing the header may change the stream's time base. WebM counts in milliseconds, so
      // picture 45 at 30 fps becomes 1500.
      av_packet_rescale_ts(packet, c->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // This call takes over the packet's data and leaves the packet blank, ready for the next
      // receive.
      Check(av_interleaved_write_frame(fmt, packet), "cannot write to the file");
    }
  }

  // Hands the encoder the sound up to sample frame `until`.
  void EncodeSoundUntil(std::int64_t until) {
    if (!audio) return;
    const std::int64_t total = std::int64_t(pcm.size() / 2);
    // With no sound set the total is 0 and nothing is encoded.
    until = std::min(until, total);
    const int chunk = audio->frame_size > 0 ? audio->frame_size : 1024;
    while (soundDone < until) {
      // Limited by total, not by until, so just the track's last chunk can be short, as fixed-size
      // encoders require. With chunks of 1024 and until at 1600, two go out and soundDone becomes
      // 2048.
      const int n = int(std::min<std::int64_t>(chunk, total - soundDone));
      // Releases the previous chunk's buffer, which the encoder may still reference, and resets
      // the fields, so they are set again below.
      av_frame_unref(sound);
      sound->format = audio->sample_fmt;
      sound->sample_rate = audio->sample_rate;
      sound->nb_samples = n;
      Check(av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout), "cannot set the sound layout");
      Check(av_frame_get_buffer(sound, 0), "cannot allocate sound");
      auto* left = reinterpret_cast<float*>(sound->data[0]);
      auto* right = reinterpret_cast<float*>(sound->data[1]);
      for (int i = 0; i < n; ++i) {
        left[i] = pcm[std::size_t(soundDone + i) * 2];
        right[i] = pcm[std::size_t(soundDone + i) * 2 + 1];
      }
      sound->pts = soundDone;
      Encode(audio, audioStream, sound);
      soundDone += n;
    }
  }

  // Works on a half-built writer and on a second call: the free functions accept null and reset
  // their pointers, and the file is closed only if it was opened.
  void Close() {
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (fmt) {
      if (opened) avio_closep(&fmt->pb);
      avformat_free_context(fmt);
    }
    fmt = nullptr;
  }
};

WebmWriter::WebmWriter(const std::string& path, const VideoSettings& settings) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.path = path;
  m.s = settings;
  try {
    m.Check(avformat_alloc_output_context2(&m.fmt, nullptr, "webm", path.c_str()), "cannot make a WebM file");
    m.fmt->flags |= AVFMT_FLAG_BITEXACT;
    m.packet = av_packet_alloc();
    m.OpenVideo();
    if (settings.withSound) m.OpenAudio();
    m.Check(avio_open(&m.fmt->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot open the file for writing");
    m.opened = true;
    m.Check(avformat_write_header(m.fmt, nullptr), "cannot write the file header");
  } catch (...) {
    // A constructor that throws never reaches the destructor, so the cleanup has to happen here.
    m.Close();
    throw;
  }
}

// Releases everything but does not finish the file; without Finish the trailer is not written.
WebmWriter::~WebmWriter() { impl_->Close(); }

void WebmWriter::SetSound(std::vector<float> interleavedStereo) { impl_->pcm = std::move(interleavedStereo); }

void WebmWriter::AddPicture(const std::uint8_t* bgra, int stride) {
  Impl& m = *impl_;
  // The encoder may still hold the last picture's buffer; this switches to a fresh one in that
  // case, so the overwrite below cannot change it.
  m.Check(av_frame_make_writable(m.picture), "cannot reuse the picture buffer");
  BgraToYuv420(bgra, stride, m.s.width, m.s.height, m.picture->data, m.picture->linesize);
  m.picture->pts = m.pictures;
  m.Encode(m.video, m.videoStream, m.picture);
  // Counted before the sound is encoded, so the sound reaches the end of this picture: 1 * 48000 /
  // 30 = 1600 sample frames after the first.
  ++m.pictures;
  // Keep the sound level with the pictures so the file interleaves the two tracks evenly.
  m.EncodeSoundUntil(m.pictures * m.s.sampleRate / m.s.fps);
}

void WebmWriter::Finish() {
  Impl& m = *impl_;
  if (m.finished) return;
  // Set before the work, so a call after a failed Finish returns at once and does not flush again.
  m.finished = true;
  // Sound that outlasts the pictures is still written in full. Both encoders must be drained
  // before the trailer, as no packet may follow it.
  m.EncodeSoundUntil(std::int64_t(m.pcm.size() / 2));
  m.Encode(m.video, m.videoStream, nullptr);
  if (m.audio) m.Encode(m.audio, m.audioStream, nullptr);
  m.Check(av_write_trailer(m.fmt), "cannot finish the file");
}

}  // namespace cutscene
