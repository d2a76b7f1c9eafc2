#pragma once
// The window and the drawing of every frame, on SDL's 2D renderer.
//
// Renderer::Init (after Engine::Init) opens a resizable window with an accelerated renderer, or,
// in headless runs, SDL's software renderer drawing into an off-screen surface of the same size
// (works with SDL_VIDEODRIVER=dummy). It adds a Draw system to the engine's frame: every camera,
// lowest depth first, clears to its background colour and draws every enabled SpriteRenderer of
// every loaded scene in order of sortingOrder, then creation; then the overlays run in order
// (the UI canvas is one). Headless runs draw only when a screenshot has been asked for, so a
// headless frame stays cheap.
//
// F11 and Alt+Enter switch the window between windowed and fullscreen; closing the window asks
// the engine to quit (through Input's quit state).
#include <functional>
#include <string>

#include "engine/render/draw_context.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {
class Texture;
}

namespace engine {

struct RendererOptions {
  bool headless = false;
  int width = 1280, height = 720;
  std::string title = "Gloamreel";
  bool vsync = true;
  // Headless runs normally draw only for a screenshot; benchmarks set this to draw every frame.
  bool headlessDrawEveryFrame = false;
};

// What the last drawn frame drew of the world.
struct FrameStats {
  int spritesDrawn = 0;   // copies made (a sprite seen by two cameras counts twice)
  int spritesCulled = 0;  // left out as off screen
};

class Renderer {
 public:
  // Returns false (and logs why) when no window or renderer could be made. Calling it again
  // replaces the window. Call after Engine::Init, whose Shutdown forgets the Draw system.
  static bool Init(const RendererOptions& options);
  static void Shutdown();
  static bool initialized();
  static const RendererOptions& options();

  // Size of what is drawn, in pixels (the window's current size, or the off-screen surface's).
  static int width();
  static int height();
  static CanvasMapping canvasMapping() { return CanvasMapping::For(width(), height()); }

  // Called after the world's sprites in every drawn frame, lowest `order` first (equal orders in
  // the order added). Returns an id for RemoveOverlay. Overlays stay across scene changes.
  static int AddOverlay(int order, std::function<void(DrawContext&)> draw);
  static void RemoveOverlay(int id);

  // The next drawn frame is written to `path` as a PNG (read before it is shown). A headless
  // run draws its next frame for it. Replaces an earlier request not yet written.
  static void RequestScreenshot(const std::string& path);
  static bool screenshotPending();
  // Result of the last screenshot written: true when the file was written; the error otherwise.
  static bool lastScreenshotOk();
  static const std::string& lastScreenshotError();

  // Draws one frame now (the Draw system calls this).
  static void DrawFrame();
  // Frames drawn since Init (tests check that headless runs do not draw for nothing).
  static long framesDrawn();
  static FrameStats lastFrameStats();
  // Images decoded from files copied into the renderer since the process started (first uploads
  // and re-uploads; text and pictures made in code are not counted).
  static std::uint64_t textureUploads();
  // Uploads now every image decoded from a file that is held and not yet in the renderer (a
  // scene about to show calls it, so that no frame of it waits for a decode or an upload).
  // Returns how many it uploaded.
  static int UploadLoaded();
  // Copies one image into the renderer now, if there is a renderer (false otherwise or when the
  // copy failed). An image that lets its pixels go after upload lets them go at once.
  static bool Upload(const Texture& texture);

  static void SetFullscreen(bool fullscreen);
  static bool fullscreen();

  // Whether presents wait for the display (the window's renderer only; asked at Init by
  // RendererOptions::vsync). The display may not honour it: see engine::FramePacer.
  static void SetVSync(bool on);
  static bool vsync();
  // The refresh rate of the window's display in Hz; 0 when unknown (headless, no mode).
  static double displayRefreshRate();

  static SDL_Renderer* sdlRenderer();
  static SDL_Window* window();
};

}  // namespace engine
