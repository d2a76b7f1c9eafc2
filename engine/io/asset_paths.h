#pragma once
// AssetPaths: where the game's built-in assets live, and how paths to them resolve.
//
// The asset root is $GLOAMREEL_ASSET_DIR, else "assets" next to the executable, unless a test
// or the command line sets it. Code names built-in files relative to it ("sprites/bf.xml");
// names read from built-in content files go through BuiltIn(), which keeps them inside it.
// Mods never resolve here: each has an AssetResolver of its own.
#include <string>

#include "engine/io/asset_resolver.h"

namespace engine {

class AssetPaths {
 public:
  static const std::string& root();
  static void SetRoot(std::string folder);

  // The resolver of names read from built-in content ("the asset folder").
  static AssetResolver BuiltIn();

  // A path given by code: absolute paths stay as they are, relative ones join the asset root.
  static std::string Resolve(const std::string& path);
  // A path read from a built-in content file: BuiltIn().Resolve(path) (throws
  // std::runtime_error naming the path when it is absolute or leads outside the root).
  static std::string ResolveContent(const std::string& path);
};

}  // namespace engine
