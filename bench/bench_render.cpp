// Drawing cost: 2,000 sprites cut from one sheet plus 50 text widgets at 1280 by 720, through
// the whole engine frame, next to the same copies made with a bare SDL_RenderCopy loop on the
// same SDL renderer in the same run. The off-screen software renderer always runs; with a
// display (e.g. `Xvfb :99 &` then DISPLAY=:99 SDL_VIDEODRIVER=x11) the OpenGL window runs too.
// Also: what an unchanged text layout costs per frame (it must not rasterise).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
constexpr int kSprites = 2000;
constexpr int kTexts = 50;
constexpr int kFrame = 64;

// A 512 by 512 sheet of 64-pixel frames: soft discs with alpha edges, one colour per frame.
std::shared_ptr<Texture> MakeSheet() {
  const int n = 512;
  std::vector<std::uint8_t> px(std::size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int fx = x / kFrame, fy = y / kFrame, lx = x % kFrame, ly = y % kFrame;
      const float dx = lx - 31.5f, dy = ly - 31.5f, d = std::sqrt(dx * dx + dy * dy);
      std::uint8_t* p = &px[(std::size_t(y) * n + x) * 4];
      p[0] = std::uint8_t(60 + fx * 25);
      p[1] = std::uint8_t(60 + fy * 25);
      p[2] = 200;
      p[3] = std::uint8_t(d < 28 ? 255 : d < 32 ? (32 - d) / 4 * 255 : 0);
    }
  return std::make_shared<Texture>(n, n, std::move(px), "bench sheet");
}

struct Placement {
  int frame;
  float x, y;  // world units, camera at the origin shows -6.4..6.4 by -3.6..3.6
  int order;
};
std::vector<Placement> Placements() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(-6.1f, 6.1f), uy(-3.3f, 3.3f);
  std::vector<Placement> out;
  for (int i = 0; i < kSprites; ++i) out.push_back({int(rng() % 64), ux(rng), uy(rng), int(rng() % 4)});
  return out;
}

// The engine side: objects with sprite renderers, a camera, and an overlay drawing text layouts.
struct EngineScene {
  std::unique_ptr<engine::testing::Harness> harness;
  std::vector<std::shared_ptr<TextLayout>> texts;
  int overlay = 0;
  bool ok = false;

  explicit EngineScene(bool headless) {
    harness = std::make_unique<engine::testing::Harness>();
    RendererOptions o;
    o.headless = headless;
    o.vsync = false;
    o.headlessDrawEveryFrame = true;
    if (!Renderer::Init(o)) return;
    auto* cam = GameObject::Create("cam");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto sheet = MakeSheet();
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int i = 0; i < 64; ++i)
      frames.push_back(Sprite::FromTopLeftRect(sheet, (i % 8) * kFrame, (i / 8) * kFrame, kFrame, kFrame, {0.5f, 0.5f}));
    for (const Placement& p : Placements()) {
      auto* go = GameObject::Create("s");
      go->transform().SetLocalPosition({p.x, p.y, 0});
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->sprite = frames[p.frame];
      sr->sortingOrder = p.order;
    }
    for (int i = 0; i < kTexts; ++i) {
      auto t = std::make_shared<TextLayout>("Score: " + std::to_string(1000 + i * 37), 24);
      t->SetColor({1, 1, 0.5f, 1});
      texts.push_back(t);
    }
    overlay = Renderer::AddOverlay(0, [this](DrawContext& dc) {
      const CanvasMapping m = dc.canvas();
      for (int i = 0; i < kTexts; ++i)
        dc.DrawText(*texts[i], m.ToWindow(Rect{float(20 + (i % 5) * 250), float(20 + (i / 5) * 70), 240, 40}), m.scale);
    });
    harness->Step(2);  // first uploads and rasterisation happen here, not in the timing
    ok = true;
  }
  ~EngineScene() {
    Renderer::RemoveOverlay(overlay);
    Renderer::Shutdown();
    harness.reset();
  }
};

void EngineFrames(benchmark::State& state, bool headless) {
  EngineScene scene(headless);
  if (!scene.ok) {
    state.SkipWithError("no renderer");
    return;
  }
  const long raster = TextLayout::totalRasterizeCount();
  for (auto _ : state) Engine::RunFrame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = Renderer::lastFrameStats().spritesDrawn;
  state.counters["text_rasterised"] = double(TextLayout::totalRasterizeCount() - raster);
}

// Only the drawing of a frame (no game logic, input or scene steps).
void DrawOnly(benchmark::State& state, bool headless) {
  EngineScene scene(headless);
  if (!scene.ok) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) Renderer::DrawFrame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same picture with SDL alone: the same renderer, textures uploaded once, one copy per
// sprite in the same order, the same text textures, then present.
struct BareScene {
  SDL_Renderer* r = nullptr;
  SDL_Texture* tex = nullptr;
  std::vector<SDL_Texture*> textTex;
  std::vector<SDL_FRect> textDst;
  struct Copy {
    SDL_Rect src;
    SDL_FRect dst;
  };
  std::vector<Copy> copies;
  bool present = false;

