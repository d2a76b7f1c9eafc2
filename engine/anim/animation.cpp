#include "engine/anim/animation.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/engine.h"
#include "engine/io/files.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Alive exactly as long as the engine keeps our system: Engine::Shutdown drops the system and
// with it the only owner of the token.
std::weak_ptr<int>& SystemToken() {
  static std::weak_ptr<int> token;
  return token;
}

std::string& Root() {
  static std::string root = [] {
    if (const char* env = std::getenv("GLOAMREEL_ASSET_DIR"); env && *env) return std::string(env);
    std::string base;
    if (char* b = SDL_GetBasePath()) {
      base = b;
      SDL_free(b);
    }
    return Files::Join(base, "assets");
  }();
  return root;
}

}  // namespace

void Animation::Init() {
  if (!SystemToken().expired() || !Engine::initialized()) return;
  auto token = std::make_shared<int>(0);
  SystemToken() = token;
  Tween::CancelAll();  // whatever an earlier engine run left behind
  Engine::AddSystem(FrameStage::Animate, "animators and tweens", [token] {
    const float dt = Time::deltaTime();
    Animator::AdvanceAll(dt);
    Tween::AdvanceAll(dt);
  });
}

const std::string& Animation::assetRoot() { return Root(); }
void Animation::SetAssetRoot(std::string folder) { Root() = std::move(folder); }

std::string Animation::ResolveAssetPath(const std::string& path) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return Files::Join(Root(), path);
}

std::string Animation::ResolveContentPath(const std::string& path) {
  if (path.empty()) throw std::runtime_error("empty path");
  if (std::filesystem::path(path).is_absolute())
    throw std::runtime_error("\"" + path + "\" must be relative to the asset folder");
  std::string full = Files::Join(Root(), path);
  if (!Files::IsInside(Root(), full)) throw std::runtime_error("\"" + path + "\" lies outside the asset folder");
  return full;
}

}  // namespace engine
