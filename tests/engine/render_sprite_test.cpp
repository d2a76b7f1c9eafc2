// Sprites cut from textures: rectangles, pivots, sizes and bounds; image decoding.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "render_test_util.h"

namespace {
using namespace engine;

// A picture encoded by SDL_image: 4 by 2 with a colour per pixel (PNG), or 32 by 32 with a
// dark top half and a green bottom half (JPEG, whose blocks blur single pixels).
std::vector<std::uint8_t> Encode(bool jpeg) {
  const int w = jpeg ? 32 : 4, hgt = jpeg ? 32 : 2;
  // RGBA32 names the channels in byte order, so p[0] is red and p[3] is alpha on little-endian and
  // big-endian machines alike.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by pitch rather than w * 4, because SDL may pad the end of a row.
      std::uint8_t* p = px + y * s->pitch + x * 4;
      // In the PNG, red runs 0, 80, 160, 240 across the columns and alpha runs 100 to 250, so a
      // decoded pixel shows which column it came from. Green shows the row.
      p[0] = std::uint8_t(jpeg ? 0 : x * 80);
      p[1] = std::uint8_t(y * 2 >= hgt ? 200 : 0);
      p[2] = 30;
      p[3] = jpeg ? 255 : std::uint8_t(100 + x * 50);
    }
  // A memory stream cannot grow, so the whole encoded picture has to fit in these 65536 bytes.
  std::vector<std::uint8_t> buf(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
  // The 0 after rw tells SDL_image to leave the stream open: its position after saving is the
  // encoded length, which the resize below needs before the stream is closed.
  int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 100) : IMG_SavePNG_RW(s, rw, 0);
  EXPECT_EQ(rc, 0) << IMG_GetError();
  buf.resize(std::size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return buf;
}

TEST(RenderSprite, TopLeftFrameOfASheetBecomesABottomUpRectWithItsPivotOnTheBottomEdge) {
  auto sheet = Texture::Solid(100, 200, 0xffffffff, "sheet");
  auto s = Sprite::FromTopLeftRect(sheet, 10, 20, 30, 40);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rect(), (Rect{10, 140, 30, 40}));  // 200 - 20 - 40 rows above the bottom
  EXPECT_EQ(s->pivot(), (Vector2{0.5f, 0.f}));
  // 30 by 40 pixels at the default 100 pixels per unit. The pivot is a fraction of the rectangle,
  // so 0.5 becomes pixel 15, and the left bound is -15 / 100 = -0.15.
  EXPECT_FLOAT_EQ(s->size().x, 0.3f);
  EXPECT_FLOAT_EQ(s->size().y, 0.4f);
  EXPECT_FLOAT_EQ(s->pivotPixels().x, 15.f);
  EXPECT_FLOAT_EQ(s->pivotPixels().y, 0.f);
  const Rect lb = s->localBounds();  // standing on its pivot, centred on it
  EXPECT_FLOAT_EQ(lb.x, -0.15f);
  EXPECT_FLOAT_EQ(lb.y, 0.f);
  EXPECT_FLOAT_EQ(lb.width, 0.3f);
  EXPECT_FLOAT_EQ(lb.height, 0.4f);
  EXPECT_EQ(s->texture(), sheet);  // a view of the sheet, not a copy
}

TEST(RenderSprite, PivotAndPixelsPerUnitPlaceTheLocalBounds) {
  auto tex = Texture::Solid(64, 32, 0xff0000ff);
  struct Case {
    Vector2 pivot;
    float ppu;
    // Expected x is -pivot.x * width / ppu, and y works the same way. For pivot 0.25 at 64 pixels
    // per unit, the 64-pixel width is 1 unit and the left edge lies at -0.25.
    Rect bounds;
  } cases[] = {
      {{0.5f, 0.5f}, 100, {-0.32f, -0.16f, 0.64f, 0.32f}},
      {{0, 0}, 100, {0, 0, 0.64f, 0.32f}},
      {{1, 1}, 32, {-2, -1, 2, 1}},
      {{0.25f, 0}, 64, {-0.25f, 0, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    auto s = Sprite::Create(tex, Rect{0, 0, 64, 32}, c.pivot, c.ppu);
    ASSERT_NE(s, nullptr);
    const Rect b = s->localBounds();
    EXPECT_NEAR(b.x, c.bounds.x, 1e-6) << c.pivot.x << "," << c.pivot.y << " @" << c.ppu;
    EXPECT_NEAR(b.y, c.bounds.y, 1e-6);
    EXPECT_NEAR(b.width, c.bounds.width, 1e-6);
    EXPECT_NEAR(b.height, c.bounds.height, 1e-6);
  }
  auto whole = Sprite::FromTexture(tex);
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 64, 32}));
  EXPECT_EQ(whole->pivot(), (Vector2{0.5f, 0.5f}));
}

