/*
 * Turns a name into a path below one folder, checking the text of the name first and the file
 * system last. FindFile and Subfolder both go through Resolve, so a name it refuses throws there
 * too.
 */
#include "engine/io/asset_resolver.h"

#include <filesystem>
#include <stdexcept>

#include "engine/io/files.h"

namespace engine {
namespace {

std::string Quoted(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  r.append(s);
  r += '"';
  return r;
}

}  // namespace

// root_ is declared before label_ and so is set first; the default label can quote it after root
// has been moved from.
AssetResolver::AssetResolver(std::string root, std::string label)
    : root_(std::move(root)), label_(label.empty() ? "the folder " + Quoted(root_) : std::move(label)) {}

std::string AssetResolver::Resolve(std::string_view name, Names names) const {
  if (root_.empty()) throw std::runtime_error(Quoted(name) + ": there is no folder to look in");
  if (name.empty()) throw std::runtime_error("an empty file name in " + label_);
  // A NUL would cut the name short wherever it reaches the system.
  if (name.find('\0') != std::string_view::npos) throw std::runtime_error("a file name in " + label_ + " holds a NUL byte");
  if (names == Names::Plain) {
    if (name.find_first_of("/\\") != std::string_view::npos)
      throw std::runtime_error(Quoted(name) + " must be a plain file name in " + label_ + " (no folders)");
    if (name == "." || name == "..") throw std::runtime_error(Quoted(name) + " is not a file name in " + label_);
  }
  if (std::filesystem::path(name).is_absolute())
    throw std::runtime_error(Quoted(name) + " must be relative to " + label_);
  std::string full = Files::Join(root_, name);
  // Join keeps ".." as written, so the joined path is what gets checked: below "/m", "a/../b"
  // passes, while "../b" comes out as "/b" and is refused.
  if (!Files::IsInside(root_, full)) throw std::runtime_error(Quoted(name) + " lies outside " + label_);
  return full;
}

std::optional<std::string> AssetResolver::FindFile(std::string_view name, Names names) const {
  std::string path = Resolve(name, names);
  if (!Files::IsFile(path)) return std::nullopt;
  return path;
}

AssetResolver AssetResolver::Subfolder(std::string_view name, std::string label) const {
  // Resolve does not ask whether the subfolder exists.
  return AssetResolver(Resolve(name), std::move(label));
}

}  // namespace engine