  BareScene(EngineScene& scene, bool headless) : r(Renderer::sdlRenderer()), present(!headless) {
    auto sheet = MakeSheet();
    // In the renderer's native format, as the engine uploads: the difference measured is the
    // engine's own work, not a pixel format.
    std::vector<std::uint32_t> argb;
    auto toArgb = [&](const Texture& t) {
      argb.resize(std::size_t(t.width()) * t.height());
      for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &t.pixels()[i * 4];
        argb[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
      }
      return argb.data();
    };
    // The engine smooths scaled sprites on the GPU: so does this loop, for the same picture.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const SDL_ScaleMode mode = (info.flags & SDL_RENDERER_SOFTWARE) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    auto upload = [&](const Texture& t) {
      SDL_Texture* x = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
      SDL_UpdateTexture(x, nullptr, toArgb(t), t.width() * 4);
      SDL_SetTextureBlendMode(x, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(x, mode);
      return x;
    };
    tex = upload(*sheet);
    for (int i = 0; i < kTexts; ++i) {
      const auto& t = scene.texts[i]->texture();
      SDL_Texture* tt = upload(*t);
      SDL_SetTextureColorMod(tt, 255, 255, 128);
      textTex.push_back(tt);
      // Where DrawText puts it: top-left of its 240 by 40 box (bottom-up y 20 + row * 70).
      textDst.push_back({float(20 + (i % 5) * 250), float(720 - (20 + (i / 5) * 70) - 40), float(t->width()),
                         float(t->height())});
    }
    auto placements = Placements();
    std::stable_sort(placements.begin(), placements.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (const Placement& p : placements)
      copies.push_back({{(p.frame % 8) * kFrame, (p.frame / 8) * kFrame, kFrame, kFrame},
                        {p.x * 100 + 640 - 32, 360 - p.y * 100 - 32, float(kFrame), float(kFrame)}});
  }
  ~BareScene() {
    for (SDL_Texture* t : textTex) SDL_DestroyTexture(t);
    SDL_DestroyTexture(tex);
  }
  void Draw() {
    SDL_SetRenderDrawColor(r, 49, 77, 121, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) SDL_RenderCopyF(r, tex, &c.src, &c.dst);
    for (int i = 0; i < kTexts; ++i) SDL_RenderCopyF(r, textTex[i], nullptr, &textDst[i]);
    if (present) SDL_RenderPresent(r);
    else SDL_RenderFlush(r);
  }
};

void BareSdlFrames(benchmark::State& state, bool headless) {
  EngineScene scene(headless);  // for the same window or surface and the same text pixels
  if (!scene.ok) {
    state.SkipWithError("no renderer");
    return;
  }
  BareScene bare(scene, headless);
  for (auto _ : state) bare.Draw();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Engine frame and bare frame taken in turns, so that a busy machine slows both alike: the
// ratio is the engine's overhead over SDL itself.
void EngineOverBare(benchmark::State& state, bool headless) {
  EngineScene scene(headless);
  if (!scene.ok) {
    state.SkipWithError("no renderer");
    return;
  }
  BareScene bare(scene, headless);
  double engineNs = 0, bareNs = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Engine::RunFrame();
    auto t1 = Clock::now();
    bare.Draw();
    auto t2 = Clock::now();
    engineNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
    bareNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
  }
  const double n = double(state.iterations());
  state.counters["engine_ms"] = engineNs / n / 1e6;
  state.counters["bare_ms"] = bareNs / n / 1e6;
  state.counters["ratio"] = bareNs > 0 ? engineNs / bareNs : 0;
}

// An unchanged text widget as the UI touches it every frame: set the same text, look at its
// texture and size. No rasterising may happen.
void BM_UnchangedTextPerFrame(benchmark::State& state) {
  TextLayout t("Accuracy: 98.25%", 24);
  t.texture();
  const int before = t.rasterizeCount();
  const std::string same = "Accuracy: 98.25%";
  for (auto _ : state) {
    t.SetText(same);
    t.SetColor({1, 1, 1, 1});
    benchmark::DoNotOptimize(t.texture().get());
    benchmark::DoNotOptimize(t.size());
  }
  state.counters["rasterised"] = double(t.rasterizeCount() - before);
}
BENCHMARK(BM_UnchangedTextPerFrame);

// For scale: what one rasterisation of that text costs when it does change.
void BM_ChangedTextPerFrame(benchmark::State& state) {
  TextLayout t("Accuracy: 98.25%", 24);
  int n = 0;
  for (auto _ : state) {
    t.SetText(n++ % 2 ? "Accuracy: 98.25%" : "Accuracy: 98.26%");
    benchmark::DoNotOptimize(t.texture().get());
  }
}
BENCHMARK(BM_ChangedTextPerFrame);

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && std::string(drv) == "dummy") return false;
  return (d && *d) || (drv && *drv);
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_EngineFrame/software", EngineFrames, true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_DrawFrameOnly/software", DrawOnly, true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_BareSdl/software", BareSdlFrames, true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_EngineOverBare/software", EngineOverBare, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
  if (HaveDisplay()) {
    benchmark::RegisterBenchmark("BM_EngineOverBare/window", EngineOverBare, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
    benchmark::RegisterBenchmark("BM_EngineFrame/window", EngineFrames, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_BareSdl/window", BareSdlFrames, false)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