TEST(RenderSprite, RectanglesOutsideTheImageOrWithoutSizeAreRefusedWithAnError) {
  // The harness gives access to the log, where the refusals have to name both the sprite and its
  // texture.
  engine::testing::Harness h;
  auto tex = Texture::Solid(100, 200, 0xffffffff, "sheet.png");
  // 90 + 20 = 110 passes the right edge at 100, although the corner itself lies inside the image.
  EXPECT_EQ(Sprite::FromTopLeftRect(tex, 90, 0, 20, 10, {0.5f, 0}, 100, "tooWide"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "tooWide"));
  EXPECT_TRUE(h.LogContains("sheet.png"));
  EXPECT_EQ(Sprite::FromTopLeftRect(tex, 0, 190, 10, 20), nullptr);  // runs off the bottom
  EXPECT_EQ(Sprite::Create(tex, Rect{0, 0, 0, 10}, {0, 0}), nullptr);
  // Sizes in units are pixels divided by pixels per unit, so a zero scale has no meaningful result
  // and is refused like an empty rectangle.
  EXPECT_EQ(Sprite::Create(tex, Rect{0, 0, 10, 10}, {0, 0}, 0.f), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect{0, 0, 10, 10}, {0, 0}), nullptr);
  EXPECT_NE(Sprite::FromTopLeftRect(tex, 0, 0, 100, 200), nullptr);  // the whole sheet fits
}

TEST(RenderSprite, RendererBoundsFollowTransformFlipAndRotation) {
  engine::testing::Harness h;
  auto tex = Texture::Solid(100, 50, 0xffffffff);
  // The parent's scale also stretches the child's offset: 1 + 0.5 * 2 puts the child's pivot at x
  // = 2, while y stays at 2.
  auto* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({1, 2, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  auto* go = GameObject::Create("child", &parent->transform());
  go->transform().SetLocalPosition({0.5f, 0, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, Rect{0, 0, 100, 50}, {0.25f, 0});  // 1 by 0.5 units
  auto near = [](Rect a, Rect b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.width - b.width) < 1e-4f &&
           std::abs(a.height - b.height) < 1e-4f;
  };
  // Pivot at world (2, 2); scaled by 2: 2 by 1 units, a quarter of the width left of the pivot.
  EXPECT_TRUE(near(sr->bounds(), Rect{1.5f, 2, 2, 1}));
  // Unflipped, the sprite reaches 0.5 left and 1.5 right of the pivot. Mirroring swaps the two, so
  // it spans 0.5 to 2.5 instead of 1.5 to 3.5.
  sr->flipX = true;  // mirrored about the pivot
  EXPECT_TRUE(near(sr->bounds(), Rect{0.5f, 2, 2, 1}));
  // The flip is undone first; combined with the negative scale it would mirror twice and hide the
  // effect under test.
  sr->flipX = false;
  go->transform().SetLocalScale({-1, 1, 1});  // a negative scale mirrors the same way
  EXPECT_TRUE(near(sr->bounds(), Rect{0.5f, 2, 2, 1}));
  go->transform().SetLocalScale({1, 1, 1});
  // A quarter turn takes (x, y) to (-y, x). Relative to the pivot, the scaled box x -0.5..1.5, y
  // 0..1 becomes x -1..0, y -0.5..1.5, which is x 1..2, y 1.5..3.5 in the world.
  go->transform().SetLocalRotation(90);  // turned about the pivot: stands up, leaning left
  EXPECT_TRUE(near(sr->bounds(), Rect{1, 1.5f, 1, 2})) << sr->bounds().x << " " << sr->bounds().y;
}

TEST(RenderTexture, DecodesPngAndJpegFromMemoryWithRowsTopDown) {
  engine::testing::Harness h;
  auto png = Encode(false);
  auto t = Texture::LoadFromMemory(png.data(), png.size(), "pic.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 2);
  using render_test::PixelAt;
  // Column 3 has red 3 * 80 = 240 and alpha 100 + 3 * 50 = 250. Green 200 was written only in the
  // bottom row, so finding it at y = 1 proves the row order.
  EXPECT_EQ(PixelAt(*t, 3, 1).r, 240);
  EXPECT_EQ(PixelAt(*t, 3, 1).g, 200);
  EXPECT_EQ(PixelAt(*t, 3, 1).a, 250);
  EXPECT_EQ(PixelAt(*t, 0, 0).a, 100);  // PNG keeps its alpha
  auto jpg = Encode(true);
  auto j = Texture::LoadFromMemory(jpg.data(), jpg.size(), "pic.jpg");
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->width(), 32);
  // Rows 28 and 3 are well away from the colour change at row 16, so compression blur there cannot
  // upset the check.
  EXPECT_NEAR(PixelAt(*j, 3, 28).g, 200, 20);  // lossy, but the bottom half is still the green one
  EXPECT_NEAR(PixelAt(*j, 3, 3).g, 0, 20);
  // JPEG stores no alpha, so decoding has to fill it in as opaque.
  EXPECT_EQ(PixelAt(*j, 0, 0).a, 255);
}

TEST(RenderTexture, MissingDamagedOrForeignImagesGiveNoTextureAndAnErrorNamingTheFile) {
  engine::testing::Harness h;
  EXPECT_EQ(Texture::LoadFromFile(h.dataDir() + "/nothing-here.png"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "nothing-here.png"));

  auto png = Encode(false);
  std::vector<std::uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));  // a PNG cut short
  EXPECT_EQ(Texture::LoadFromMemory(cut.data(), cut.size(), "cut.png"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "cut.png"));

  // The bytes open with a GIF signature, so this image must be refused for its format, with a
  // message that says so, and not merely as damaged.
  const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(Texture::LoadFromMemory(gif, sizeof gif, "anim.gif"), nullptr);
  EXPECT_TRUE(h.LogContains("anim.gif"));
  EXPECT_TRUE(h.LogContains("not a PNG or JPEG"));

  // A null pointer with zero length is accepted as input and still yields an error carrying the
  // given name.
  EXPECT_EQ(Texture::LoadFromMemory(nullptr, 0, "empty.png"), nullptr);
  EXPECT_TRUE(h.LogContains("empty.png"));
}

