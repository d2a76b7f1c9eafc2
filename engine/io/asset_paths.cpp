/*
 * Keeps one asset root for the whole process and joins names onto it. The root is worked out on
 * first use and stays until SetRoot replaces it.
 */
#include "engine/io/asset_paths.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "engine/io/files.h"

namespace engine {
namespace {

std::string& Root() {
  static std::string root = [] {
    if (const char* env = std::getenv("GLOAMREEL_ASSET_DIR"); env && *env) return std::string(env);
    std::string base;
    // Without a base path, base stays empty and the root becomes plain "assets", relative to the
    // current directory.
    if (char* b = SDL_GetBasePath()) {
      base = b;
      SDL_free(b);
    }
    return Files::Join(base, "assets");
  }();
  return root;
}

}  // namespace

const std::string& AssetPaths::root() { return Root(); }
void AssetPaths::SetRoot(std::string folder) { Root() = std::move(folder); }

// Holds its own copy of the root: a later SetRoot does not change it.
AssetResolver AssetPaths::BuiltIn() { return AssetResolver(Root(), "the asset folder"); }

std::string AssetPaths::Resolve(const std::string& path) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return Files::Join(Root(), path);
}

std::string AssetPaths::ResolveContent(const std::string& path) { return BuiltIn().Resolve(path); }

}  // namespace engine
