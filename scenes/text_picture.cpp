/*
 * Draws a text into its own texture with an outline around the letters and wraps it in a sprite.
 * The text layout supplies glyph coverage as alpha; the picture is enlarged by the outline on
 * every side, and each pixel then blends the fill colour over the ring colour.
 */
#include "scenes/text_picture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace Gloamreel {

std::shared_ptr<engine::Sprite> TextPicture(const std::string& text, int pixelSize, engine::Color fill, int outline,
                                            engine::Color ring) {
  engine::TextLayout layout(text, pixelSize);
  layout.SetBold(true);
  const std::shared_ptr<engine::Texture>& glyphs = layout.texture();
  if (!glyphs) return nullptr;
  const int gw = glyphs->width(), gh = glyphs->height();
  // A negative outline counts as none. With 4, a 100 by 30 glyph picture becomes 108 by 38, which
  // leaves room for the ring on all sides.
  const int r = std::max(0, outline);
  const int w = gw + 2 * r, h = gh + 2 * r;
  const std::vector<std::uint8_t>& src = glyphs->pixels();
  // Takes coordinates of the enlarged picture and shifts them back by r. Anything outside the
  // glyph texture counts as uncovered, so the brush below may reach past the edges.
  auto alphaAt = [&](int x, int y) -> int {
    x -= r;
    y -= r;
    if (x < 0 || y < 0 || x >= gw || y >= gh) return 0;
    return src[(std::size_t(y) * gw + x) * 4 + 3];
  };
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The ring: the strongest glyph coverage within r pixels (a round brush).
      int ringA = 0;
      // Stops after the row in which full coverage is found, since the maximum cannot rise
      // further. For r = 4 the offset (3, 2) lies in the brush, as 13 <= 16, and (3, 3) does not,
      // as 18 > 16.
      for (int dy = -r; dy <= r && ringA < 255; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r) ringA = std::max(ringA, alphaAt(x + dx, y + dy));
      const float a = alphaAt(x, y) / 255.f;  // the letters over the ring
      const float ra = ringA / 255.f * ring.a;
      // Letters over ring: with half coverage and both colours opaque, 0.5 + 1 * 0.5 gives a solid
      // pixel mixed equally from both.
      const float outA = a * fill.a + ra * (1 - a * fill.a);
      std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
      // Leaves the pixel at transparent black and keeps mix() from dividing by zero.
      if (outA <= 0) continue;
      // Dividing by the combined alpha gives a colour not multiplied by alpha, so soft outer edges
      // do not darken.
      auto mix = [&](float f, float g) { return (f * a * fill.a + g * ra * (1 - a * fill.a)) / outA; };
      p[0] = std::uint8_t(std::clamp(mix(fill.r, ring.r), 0.f, 1.f) * 255.f + 0.5f);
      p[1] = std::uint8_t(std::clamp(mix(fill.g, ring.g), 0.f, 1.f) * 255.f + 0.5f);
      p[2] = std::uint8_t(std::clamp(mix(fill.b, ring.b), 0.f, 1.f) * 255.f + 0.5f);
      p[3] = std::uint8_t(std::clamp(outA, 0.f, 1.f) * 255.f + 0.5f);
    }
  auto tex = std::make_shared<engine::Texture>(w, h, std::move(px), "text " + text);
  return engine::Sprite::Create(tex, engine::Rect{0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100.f, text);
}

}  // namespace Gloamreel
