#pragma once
// AssetResolver: a folder that file names read from content files resolve inside.
//
// Content names the files it needs ("imagePath" of a sprite sheet, a sheet of a controller, a
// mod's icon). A name comes from outside, so it may only ever reach a file inside its folder:
//
//   AssetResolver mod("/home/me/Mods/Moth", "the mod folder \"Moth\"");
//   mod.Resolve("Characters/moth/character.xml");  // "/home/me/Mods/Moth/Characters/moth/..."
//   mod.Resolve("../Other/icon.png");              // throws: leaves the mod folder
//   mod.Resolve("icon.png", AssetResolver::Names::Plain);
//   mod.FindFile("icon.png");                      // this mod's icon, or nothing
//
// A resolver never falls back to another folder: a name missing from its folder is missing.
// Built-in assets have the resolver AssetPaths::BuiltIn(); each mod gets one of its own.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetResolver {
 public:
  // What a name may contain.
  enum class Names {
    Paths,  // a relative path: subfolders allowed, as long as it stays inside the folder
    Plain,  // one file or folder name: no separator ('/' or '\'), not "." or ".."
  };

  // A resolver with no folder refuses every name.
  AssetResolver() = default;
  // `label` names the folder in error messages ("the asset folder"); by default the folder's
  // path in quotes.
  explicit AssetResolver(std::string root, std::string label = {});

  const std::string& root() const { return root_; }
  const std::string& label() const { return label_; }

  // The path of `name` inside the folder (the folder joined with the name as written). Throws
  // std::runtime_error, naming the name and the folder, for an empty name, a NUL byte, an
  // absolute path, a path that leads out of the folder (through ".." or a link), and, for
  // Names::Plain, a separator or a "." or ".." name.
  std::string Resolve(std::string_view name, Names names = Names::Paths) const;
  // As Resolve, but only a file that exists: nothing when the folder has no such file. Refused
  // names still throw.
  std::optional<std::string> FindFile(std::string_view name, Names names = Names::Paths) const;
  // A resolver for a subfolder of this one (which must itself resolve here); its names can
  // never leave this folder either.
  AssetResolver Subfolder(std::string_view name, std::string label = {}) const;

 private:
  std::string root_;
  std::string label_;
};

}  // namespace engine
