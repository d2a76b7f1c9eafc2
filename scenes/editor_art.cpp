/*
 * Paints small pictures pixel by pixel, takes single frames out of sprite sheets and builds a
 * rectangle outline from stretched sprites. Crosshair and Placeholder work alike: a zeroed, fully
 * transparent buffer is filled through Put, which converts colours with Byte, and is then moved
 * into a texture. Both make a new texture on each call, so a caller that needs the same picture
 * often should keep the sprite.
 */
#include "scenes/editor_art.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/anim/sprite_sheet.h"
#include "engine/io/asset_paths.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace Gloamreel::editor_art {
namespace {

// Clamps before scaling, so values outside 0 to 1 saturate instead of wrapping round in eight
// bits: 1.2 gives 255 and -0.1 gives 0. The result is rounded: 0.5 becomes 127.5 and then 128.
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }

void Put(std::vector<std::uint8_t>& px, int size, int x, int y, engine::Color c, float alpha = 1) {
  if (x < 0 || y < 0 || x >= size || y >= size) return;
  // Four bytes per pixel, row after row: in a picture 32 wide, x = 3 and y = 2 start at byte (2 *
  // 32 + 3) * 4 = 268. The pixel is replaced, not blended with what was there.
  std::uint8_t* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
  p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a * alpha);
}

}  // namespace

std::shared_ptr<engine::Sprite> Crosshair(int size, engine::Color color) {
  std::vector<std::uint8_t> px(std::size_t(size) * std::size_t(size) * 4, 0);
  // For size 64 the centre is 31.5, between the two middle pixels, outer is 31 and inner 31 - 4 =
  // 27. Below size 32 the ring stays 2 thick.
  const float mid = (size - 1) / 2.f, outer = size / 2.f - 1, inner = outer - std::fmax(2.f, size / 16.f);
  const engine::Color shade{0, 0, 0, 0.8f};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x - mid, y - mid);
      const bool ring = d <= outer && d >= inner;
      const bool cross = (std::fabs(x - mid) <= 1.f || std::fabs(y - mid) <= 1.f) && d <= outer;
      // The ring and cross again, a little wider. It is used only where the shapes themselves are
      // not, which leaves a dark rim that sets the mark off from a light picture.
      const bool edge = (d <= outer + 1.5f && d >= inner - 1.5f) || ((std::fabs(x - mid) <= 2.5f || std::fabs(y - mid) <= 2.5f) && d <= outer + 1);
      if (ring || cross) Put(px, size, x, y, color);
      else if (edge) Put(px, size, x, y, shade);
    }
  auto tex = std::make_shared<engine::Texture>(size, size, std::move(px), "crosshair");
  return engine::Sprite::FromTexture(tex, {0.5f, 0.5f}, 100.f);
}

std::shared_ptr<engine::Sprite> Placeholder(int size, engine::Vector2 pivot) {
  std::vector<std::uint8_t> px(std::size_t(size) * std::size_t(size) * 4, 0);
  const engine::Color light{0.62f, 0.64f, 0.7f, 0.9f}, dark{0.42f, 0.44f, 0.5f, 0.9f}, border{0.95f, 0.95f, 1.f, 1};
  // About eight cells across, 8 pixels each at size 64. The minimum of 4 also keeps the divisions
  // below from dividing by 0 in a tiny picture.
  const int cell = std::max(4, size / 8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool edge = x < 3 || y < 3 || x >= size - 3 || y >= size - 3;
      Put(px, size, x, y, edge ? border : (((x / cell) + (y / cell)) % 2 ? light : dark));
    }
  auto tex = std::make_shared<engine::Texture>(size, size, std::move(px), "placeholder");
  return engine::Sprite::FromTexture(tex, pivot, 100.f);
}

std::shared_ptr<engine::Sprite> SheetFrame(const std::string& sheet, const std::string& frame) {
  auto s = engine::SpriteSheet::Load(engine::AssetPaths::Resolve(sheet));  // logs on failure
  if (!s) return nullptr;
  const engine::SpriteSheetFrame* f = s->Find(frame);
  if (!f) {
    engine::Log::Warning("The sheet \"" + sheet + "\" has no frame \"" + frame + "\"");
    return nullptr;
  }
  return s->GetSprite(*f, {0.5f, 0.f});
}

void ViewFrame(engine::GameObject& around, float width, float height, engine::Color color, int sortingOrder) {
  // One white pixel at 1 pixel per unit is a square of one world unit, so a bar's scale is its
  // size and the tint is its colour. With the pivot in the corner, x and y are the bar's
  // lower-left corner.
  const auto pixel = engine::Sprite::FromTexture(engine::Texture::Solid(1, 1, 0xffffffffu, "frame"), {0, 0}, 1.f);
  const float t = 0.03f, w = width / 2, h = height / 2;
  // The bars lie inside the outline: at height 6 the top bar runs from 3 - 0.03 = 2.97 to 3.
  const engine::Rect bars[4] = {{-w, -h, width, t}, {-w, h - t, width, t}, {-w, -h, t, height}, {w - t, -h, t, height}};
  engine::GameObject* frame = engine::GameObject::Create("View Frame", &around.transform());
  for (const engine::Rect& b : bars) {
    engine::GameObject* go = engine::GameObject::Create("Bar", &frame->transform());
    go->transform().SetLocalPosition({b.x, b.y, 0});
    go->transform().SetLocalScale({b.width, b.height, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = pixel;
    r->color = color;
    r->sortingOrder = sortingOrder;
  }
}

}  // namespace Gloamreel::editor_art
