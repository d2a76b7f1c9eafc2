// Sheets kept between scenes within a budget, and images that let their pixels go once the
// renderer holds them and read them back from their file when asked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/anim/sheet_cache.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// A sheet of one frame over a side x side image of its own (side * side * 4 bytes decoded).
std::shared_ptr<SpriteSheet> SheetOf(int side, const std::string& path, std::shared_ptr<Texture> shared = nullptr) {
  SpriteSheetData d;
  d.frames.push_back({"f0", 0, 0, side, side});
  return SpriteSheet::FromData(d, shared ? shared : Texture::Solid(side, side, 0xff00ffff), path);
}

class SheetCacheTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SheetCache::Clear();
    SheetCache::SetBudget(SheetCache::kDefaultBudget);
  }
};

TEST_F(SheetCacheTest, KeepsTheMostRecentlyKeptWithinItsBudget) {
  // Sheets of 16 by 16 (1 KB each); "a+" shares a's image.
  auto a = SheetOf(16, "a.xml"), b = SheetOf(16, "b.xml"), c = SheetOf(16, "c.xml"), d = SheetOf(16, "d.xml");
  auto aToo = SheetOf(16, "a+.xml", a->texture());
  auto big = SheetOf(64, "big.xml");  // 16 KB, more than the whole budget
  const std::map<std::string, std::shared_ptr<SpriteSheet>> sheets = {
      {"a", a}, {"b", b}, {"c", c}, {"d", d}, {"a+", aToo}, {"big", big}};
  struct Step {
    const char* keep;
    std::vector<std::string> kept;  // least recently kept first
  };
  const Step steps[] = {
      {"a", {"a"}},
      {"b", {"a", "b"}},
      {"a+", {"a", "b", "a+"}},  // one image between two sheets counts once
      {"c", {"a", "b", "a+", "c"}},  // three images: 3 KB fit
      {"b", {"a", "a+", "c", "b"}},  // kept again: now the newest
      {"d", {"c", "b", "d"}},        // 4 KB: the oldest go until the rest fit (a's image with both)
      {"big", {"big"}},          // too big for the budget, yet kept alone: it is about to be used
      {"a", {"a"}},
  };
  SheetCache::SetBudget(3 * 1024 + 100);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keep);
    SheetCache::Keep(sheets.at(s.keep));
    std::vector<std::string> kept;
    for (const auto& k : SheetCache::Kept()) kept.push_back(k->path().substr(0, k->path().size() - 4));
    EXPECT_EQ(kept, s.kept);
    for (const auto& [name, sheet] : sheets)
      EXPECT_EQ(SheetCache::Holds(name + ".xml"), std::count(s.kept.begin(), s.kept.end(), name) == 1) << name;
  }
  EXPECT_EQ(SheetCache::bytesKept(), 1024u);
  SheetCache::SetBudget(0);
  EXPECT_TRUE(SheetCache::Kept().empty()) << "no budget keeps nothing";
}

TEST_F(SheetCacheTest, ALetGoSheetLivesOnlyWhileSomethingElseHoldsIt) {
  SheetCache::SetBudget(1024);
  std::weak_ptr<SpriteSheet> first;
  {
    auto sheet = SheetOf(16, "first.xml");
    first = sheet;
    SheetCache::Keep(sheet);
  }
  EXPECT_FALSE(first.expired()) << "the cache keeps it";
  SheetCache::Keep(SheetOf(16, "second.xml"));
  EXPECT_TRUE(first.expired()) << "let go, and nobody else held it";
}

TEST(TexturePixels, AnImageFromAFileLetsItsPixelsGoAndReadsThemBack) {
  engine::testing::Harness h;
  animtest::AssetFolder assets;
  assets.WritePng("sheet.png", 6, 3);
  auto t = Texture::LoadShared(assets.Path("sheet.png"));
  ASSERT_TRUE(t);
  EXPECT_EQ(Texture::LoadShared(assets.Path("./sheet.png")), t) << "one texture per file while held";
  const std::vector<std::uint8_t> before = t->pixels();
  const auto decodes = Texture::decodeCount();
  t->ReleasePixels();
  EXPECT_FALSE(t->hasPixels());
  EXPECT_EQ(t->width(), 6);
  EXPECT_EQ(t->byteSize(), before.size());
  EXPECT_EQ(t->pixels(), before) << "read back from the file";
  EXPECT_EQ(Texture::decodeCount(), decodes + 1);
  EXPECT_TRUE(t->hasPixels());

  // A picture made in memory has no file to read back from: it keeps its pixels.
  auto solid = Texture::Solid(4, 4, 0x11223344);
  solid->SetReleaseAfterUpload(true);
  solid->ReleasePixels();
  EXPECT_TRUE(solid->hasPixels());
  // Nor does an image decoded from a file by anyone who did not ask for its pixels to go.
  auto own = Texture::LoadFromFile(assets.Path("sheet.png"));
  ASSERT_TRUE(own);
  EXPECT_NE(own, t);
  own->ReleasePixels();
  EXPECT_TRUE(own->hasPixels());

  // A file gone by the time its pixels are wanted again: transparent, and said in the log.
  t->ReleasePixels();
  std::filesystem::remove(assets.Path("sheet.png"));
  const std::vector<std::uint8_t>& clear = t->pixels();
  EXPECT_EQ(clear, std::vector<std::uint8_t>(before.size(), 0));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "could not be read when its pixels were needed"));
}

TEST(TexturePixels, AnImageDecodedWhenNeededKnowsItsSizeFirstAndDecodesOnce) {
  engine::testing::Harness h;
  animtest::AssetFolder assets;
  assets.WritePng("later.png", 7, 5);
  const auto decodes = Texture::decodeCount();
  auto t = Texture::LoadShared(assets.Path("later.png"), Texture::Decode::WhenNeeded);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 7);
  EXPECT_EQ(t->height(), 5);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_EQ(Texture::decodeCount(), decodes) << "nothing decoded before it is needed";
  const std::vector<std::uint8_t> px = t->pixels();
  EXPECT_EQ(Texture::decodeCount(), decodes + 1);
  EXPECT_EQ(px, Texture::LoadFromFile(assets.Path("later.png"))->pixels());
  // A file whose header does not say its size is decoded at once, which reports it.
  assets.Write("broken.png", "not an image at all, but long enough to hold a header");
  EXPECT_EQ(Texture::LoadShared(assets.Path("broken.png"), Texture::Decode::WhenNeeded), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "broken.png"));
}

}  // namespace
