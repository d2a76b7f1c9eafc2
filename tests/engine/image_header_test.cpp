// An image's format and size read from its first bytes without decoding it: PNG and JPEG as
// SDL_image writes them, a JPEG whose size comes after a large metadata segment, and what is
// neither.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/render/image_header.h"
#include "engine/testing/harness.h"

namespace {
using engine::ImageHeader;

std::vector<std::uint8_t> Encode(int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  std::vector<std::uint8_t> buf(std::size_t(w) * h * 4 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
  const int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
  EXPECT_EQ(rc, 0) << IMG_GetError();
  buf.resize(std::size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return buf;
}

TEST(ImageHeader, GivesTheSizeOfPngAndJpegWithoutDecoding) {
  struct Case {
    int w, h;
    bool jpeg;
  };
  for (const Case c : {Case{300, 17, false}, Case{1, 1, false}, Case{33, 250, true}, Case{8, 8, true}}) {
    const auto bytes = Encode(c.w, c.h, c.jpeg);
    const auto header = ImageHeader::Parse(bytes);
    ASSERT_TRUE(header) << c.w << "x" << c.h;
    EXPECT_EQ(header->format, c.jpeg ? ImageHeader::Format::Jpeg : ImageHeader::Format::Png);
    EXPECT_EQ(header->width, c.w);
    EXPECT_EQ(header->height, c.h);
  }
}

TEST(ImageHeader, AJpegSizeAfterLargeMetadataIsFoundInTheFile) {
  engine::testing::Harness h;
  auto jpeg = Encode(40, 30, true);
  // An APP1 segment of 60000 bytes right after the start marker.
  std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0xEA, 0x62};  // length 60002
  app1.resize(60002 + 2, 0x20);
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  const std::string path = h.dataDir() + "/big.jpg";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  const ImageHeader header = ImageHeader::Read(path);
  EXPECT_EQ(header.width, 40);
  EXPECT_EQ(header.height, 30);
}

TEST(ImageHeader, WhatIsNeitherOrEndsEarlyHasNone) {
  const auto png = Encode(5, 5, false);
  const auto jpeg = Encode(5, 5, true);
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),  // cut before the height
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 10),
  };
  for (const auto& b : bad) EXPECT_FALSE(ImageHeader::Parse(b)) << b.size() << " bytes";
  engine::testing::Harness h;
  EXPECT_THROW(ImageHeader::Read(h.dataDir() + "/missing.png"), std::runtime_error);
}

}  // namespace
