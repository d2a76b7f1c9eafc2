#pragma once
// The statistics of one play of one song, and its file "stats.dat": the record as .NET's binary
// formatter stores a class PlayerStat with seven Int32 fields, so that a file written by either
// reads in the other.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/nrbf_value.h"

namespace Gloamreel {

// The name under which the game's records name their code module in binary files.
inline constexpr const char* kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class PlayerStat {
 public:
  std::int32_t highestSickCombo = 0;
  std::int32_t currentSickCombo = 0;
  std::int32_t hitNotes = 0;
  std::int32_t totalNoteHits = 0;
  std::int32_t totalSickHits = 0;
  std::int32_t currentScore = 0;
  std::int32_t missedHits = 0;

  bool operator==(const PlayerStat&) const = default;

  // The object tree of the record (class "PlayerStat" of the game's library).
  engine::nrbf::Value ToNrbf() const;
  // From any tree whose root is a PlayerStat object, members in any order; members it does not
  // know are ignored. Throws engine::nrbf::FormatError for another class or a missing member.
  static PlayerStat FromNrbf(const engine::nrbf::Value& root);
};

// The bytes of "stats.dat".
std::vector<std::uint8_t> EncodeStatsFile(const PlayerStat& stat);
// Reads "stats.dat"; throws engine::nrbf::FormatError when the bytes are damaged or hold
// something else.
PlayerStat DecodeStatsFile(std::span<const std::uint8_t> bytes);
// The seven counters as one JSON object, keys named after the fields, in field order.
std::string PlayerStatToJson(const PlayerStat& stat);

}  // namespace Gloamreel
