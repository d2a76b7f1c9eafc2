#pragma once
// The character record of a mod's "character.dat": name, export path, the frame names of each
// animation and a pivot offset per frame, stored as .NET's binary formatter stores a class
// ExportableVantryCharacter with a Dictionary<string, List<string>> and a
// Dictionary<string, List<SerializableVector2>>.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/nrbf_value.h"

namespace Gloamreel {

struct SerializableVector2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const SerializableVector2&) const = default;
};

class ExportableVantryCharacter {
 public:
  // Maps keep their keys in stored order (the order .NET enumerates them in); keys are unique.
  using FrameNames = std::vector<std::pair<std::string, std::vector<std::string>>>;
  using Pivots = std::vector<std::pair<std::string, std::vector<SerializableVector2>>>;

  std::string characterName;
  std::string xmlPath;
  FrameNames animations;
  Pivots piviots;

  bool operator==(const ExportableVantryCharacter&) const = default;

  // nullptr when the animation is absent.
  const std::vector<std::string>* FindAnimation(std::string_view name) const;
  const std::vector<SerializableVector2>* FindPiviots(std::string_view name) const;

  engine::nrbf::Value ToNrbf() const;
  // Null strings read as empty and null lists as empty lists. Throws engine::nrbf::FormatError for
  // another class, a missing member, a repeated key, or a null frame name or pivot.
  static ExportableVantryCharacter FromNrbf(const engine::nrbf::Value& root);
};

// The bytes of "character.dat".
std::vector<std::uint8_t> EncodeCharacterFile(const ExportableVantryCharacter& character);
// Throws engine::nrbf::FormatError when the bytes are damaged or hold something else.
ExportableVantryCharacter DecodeCharacterFile(std::span<const std::uint8_t> bytes);

}  // namespace Gloamreel
