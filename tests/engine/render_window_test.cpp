// The windowed renderer, run on SDL's dummy video driver: it opens, draws and takes
// screenshots like a real window, switches fullscreen on F11 and Alt+Enter, and closing the
// window asks the game to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "render_test_util.h"

namespace {
using namespace engine;
using render_test::Near;
using render_test::PixelAt;

class RenderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Input::SetBackend(std::make_unique<SdlInput>());
    RendererOptions o;
    o.width = 640;
    o.height = 360;
    ASSERT_TRUE(Renderer::Init(o));
    ASSERT_NE(Renderer::window(), nullptr);
  }
  void TearDown() override { Renderer::Shutdown(); }

  void Key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(Renderer::window());
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }

  engine::testing::Harness h;
};

TEST_F(RenderWindow, DrawsEveryFrameAndScreenshotsWhatTheWindowShows) {
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 1, 1};
  auto* go = GameObject::Create("red");
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(Texture::Solid(50, 50, 0xff0000ff));
  h.Step(3);
  EXPECT_EQ(Renderer::framesDrawn(), 3);  // a window draws every frame
  EXPECT_EQ(Renderer::width(), 640);
  const std::string path = h.dataDir() + "/window.png";
  Renderer::RequestScreenshot(path);
  h.Step();
  ASSERT_TRUE(Renderer::lastScreenshotOk()) << Renderer::lastScreenshotError();
  auto shot = Texture::LoadFromFile(path);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 640);
  // 360 pixels tall at size 3.6: 50 pixels per unit, so the 0.5-unit sprite is 25 pixels.
  EXPECT_TRUE(Near(PixelAt(*shot, 320, 180), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 320 + 14, 180), {0, 0, 255}));
}

TEST_F(RenderWindow, F11AndAltEnterSwitchFullscreenAndClosingQuits) {
  EXPECT_FALSE(Renderer::fullscreen());
  Key(SDLK_F11);
  h.Step();
  EXPECT_TRUE(Renderer::fullscreen());
  Key(SDLK_RETURN, KMOD_LALT);
  h.Step();
  EXPECT_FALSE(Renderer::fullscreen());
  Key(SDLK_RETURN);  // Enter alone is the game's key
  h.Step();
  EXPECT_FALSE(Renderer::fullscreen());
  EXPECT_FALSE(Engine::quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  h.Step();
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
