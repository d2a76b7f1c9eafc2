/*
 * Encodes pixels as PNG in memory and puts finished bytes on disk. Both encoders follow the same
 * libpng sequence: create the structs, arm the error jump, set the header, write the rows, then
 * free the structs. OnWrite collects the output in a vector that the encoder returns, so encoding
 * touches no file and WriteFileAtomic can store the result in one go.
 */
#include "png_write.h"

#include "quantize.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace artgen {

namespace {
void OnWrite(png_structp png, png_bytep data, png_size_t len) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + len);
}
void OnFlush(png_structp) {}
}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("libpng: cannot create writer");
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero; both
  // structs are freed here before the throw.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, OnWrite, OnFlush);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed at four bytes a pixel; widening y first keeps the offset from
  // overflowing int on large images.
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgba + std::size_t(y) * width * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> EncodeIndexedPng(const IndexedImage& img, int width, int height) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("libpng: cannot create writer");
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, OnWrite, OnFlush);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  std::vector<png_byte> trns;
  for (std::size_t i = 0; i < img.palette.size() / 4; ++i) {
    plte.push_back({img.palette[i * 4], img.palette[i * 4 + 1], img.palette[i * 4 + 2]});
    // The tRNS chunk covers a leading run of the palette and PNG treats entries past its end as
    // opaque, so the translucent colours must come first.
    if (int(i) < img.translucent) trns.push_back(img.palette[i * 4 + 3]);
  }
  png_set_PLTE(png, info, plte.data(), int(plte.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
  // Indexed rows compress best unfiltered.
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(img.pixels.data() + std::size_t(y) * width));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + tmp);
  bool ok = std::fwrite(data, 1, size, f) == size;
  // The call stands before "&& ok" so that flush and close still run after a failed write.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    throw std::runtime_error("cannot write " + tmp);
  }
  // The temporary file lies beside the target, so the rename stays on one file system and replaces
  // an older file in one step.
  std::filesystem::rename(tmp, path);
}

}  // namespace artgen
