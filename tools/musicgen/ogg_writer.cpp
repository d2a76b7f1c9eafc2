/*
 * Encodes interleaved float audio into a complete Ogg Vorbis stream held in a string, and puts
 * finished bytes on disk. Samples go to libvorbis in small blocks, the packets it returns go into
 * an Ogg stream, and the pages that stream gives up are appended in order. The disk writer knows
 * nothing of audio: it takes a string, writes it beside the target and renames it into place.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace musicgen {

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string EncodeOgg(const Audio& audio, float quality, std::uint32_t serial, const std::string& title) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // On refusal vi is the one thing set up so far, so it alone is cleared before the throw.
  if (vorbis_encode_init_vbr(&vi, audio.channels, audio.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refused " + std::to_string(audio.channels) + " channels at " +
                             std::to_string(audio.rate) + " Hz");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (!title.empty()) vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "Gloamreel");

  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));

  std::string out;
  out.reserve(audio.samples.size() / 6);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing, where pageout would wait for more data, closes the header pages here, so the first
  // audio packet starts a fresh page as Ogg Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  const std::size_t frames = audio.Frames();
  const std::size_t chunk = 1024;
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452; the next round finds n at 0, and a write of 0
    // frames tells libvorbis that the input has ended.
    std::size_t n = std::min(chunk, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      const float* src = audio.samples.data() + done * audio.channels;
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < audio.channels; ++c) buffer[c][i] = src[i * audio.channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is written; flush what is left (the last page carries the end of stream).
      while (ogg_stream_flush(&os, &page) != 0) {
        AppendPage(out, page);
        if (ogg_page_eos(&page)) eos = true;
      }
      eos = true;
    }
  }

  // Teardown runs against the order of setup: the block and the analysis state refer to vi, so vi
  // goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

void WriteFileAtomic(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = target;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a failed write, such as a full disk, into the stream's state before the
    // rename can replace the old file.
    f.flush();
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, target, ec);
  if (ec) throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
}

}  // namespace musicgen
