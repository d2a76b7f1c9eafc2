// OGG Vorbis through libvorbisfile, reading the file from memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/decode_result.h"
#include "engine/audio/ogg_pages.h"
#include "engine/audio/pcm_builder.h"

namespace engine {
namespace {
// A read cursor over bytes that stay the caller's. Read and Seek keep `at` between 0 and `size`,
// so `size - at` cannot wrap.
struct Memory {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

std::size_t Read(void* out, std::size_t size, std::size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  if (size == 0) return 0;
  const std::size_t want = size * count;
  // Whole items only, as with fread: for 10 items of 4 bytes with 10 bytes left, min(40, 10) / 4 *
  // 4 copies 8 bytes and the call returns 2. At the end n is 0, which vorbisfile takes as end of
  // file.
  const std::size_t n = std::min(want, m->size - m->at) / size * size;
  std::memcpy(out, m->data + m->at, n);
  m->at += n;
  return n / size;
}
int Seek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->at) : ogg_int64_t(m->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t to = base + offset;
  // Standing exactly at the end is allowed, as vorbisfile seeks there to learn the length. A
  // refused seek leaves the cursor where it was.
  if (to < 0 || to > ogg_int64_t(m->size)) return -1;
  m->at = std::size_t(to);
  return 0;
}
long Tell(void* src) { return long(static_cast<Memory*>(src)->at); }

const char* OpenError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "the Ogg file holds no Vorbis audio";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis headers";
    case OV_EREAD: return "damaged Ogg structure";  // memory reads cannot fail: the data sent it astray
    case OV_EFAULT: return "the Vorbis decoder failed";
    default: return "it could not be read as OGG Vorbis";
  }
}

// Vorbis orders 3 to 8 channels differently from the layouts the builder expects.
void ToBuilderOrder(float** pcm, int channels, const float** out) {
  // Each table names, for every output channel, the Vorbis channel to take. Vorbis 5.1 is left,
  // centre, right, back left, back right, LFE, so k6 fetches the LFE from 5 into place 3.
  static const int k3[] = {0, 2, 1};
  static const int k5[] = {0, 2, 1, 3, 4};
  static const int k6[] = {0, 2, 1, 5, 3, 4};
  static const int k7[] = {0, 2, 1, 6, 5, 3, 4};
  static const int k8[] = {0, 2, 1, 7, 5, 6, 3, 4};
  const int* map = channels == 3 ? k3 : channels == 5 ? k5 : channels == 6 ? k6 : channels == 7 ? k7
                 : channels == 8 ? k8 : nullptr;
  for (int c = 0; c < channels; ++c) out[c] = pcm[map ? map[c] : c];
}
}  // namespace

DecodeResult DecodeOggVorbis(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* cancel,
                             std::int64_t maxFrames) {
  DecodeResult result;
  if (!data || size == 0) {
    result.error = "the file is empty";
    return result;
  }
  if (std::string damage = CheckOggPages(data, size); !damage.empty()) {
    result.error = damage;
    return result;
  }
  Memory mem{data, size, 0};
  // There is no close callback because the decoder does not own the bytes.
  ov_callbacks cb{Read, Seek, nullptr, Tell};
  OggVorbis_File vf;
  if (int r = ov_open_callbacks(&mem, &vf, nullptr, 0, cb); r < 0) {
    result.error = OpenError(r);
    return result;
  }
  PcmBuilder builder(cancel, maxFrames);
  // Sections count from 0, so -1 makes the first block load its channel count and rate.
  int link = -1;
  int channels = 0;
  long rate = 0;
  const float* ordered[8];
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // `pcm` is set to point into the decoder's own buffers, which the next call may overwrite, so
    // the builder has to convert the block within this pass.
    const long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) break;
    // OV_HOLE is negative too, so it has to be tested before the general error case.
    if (got == OV_HOLE) {
      result.error = "damaged audio data at " + std::to_string(int(builder.inputSeconds() * 1000)) + " ms";
      break;
    }
    if (got < 0) {
      result.error = got == OV_EBADLINK ? "a damaged link in the Ogg stream" : "the Vorbis decoder failed";
      break;
    }
    if (section != link) {
      const vorbis_info* info = ov_info(&vf, section);
      if (!info) {
        result.error = "damaged Vorbis headers";
        break;
      }
      link = section;
      channels = info->channels;
      rate = info->rate;
      if (channels < 1 || channels > 8) {
        result.error = "sounds with " + std::to_string(channels) + " channels are not supported";
        break;
      }
    }
    // The channel check above must come first: `ordered` has room for eight pointers.
    ToBuilderOrder(pcm, channels, ordered);
    if (!builder.AddPlanar(ordered, channels, int(got), int(rate))) {
      result.error = builder.error();
      break;
    }
  }
  // Every exit from the loop is a break that lands here, so the decoder is released on errors as
  // well.
  ov_clear(&vf);
  if (!result.error.empty()) return result;
  if (!builder.Finish()) {
    result.error = builder.error();
    return result;
  }
  // Counted after Finish, since a very short clip may leave the resampler only when it is drained.
  if (builder.frames() == 0) {
    result.error = "the file holds no audio";
    return result;
  }
  result.pcm = builder.Take();
  return result;
}

}  // namespace engine
