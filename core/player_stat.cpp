/*
 * Converts the seven counters to and from the binary record, and to JSON. One table of names and
 * member pointers drives all three conversions, so they cannot disagree on a name or on the order.
 * The file functions add only the step between an object tree and bytes.
 */
#include "core/player_stat.h"

#include <string_view>

#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"

namespace Gloamreel {
namespace {

using engine::nrbf::FormatError;
using engine::nrbf::Value;

// Pairs a stored name with the member it fills. A new table entry is written everywhere at once,
// but files saved without it then fail to read, because each listed member is required.
struct Field {
  const char* name;
  std::int32_t PlayerStat::*member;
};

// In the record's field order, which is also the order of the members in the file.
constexpr Field kFields[] = {
    {"highestSickCombo", &PlayerStat::highestSickCombo},
    {"currentSickCombo", &PlayerStat::currentSickCombo},
    {"hitNotes", &PlayerStat::hitNotes},
    {"totalNoteHits", &PlayerStat::totalNoteHits},
    {"totalSickHits", &PlayerStat::totalSickHits},
    {"currentScore", &PlayerStat::currentScore},
    {"missedHits", &PlayerStat::missedHits},
};

// "PlayerStat", also under a namespace ("Game.PlayerStat") or nested ("Outer+PlayerStat").
bool IsPlayerStatClass(std::string_view name) {
  constexpr std::string_view kName = "PlayerStat";
  if (name == kName) return true;
  // The length test ensures that a character stands before the suffix, so the index below stays in
  // range. That character must be a separator: "MyPlayerStat" ends in the right name but is
  // refused for its "y".
  if (name.size() <= kName.size() || name.substr(name.size() - kName.size()) != kName) return false;
  char sep = name[name.size() - kName.size() - 1];
  return sep == '.' || sep == '+';
}

}  // namespace

Value PlayerStat::ToNrbf() const {
  // The two lists run in parallel: entry i of the values belongs to entry i of the members, so
  // both are filled in the same pass.
  std::vector<engine::nrbf::MemberInfo> members;
  std::vector<Value> values;
  for (const Field& f : kFields) {
    members.push_back({f.name, engine::nrbf::TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32)});
    values.push_back(Value::Int32(this->*f.member));
  }
  return engine::nrbf::MakeObject("PlayerStat", kGameLibraryName, std::move(members), std::move(values));
}

PlayerStat PlayerStat::FromNrbf(const Value& root) {
  if (!root.IsObject()) throw FormatError("expected a PlayerStat, found " + root.Describe());
  const engine::nrbf::ClassObject& obj = root.AsObject();
  if (!IsPlayerStatClass(obj.className())) {
    throw FormatError("expected a PlayerStat, found an object of class '" + obj.className() + "'");
  }
  PlayerStat stat;
  for (const Field& f : kFields) {
    try {
      // Members are looked up by name, which is why their order in the file does not matter.
      stat.*f.member = obj.Get(f.name).AsInt32();
    } catch (const FormatError& e) {
      // The error is thrown again with the field's name in front, since the inner message comes
      // from general code that does not know the record.
      throw FormatError(std::string("PlayerStat.") + f.name + ": " + e.what());
    }
  }
  return stat;
}

std::vector<std::uint8_t> EncodeStatsFile(const PlayerStat& stat) {
  return engine::nrbf::Serialize(stat.ToNrbf());
}

PlayerStat DecodeStatsFile(std::span<const std::uint8_t> bytes) {
  return PlayerStat::FromNrbf(engine::nrbf::Read(bytes).root);
}

std::string PlayerStatToJson(const PlayerStat& stat) {
  std::string out = "{";
  for (const Field& f : kFields) {
    // A length above 1 means that something follows the opening brace, so a comma goes before each
    // field but the first. The names are plain identifiers and need no escaping.
    if (out.size() > 1) out += ',';
    out += '"';
    out += f.name;
    out += "\":";
    out += std::to_string(stat.*f.member);
  }
  out += '}';
  return out;
}

}  // namespace Gloamreel
