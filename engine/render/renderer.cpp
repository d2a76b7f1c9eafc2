/*
 * Owns the drawing target, either a window or an off-screen surface, and draws a frame onto it
 * when the engine reaches its draw stage. Init makes the target and subscribes to two frame
 * stages: one hands the current size to the input state, the other calls DrawFrame. A frame goes
 * from the sorted sprites to the overlays, then to a requested screenshot, and is presented last.
 * All calls share one state object, and most do nothing or return a fallback when there is no
 * window or renderer.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/log.h"
#include "engine/render/render_internal.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// The callback sits behind a shared_ptr so that copying the list in DrawFrame copies pointers
// only, and a callback that removes its own overlay stays alive until its call returns.
struct Overlay {
  int id;
  int order;
  std::shared_ptr<std::function<void(DrawContext&)>> draw;
};

struct RendererState {
  bool initialized = false;
  RendererOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  Subscription windowSize, draw;
  std::vector<Overlay> overlays;
  int nextOverlay = 1;
  bool shotPending = false;
  std::string shotPath;
  bool lastShotOk = false;
  std::string lastShotError;
  long frames = 0;
  bool fullscreen = false;
  // Stays true through Shutdown, as the event listener is not removed there; a second Init would
  // otherwise add it again and one key press would toggle fullscreen twice.
  bool listening = false;
  // Kept between frames so that its memory is reused.
  std::vector<SpriteRenderer*> sorted;
  FrameStats stats;
};
RendererState& R() {
  static RendererState s;
  return s;
}

// std::sort does not keep equal elements in place, so the creation order is needed to stop sprites
// of one sorting order from swapping.
bool DrawsBefore(const SpriteRenderer* a, const SpriteRenderer* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->creationOrder() < b->creationOrder();
}

void OnWindowEvent(const SDL_Event& ev) {
  auto& s = R();
  // Key repeats are ignored, so holding F11 down switches once instead of flickering between the
  // modes.
  if (!s.window || ev.type != SDL_KEYDOWN || ev.key.repeat) return;
  const SDL_Keycode k = ev.key.keysym.sym;
  const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
  if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) Renderer::SetFullscreen(!s.fullscreen);
}

// Also cleans up after an Init that failed halfway, as each handle is tested first. The renderer
// goes before the surface or window it draws on. The new generation tells cached textures that
// their SDL copies went with the renderer, so they do not destroy them a second time.
void Destroy() {
  auto& s = R();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.surface) SDL_FreeSurface(s.surface);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.surface = nullptr;
  s.window = nullptr;
  render_internal::NewGeneration(true);
}
}  // namespace

bool Renderer::Init(const RendererOptions& options) {
  auto& s = R();
  // A second Init replaces the target. Overlays are not touched by Shutdown and carry over to the
  // new one.
  if (s.initialized) Shutdown();
  s.options = options;
  s.options.width = std::max(1, options.width);
  s.options.height = std::max(1, options.height);
  const int w = s.options.width, h = s.options.height;
  bool software = true;
  if (options.headless) {
    // SDL's software renderer drawing into plain memory: no display, no video driver needed.
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // When the surface could not be made, the renderer stays null and the check below reports both
    // failures.
    if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (!s.renderer) {
      Log::Error(std::string("Could not make the off-screen renderer: ") + SDL_GetError());
      Destroy();
      return false;
    }
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
      return false;
    }
    s.window = SDL_CreateWindow(s.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!s.window) {
      Log::Error(std::string("Could not open the window: ") + SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(s.window, 320, 180);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    s.renderer = SDL_CreateRenderer(s.window, -1, flags);
    if (!s.renderer) {
      Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
      s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
      Log::Error(std::string("Could not make a renderer for the window: ") + SDL_GetError());
      Destroy();
      return false;
    }
    // Asks SDL what it really made instead of relying on the flags requested, since this decides
    // the pixel format of uploads and how mirrored sprites are drawn.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info(std::string("Drawing with SDL's \"") + (info.name ? info.name : "?") + "\" renderer");
    if (!s.listening) {
      s.listening = true;
      SdlInput::AddEventListener(OnWindowEvent);
    }
  }
  // Must come before the first upload: it marks copies made for an earlier renderer as stale and
  // sets the format for new ones.
  render_internal::NewGeneration(software);
  s.fullscreen = false;
  s.frames = 0;
  s.shotPending = false;
  s.initialized = true;
  // Set at once, so code that reads the screen size before the first window stage finds the real
  // one.
  Input::state().screenWidth = width();
  Input::state().screenHeight = height();

  // Input stage: positions the game reads are measured against what is drawn.
  s.windowSize = Engine::Subscribe(FrameSlot::WindowSize, [] {
    if (!R().initialized) return;
    Input::state().screenWidth = width();
    Input::state().screenHeight = height();
  });
  s.draw = Engine::Subscribe(FrameSlot::Draw, [] {
    auto& st = R();
    if (!st.initialized) return;
    // Without a display, a frame is drawn only for a waiting screenshot or when the options ask
    // for every frame, so framesDrawn() can stand still while the engine runs.
    if (st.options.headless && !st.shotPending && !st.options.headlessDrawEveryFrame) return;
    DrawFrame();
  });
  return true;
}

void Renderer::Shutdown() {
  auto& s = R();
  if (!s.initialized) return;
  // The subscriptions end before the handles they use are destroyed.
  s.windowSize.Cancel();
  s.draw.Cancel();
  Destroy();
  s.initialized = false;
  s.shotPending = false;
}

bool Renderer::initialized() { return R().initialized; }
const RendererOptions& Renderer::options() { return R().options; }

// The output size follows a resized window. The size from the options stands in when there is no
// renderer or SDL reports 0.
int Renderer::width() {
  auto& s = R();
  if (s.surface) return s.surface->w;
  int w = 0, h = 0;
  if (s.renderer) SDL_GetRendererOutputSize(s.renderer, &w, &h);
  return w > 0 ? w : s.options.width;
}
int Renderer::height() {
  auto& s = R();
  if (s.surface) return s.surface->h;
  int w = 0, h = 0;
  if (s.renderer) SDL_GetRendererOutputSize(s.renderer, &w, &h);
  return h > 0 ? h : s.options.height;
}

int Renderer::AddOverlay(int order, std::function<void(DrawContext&)> draw) {
  auto& s = R();
  const int id = s.nextOverlay++;
  Overlay o{id, order, std::make_shared<std::function<void(DrawContext&)>>(std::move(draw))};
  // After every overlay of the same order: equal orders draw in the order added.
  auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                             [](int ord, const Overlay& x) { return ord < x.order; });
  // With orders 0, 100, 100, 200 in the list, a new 100 goes in at index 3, just before the 200.
  s.overlays.insert(at, std::move(o));
  return id;
}

void Renderer::RemoveOverlay(int id) {
  // Ids count up from 1 and are not reused, so removing an old id twice cannot hit a newer
  // overlay.
  std::erase_if(R().overlays, [id](const Overlay& o) { return o.id == id; });
}

// The picture is taken at the end of the next drawn frame. A second request before then replaces
// the path of the first.
void Renderer::RequestScreenshot(const std::string& path) {
  auto& s = R();
  s.shotPending = true;
  s.shotPath = path;
}
bool Renderer::screenshotPending() { return R().shotPending; }
bool Renderer::lastScreenshotOk() { return R().lastShotOk; }
const std::string& Renderer::lastScreenshotError() { return R().lastShotError; }
long Renderer::framesDrawn() { return R().frames; }
FrameStats Renderer::lastFrameStats() { return R().stats; }
std::uint64_t Renderer::textureUploads() { return render_internal::UploadCount(); }

int Renderer::UploadLoaded() {
  auto& s = R();
  if (!s.renderer) return 0;
  const std::uint64_t before = render_internal::UploadCount();
  for (const auto& t : Texture::Shared()) render_internal::Upload(s.renderer, *t, false);  // nothing when it is there
  // The counter grows only for textures whose decoded() is true; others are uploaded here too but
  // do not show in the result.
  return int(render_internal::UploadCount() - before);
}

bool Renderer::Upload(const Texture& texture) {
  auto& s = R();
  return s.renderer && render_internal::Upload(s.renderer, texture, false);
}

void Renderer::DrawFrame() {
  auto& s = R();
  if (!s.renderer) return;
  const int w = width(), h = height();
  // A clip left on the SDL renderer would cut off the world drawing too.
  SDL_RenderSetClipRect(s.renderer, nullptr);

  // Sorting order, then creation: equal keys never happen, so the order is the same every frame.
  const auto& enabled = SpriteRenderer::enabledRenderers();
  s.sorted.assign(enabled.begin(), enabled.end());
  std::sort(s.sorted.begin(), s.sorted.end(), DrawsBefore);
  const render_internal::WorldStats ws = render_internal::DrawWorld(s.renderer, w, h, s.sorted);
  s.stats = {ws.drawn, ws.culled};

  // Overlays (the UI) on top; a copy, as an overlay may add or remove overlays.
  if (!s.overlays.empty()) {
    // An overlay removed during this loop is still drawn in this frame, and one added waits for
    // the next.
    std::vector<Overlay> overlays = s.overlays;
    DrawContext dc(s.renderer, w, h);
    for (const Overlay& o : overlays) {
      try {
        (*o.draw)(dc);
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a drawing overlay: ") + e.what());
      }
      // Clips left by one overlay, even after an exception between Push and Pop, must not limit
      // the next.
      dc.ClearClipRect();
    }
  }
  ++s.frames;

  // Read before presenting, because SDL does not promise what the back buffer holds afterwards.
  // The request is cleared first, so a failed write is reported once and not repeated every frame.
  if (s.shotPending) {
    s.shotPending = false;
    s.lastShotOk = render_internal::WriteScreenshot(s.renderer, w, h, s.shotPath, s.lastShotError);
    if (s.lastShotOk) {
      s.lastShotError.clear();
      Log::Info("Screenshot written to \"" + s.shotPath + "\"");
    } else {
      Log::Error("Could not write the screenshot \"" + s.shotPath + "\": " + s.lastShotError);
    }
  }
  // Off screen nothing is shown, but the queued copies must still be carried out.
  if (s.window) SDL_RenderPresent(s.renderer);
  else SDL_RenderFlush(s.renderer);
}

void Renderer::SetFullscreen(bool on) {
  auto& s = R();
  if (!s.window) return;
  // The flag changes only when SDL agrees, so the next F11 toggles from the mode really in force.
  if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) s.fullscreen = on;
  else Log::Warning(std::string("Could not switch fullscreen: ") + SDL_GetError());
}
bool Renderer::fullscreen() { return R().fullscreen; }

void Renderer::SetVSync(bool on) {
  auto& s = R();
  s.options.vsync = on;
  if (!s.window || !s.renderer) return;
  if (SDL_RenderSetVSync(s.renderer, on ? 1 : 0) != 0)
    Log::Warning(std::string("Could not switch vsync ") + (on ? "on" : "off") + ": " + SDL_GetError());
}
// False without a window, whatever the options say, as nothing is presented there.
bool Renderer::vsync() { return R().window && R().options.vsync; }

double Renderer::displayRefreshRate() {
  auto& s = R();
  if (!s.window) return 0;
  SDL_DisplayMode mode{};
  // 0 means the rate is not known, so callers have to check before dividing by it.
  if (SDL_GetWindowDisplayMode(s.window, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return double(mode.refresh_rate);
}

SDL_Renderer* Renderer::sdlRenderer() { return R().renderer; }
SDL_Window* Renderer::window() { return R().window; }

}  // namespace engine
