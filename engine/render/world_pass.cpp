// The world pass: each camera, lowest depth first, draws the sprite renderers it sees.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_internal.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine::render_internal {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

struct View {
  float camX = 0, camY = 0;   // world point at the centre of the screen
  float ppu = 100;            // screen pixels per world unit
  float halfW = 640, halfH = 360;
  int width = 1280, height = 720;
  int mask = -1;
};

void DrawOne(SDL_Renderer* r, const View& v, const SpriteRenderer& sr, WorldStats& stats) {
  const Sprite& sprite = *sr.sprite;
  const Texture& tex = *sprite.texture();
  const Transform& t = sr.transform();
  const Vector3 p = t.position();
  const Vector3 scale = t.lossyScale();
  const float deg = t.rotation();

  // The sprite's rectangle around its pivot (world units), mirrored about the pivot when
  // flipped or negatively scaled.
  const Rect src = sprite.rect();
  const float ppuSprite = sprite.pixelsPerUnit();
  const Vector2 pivot = sprite.pivot();
  const bool fx = sr.flipX != (scale.x < 0), fy = sr.flipY != (scale.y < 0);
  const float sx = std::abs(scale.x) * v.ppu / ppuSprite, sy = std::abs(scale.y) * v.ppu / ppuSprite;
  const float dw = src.width * sx, dh = src.height * sy;
  if (dw <= 0 || dh <= 0) return;
  // Pivot's offset from the drawn rectangle's top-left corner, in screen pixels.
  const float pivX = (fx ? 1 - pivot.x : pivot.x) * dw;
  const float pivY = (fy ? pivot.y : 1 - pivot.y) * dh;
  const float screenPivX = (p.x - v.camX) * v.ppu + v.halfW;
  const float screenPivY = v.halfH - (p.y - v.camY) * v.ppu;
  SDL_FRect dst{screenPivX - pivX, screenPivY - pivY, dw, dh};

  // Off screen: skip. A turned sprite is tested with the circle its corners sweep.
  if (deg == 0) {
    if (dst.x >= v.width || dst.y >= v.height || dst.x + dw <= 0 || dst.y + dh <= 0) { ++stats.culled; return; }
  } else {
    const float rx = std::max(pivX, dw - pivX), ry = std::max(pivY, dh - pivY);
    const float rad = std::sqrt(rx * rx + ry * ry);
    if (screenPivX - rad >= v.width || screenPivY - rad >= v.height || screenPivX + rad <= 0 || screenPivY + rad <= 0) {
      ++stats.culled;
      return;
    }
  }

  SDL_Texture* gpu = Upload(r, tex, fx);
  if (!gpu) return;
  SetTint(gpu, sr.color);
  // Texture rows run top down; the sprite's rectangle is measured from the bottom.
  SDL_Rect s{int(std::lround(src.x)), int(std::lround(float(tex.height()) - src.y - src.height)), int(std::lround(src.width)),
             int(std::lround(src.height))};
  // Mirrored: from the mirrored copy (software), or the texture drawn flipped (GPU).
  const bool flipByCopy = fx && MirrorsByCopy();
  if (flipByCopy) s.x = tex.width() - s.x - s.w;
  const int flip = (fy ? SDL_FLIP_VERTICAL : 0) | (fx && !flipByCopy ? SDL_FLIP_HORIZONTAL : 0);
  if (deg == 0 && flip == 0) {
    SDL_RenderCopyF(r, gpu, &s, &dst);
  } else {
    // SDL turns clockwise on screen; our angles turn counter-clockwise in the world.
    SDL_FPoint centre{pivX, pivY};
    SDL_RenderCopyExF(r, gpu, &s, &dst, -double(deg), &centre, SDL_RendererFlip(flip));
  }
  ++stats.drawn;
}
}  // namespace

WorldStats DrawWorld(SDL_Renderer* r, int width, int height, const std::vector<SpriteRenderer*>& sorted) {
  WorldStats stats;
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty() || cameras.front()->clearFlags == CameraClearFlags::Nothing) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  for (Camera* cam : cameras) {
    if (cam->clearFlags == CameraClearFlags::SolidColor) {
      const Color bg = cam->backgroundColor;
      SDL_SetRenderDrawColor(r, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
      SDL_RenderClear(r);
    }
    View v;
    const Vector3 cp = cam->transform().position();
    v.camX = cp.x;
    v.camY = cp.y;
    v.width = width;
    v.height = height;
    v.halfW = float(width) / 2;
    v.halfH = float(height) / 2;
    v.ppu = float(height) / (2.f * std::max(cam->orthographicSize, 1e-6f));
    v.mask = cam->cullingMask;
    for (SpriteRenderer* sr : sorted) {
      if (!sr->sprite || !sr->sprite->texture() || !(sr->color.a > 0)) continue;
      const int layer = sr->gameObject().layer;
      if (layer >= 0 && layer < 32 && !(v.mask & (1 << layer))) continue;
      DrawOne(r, v, *sr, stats);
    }
  }
  return stats;
}

}  // namespace engine::render_internal
