#pragma once
// Shared pieces of the drawing tests: a headless engine with an off-screen renderer, and
// screenshots read back as pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/files.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"

namespace render_test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Pixel of a picture, x from the left and y from the TOP (as image viewers count).
inline Rgba PixelAt(const engine::Texture& t, int x, int y) {
  const std::uint8_t* p = t.pixels().data() + (std::size_t(y) * t.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << got << " is not near " << want;
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartRenderer(1280, 720); }
  void TearDown() override { engine::Renderer::Shutdown(); }

  void StartRenderer(int w, int h) {
    engine::RendererOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    ASSERT_TRUE(engine::Renderer::Init(o));
  }

  // A camera at the origin showing 100 pixels per unit at 720 pixels tall.
  engine::Camera* MakeCamera(engine::Color background = {0, 0, 1, 1}) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetLocalPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = background;
    return cam;
  }

  engine::SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                                     engine::Vector3 position, int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingOrder = sortingOrder;
    return sr;
  }

  // Draws the next frame into a PNG and reads it back.
  std::shared_ptr<engine::Texture> Shoot(const std::string& name = "shot.png") {
    const std::string path = engine::Files::Join(h.dataDir(), name);
    engine::Renderer::RequestScreenshot(path);
    h.Step();
    EXPECT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
    auto t = engine::Texture::LoadFromFile(path);
    EXPECT_NE(t, nullptr);
    return t;
  }

  engine::testing::Harness h;
};

}  // namespace render_test