TEST(RenderTexture, ImagesClaimingMoreThanTheSideLimitAreRefusedFromTheirHeader) {
  engine::testing::Harness h;
  // Both formats store sizes with the most significant byte first: 100000 is 0x000186A0, written
  // as 00 01 86 A0.
  auto setBigEndian = [](std::vector<std::uint8_t>& b, std::size_t at, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * (bytes - 1 - i)));
  };
  // A few bytes of header can ask for gigabytes of pixels: 100000 by 2 PNG, 32 by 60000 JPEG.
  auto png = Encode(false);
  // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
  // hence offset 16. The header's checksum is left stale, so the size message is expected even
  // though the checksum no longer matches.
  setBigEndian(png, 16, 100000, 4);
  EXPECT_EQ(Texture::LoadFromMemory(png.data(), png.size(), "wide.png"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"wide.png\": it is 100000 by 2 pixels, more than the 8192 a side"));

  auto jpg = Encode(true);
  // Segments start after the two-byte start-of-image marker. Each has two marker bytes and then a
  // big-endian length that counts itself but not the marker, so a length of 16 moves the search on
  // by 18. It stops at a frame header, marker C0 to C2.
  std::size_t sof = 2;
  while (sof + 4 < jpg.size() && !(jpg[sof] == 0xFF && jpg[sof + 1] >= 0xC0 && jpg[sof + 1] <= 0xC2))
    sof += 2 + (std::size_t(jpg[sof + 2]) << 8 | jpg[sof + 3]);
  ASSERT_LT(sof + 9, jpg.size()) << "no start of frame";
  // In the frame header the height comes after the marker (2 bytes), the length (2) and the sample
  // precision (1). It has only 16 bits, so 60000 fits where 100000 would not.
  setBigEndian(jpg, sof + 5, 60000, 2);
  EXPECT_EQ(Texture::LoadFromMemory(jpg.data(), jpg.size(), "tall.jpg"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"tall.jpg\": it is 32 by 60000 pixels, more than the 8192 a side"));
}

TEST(RenderTexture, APngChunkRunningPastTheEndIsRefusedNotReadForEver) {
  engine::testing::Harness h;
  // Signature and header of a real PNG, then a chunk that claims 9225 bytes where 9 follow (the
  // image decoder would read the same stale bytes again and again).
  auto png = Encode(false);
  // 33 bytes are the 8-byte signature plus the 25-byte header chunk: length 4, type 4, data 13,
  // checksum 4.
  std::vector<std::uint8_t> bad(png.begin(), png.begin() + 33);
  // The length comes first, most significant byte first: 0x24 * 256 + 9 = 9225.
  const std::uint8_t chunk[] = {0, 0, 0x24, 0x09, 'p', 'H', 'Y', 's', 0, 0, 0, 1, 0, 0, 0, 1, 0};
  bad.insert(bad.end(), std::begin(chunk), std::end(chunk));
  EXPECT_EQ(Texture::LoadFromMemory(bad.data(), bad.size(), "stuck.png"), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"stuck.png\": the image is damaged"));
}

TEST(RenderTexture, SolidFillsAndUpdateBumpsTheVersion) {
  // Red is the highest byte of the packed colour and alpha the lowest.
  auto t = Texture::Solid(2, 2, 0x11223344);
  EXPECT_EQ(render_test::PixelAt(*t, 1, 1).r, 0x11);
  EXPECT_EQ(render_test::PixelAt(*t, 1, 1).a, 0x44);
  const auto v = t->version();
  // 2 by 2 pixels at 4 bytes each make 16. Update takes a bare pointer and no length, so the
  // caller must supply the full picture.
  std::vector<std::uint8_t> green(16, 0);
  for (int i = 0; i < 4; ++i) green[i * 4 + 1] = green[i * 4 + 3] = 255;
  t->Update(green.data());
  EXPECT_GT(t->version(), v);
  EXPECT_EQ(render_test::PixelAt(*t, 0, 0).g, 255);
  // One byte short of the 16 needed: the constructor throws on a size mismatch, while the loaders
  // report failure with a null result.
  EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

}  // namespace
