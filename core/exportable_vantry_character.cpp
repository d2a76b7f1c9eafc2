/*
 * Converts a character record to and from a .NET binary-formatter object graph. Encoding builds a
 * Value tree in ToNrbf and serializes it; decoding reads the bytes into a tree and hands its root
 * to FromNrbf, which checks the class before it touches the members. Both dictionaries go through
 * ReadMap, which differs between them only in the converter for one list item. Shape errors found
 * here are thrown as FormatError, with the member or class concerned in the message.
 */
#include "core/exportable_vantry_character.h"

#include <set>

#include "core/player_stat.h"
#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"

namespace Gloamreel {
namespace {

using engine::nrbf::FormatError;
using engine::nrbf::TypeInfo;
using engine::nrbf::TypeName;
using engine::nrbf::Value;

constexpr const char* kClassName = "ExportableVantryCharacter";
constexpr const char* kVectorClass = "SerializableVector2";

// Accepts the bare class name or one qualified by a namespace ('.') or an outer class ('+').
// "Game.SerializableVector2" matches, while "MySerializableVector2" does not, because the
// character before the suffix is 'y'. The length test has to come first: it keeps the subtractions
// from wrapping and guarantees that a separator position exists.
bool IsClass(std::string_view name, std::string_view wanted) {
  if (name == wanted) return true;
  if (name.size() <= wanted.size() || name.substr(name.size() - wanted.size()) != wanted) return false;
  char sep = name[name.size() - wanted.size() - 1];
  return sep == '.' || sep == '+';
}

// Null becomes an empty string, but a value of another type still throws, with `what` naming the
// member in the message.
std::string TextOrEmpty(const Value& v, const char* what) {
  if (v.IsNull()) return {};
  if (!v.IsString()) throw FormatError(std::string(what) + ": expected a string, found " + v.Describe());
  return v.AsString();
}

// Copies a dictionary into a vector of pairs, keeping the order in which ReadDictionary yields
// them. A null dictionary gives no pairs, and a null list gives its key an empty list, so the key
// itself is not lost.
template <typename T, typename Convert>
std::vector<std::pair<std::string, std::vector<T>>> ReadMap(const Value& dict, const char* member,
                                                            Convert convert) {
  std::vector<std::pair<std::string, std::vector<T>>> out;
  if (dict.IsNull()) return out;
  std::set<std::string> seen;
  for (const auto& [key, list] : engine::nrbf::ReadDictionary(dict)) {
    if (!key.IsString()) {
      throw FormatError(std::string(member) + ": a key is " + key.Describe() + ", not a string");
    }
    const std::string& name = key.AsString();
    // The set serves only to detect repeats; the result's order comes from `out`. Without this
    // check a lookup by name would find the first copy and hide the second.
    if (!seen.insert(name).second) {
      throw FormatError(std::string(member) + ": the key '" + name + "' appears twice");
    }
    std::vector<T> items;
    if (!list.IsNull()) {
      for (const Value& item : engine::nrbf::ReadList(list)) {
        // Nulls are refused before `convert` runs, so the converters need not handle them.
        if (item.IsNull()) {
          throw FormatError(std::string(member) + "['" + name + "'] holds a null entry");
        }
        items.push_back(convert(item));
      }
    }
    out.emplace_back(name, std::move(items));
  }
  return out;
}

}  // namespace

// Searches from the front and returns a pointer into `animations`, which stays usable only until
// that vector or the record changes. An animation stored without frames gives a pointer to an
// empty list, not nullptr.
const std::vector<std::string>* ExportableVantryCharacter::FindAnimation(std::string_view name) const {
  for (const auto& [key, frames] : animations) {
    if (key == name) return &frames;
  }
  return nullptr;
}

const std::vector<SerializableVector2>* ExportableVantryCharacter::FindPiviots(std::string_view name) const {
  for (const auto& [key, points] : piviots) {
    if (key == name) return &points;
  }
  return nullptr;
}

Value ExportableVantryCharacter::ToNrbf() const {
  const TypeName text = TypeName::String();
  const TypeName vector = TypeName::User(kVectorClass, kGameLibraryName);
  const TypeName textList = TypeName::ListOf(text);
  const TypeName vectorList = TypeName::ListOf(vector);
  // .NET's default string comparer is one instance, shared by both dictionaries.
  Value comparer = engine::nrbf::MakeEqualityComparer(text);

  std::vector<std::pair<Value, Value>> frameNames;
  for (const auto& [name, frames] : animations) {
    std::vector<Value> items;
    for (const std::string& f : frames) items.push_back(Value::String(f));
    frameNames.emplace_back(Value::String(name), engine::nrbf::MakeList(text, std::move(items)));
  }

  // One class description is shared by every pivot object, instead of each object carrying its own
  // copy.
  auto vectorInfo = std::make_shared<engine::nrbf::ClassInfo>();
  vectorInfo->name = kVectorClass;
  vectorInfo->libraryName = kGameLibraryName;
  vectorInfo->members = {{"x", TypeInfo::Primitive(engine::nrbf::PrimitiveType::Single)},
                         {"y", TypeInfo::Primitive(engine::nrbf::PrimitiveType::Single)}};
  std::vector<std::pair<Value, Value>> pivots;
  for (const auto& [name, points] : piviots) {
    std::vector<Value> items;
    for (const SerializableVector2& p : points) {
      auto obj = std::make_shared<engine::nrbf::ClassObject>();
      obj->info = vectorInfo;
      // The values are matched to the class's members by position, so x and y must stay in the
      // order declared in `members`.
      obj->values = {Value::Single(p.x), Value::Single(p.y)};
      items.push_back(Value::Object(std::move(obj)));
    }
    pivots.emplace_back(Value::String(name), engine::nrbf::MakeList(vector, std::move(items)));
  }

  // Two parallel lists follow: the first gives each member's name and type, the second its value.
  // A new member has to be added at the same position in both, and read back in FromNrbf under the
  // same name.
  return engine::nrbf::MakeObject(
      kClassName, kGameLibraryName,
      {{"characterName", TypeInfo::String()},
       {"xmlPath", TypeInfo::String()},
       {"animations", TypeName::DictionaryOf(text, textList).MemberType()},
       {"piviots", TypeName::DictionaryOf(text, vectorList).MemberType()}},
      {Value::String(characterName), Value::String(xmlPath),
       engine::nrbf::MakeDictionary(text, textList, std::move(frameNames), comparer),
       engine::nrbf::MakeDictionary(text, vectorList, std::move(pivots), comparer)});
}

// Only the class name is compared, by IsClass, so the library name stored in the file does not
// affect whether it is accepted.
ExportableVantryCharacter ExportableVantryCharacter::FromNrbf(const Value& root) {
  if (!root.IsObject()) throw FormatError("expected an ExportableVantryCharacter, found " + root.Describe());
  const engine::nrbf::ClassObject& obj = root.AsObject();
  if (!IsClass(obj.className(), kClassName)) {
    throw FormatError("expected an ExportableVantryCharacter, found an object of class '" +
                      obj.className() + "'");
  }
  ExportableVantryCharacter c;
  c.characterName = TextOrEmpty(obj.Get("characterName"), "characterName");
  c.xmlPath = TextOrEmpty(obj.Get("xmlPath"), "xmlPath");
  c.animations = ReadMap<std::string>(obj.Get("animations"), "animations", [](const Value& v) {
    if (!v.IsString()) throw FormatError("animations: a frame name is " + v.Describe());
    return v.AsString();
  });
  c.piviots = ReadMap<SerializableVector2>(obj.Get("piviots"), "piviots", [](const Value& v) {
    const engine::nrbf::ClassObject& p = v.AsObject();
    if (!IsClass(p.className(), kVectorClass)) {
      throw FormatError("piviots: expected a SerializableVector2, found '" + p.className() + "'");
    }
    return SerializableVector2{p.Get("x").AsSingle(), p.Get("y").AsSingle()};
  });
  return c;
}

std::vector<std::uint8_t> EncodeCharacterFile(const ExportableVantryCharacter& character) {
  return engine::nrbf::Serialize(character.ToNrbf());
}

ExportableVantryCharacter DecodeCharacterFile(std::span<const std::uint8_t> bytes) {
  return ExportableVantryCharacter::FromNrbf(engine::nrbf::Read(bytes).root);
}

}  // namespace Gloamreel
