// MP3 (MPEG-1/2 layer 3, and layers 1 and 2) through libmpg123, fed from memory. Gapless mode
// removes the encoder's delay and padding, so a clip is exactly as long as what was encoded.
#include <mpg123.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/audio/decode_result.h"
#include "engine/audio/pcm_builder.h"

namespace engine {
namespace {
struct Handle {
  mpg123_handle* h = nullptr;
  ~Handle() {
    if (h) {
      mpg123_close(h);
      mpg123_delete(h);
    }
  }
};

// A frame header's sync word: eleven set bits.
bool LooksLikeFrame(const std::uint8_t* p, std::size_t left) {
  return left >= 4 && p[0] == 0xff && (p[1] & 0xe0) == 0xe0;
}
}  // namespace

DecodeResult DecodeMpegAudio(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* cancel,
                             std::int64_t maxFrames) {
  DecodeResult result;
  if (!data || size == 0) {
    result.error = "the file is empty";
    return result;
  }
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });

  Handle hd;
  int err = MPG123_OK;
  hd.h = mpg123_new(nullptr, &err);
  if (!hd.h) {
    result.error = std::string("the MP3 decoder could not start: ") + mpg123_plain_strerror(err);
    return result;
  }
  mpg123_handle* h = hd.h;
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // Decode to float at the file's own rate; the builder resamples.
  mpg123_format_none(h);
  const long* rates = nullptr;
  std::size_t nrates = 0;
  mpg123_rates(&rates, &nrates);
  for (std::size_t i = 0; i < nrates; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(h) != MPG123_OK) {
    result.error = std::string("the MP3 decoder could not start: ") + mpg123_strerror(h);
    return result;
  }

  PcmBuilder builder(cancel, maxFrames);
  std::vector<float> buf(16384);
  long rate = 0;
  int channels = 0;
  std::int64_t decoded = 0;  // frames at the file's rate
  constexpr std::size_t kFeed = 64 * 1024;
  std::size_t fed = 0;
  bool failed = false;
  while (!failed) {
    std::size_t got = 0;
    int r = mpg123_read(h, reinterpret_cast<unsigned char*>(buf.data()), buf.size() * sizeof(float), &got);
    if (got > 0 && channels > 0) {
      const int frames = int(got / sizeof(float) / std::size_t(channels));
      decoded += frames;
      if (!builder.AddInterleaved(buf.data(), channels, frames, int(rate))) {
        result.error = builder.error();
        failed = true;
        break;
      }
    }
    if (r == MPG123_NEW_FORMAT) {
      int enc = 0;
      mpg123_getformat(h, &rate, &channels, &enc);
      continue;
    }
    if (r == MPG123_OK) continue;
    if (r == MPG123_NEED_MORE) {
      if (fed >= size) break;
      const std::size_t n = std::min(kFeed, size - fed);
      if (mpg123_feed(h, data + fed, n) != MPG123_OK) {
        result.error = std::string("the MP3 decoder failed: ") + mpg123_strerror(h);
        failed = true;
      }
      fed += n;
      continue;
    }
    if (r == MPG123_DONE) break;
    result.error = std::string("damaged MP3 data: ") + mpg123_strerror(h);
    failed = true;
  }
  if (failed) return result;
  if (decoded == 0) {
    result.error = "no MPEG audio frames were found (it is not an MP3 file)";
    return result;
  }
  // A Xing/Info header states the length; fewer frames means the file was cut short.
  const off_t expected = mpg123_length(h);
  if (expected > 0 && decoded < std::int64_t(expected)) {
    result.error = "the file is cut short (" + std::to_string(decoded * 1000 / std::max(1L, rate)) +
                   " ms of " + std::to_string(std::int64_t(expected) * 1000 / std::max(1L, rate)) + " ms)";
    return result;
  }
  // Without such a header, a file that ends inside a frame was cut short too.
  const off_t used = mpg123_tell_stream(h);
  if (used >= 0 && std::size_t(used) < size && LooksLikeFrame(data + used, size - std::size_t(used))) {
    result.error = "the file is cut short (it ends inside an MP3 frame)";
    return result;
  }
  if (!builder.Finish()) {
    result.error = builder.error();
    return result;
  }
  result.pcm = builder.Take();
  return result;
}

}  // namespace engine
