/*
 * Converts between plain vectors and the object graphs that stand for .NET lists and dictionaries,
 * and builds the type names those graphs need. The builders start from a TypeName: it composes the
 * generic class name, and MemberType turns it into the type description stored with each member or
 * array. The readers go the other way and check the shape before they copy anything out. Sizes,
 * versions and hash sizes are computed from the number of items, so callers supply just the
 * contents.
 */
#include "engine/io/nrbf_collections.h"

#include <stdexcept>

namespace engine::nrbf {
namespace {

struct PrimitiveName {
  PrimitiveType type;
  const char* name;
};

// Read in both directions: PrimitiveOf goes from name to type and TypeName::Of from type to name.
// A primitive missing here would make Of throw and MemberType describe it as a class.
constexpr PrimitiveName kPrimitiveNames[] = {
    {PrimitiveType::Boolean, "System.Boolean"}, {PrimitiveType::Byte, "System.Byte"},
    {PrimitiveType::Char, "System.Char"},       {PrimitiveType::Decimal, "System.Decimal"},
    {PrimitiveType::Double, "System.Double"},   {PrimitiveType::Int16, "System.Int16"},
    {PrimitiveType::Int32, "System.Int32"},     {PrimitiveType::Int64, "System.Int64"},
    {PrimitiveType::SByte, "System.SByte"},     {PrimitiveType::Single, "System.Single"},
    {PrimitiveType::TimeSpan, "System.TimeSpan"}, {PrimitiveType::DateTime, "System.DateTime"},
    {PrimitiveType::UInt16, "System.UInt16"},   {PrimitiveType::UInt32, "System.UInt32"},
    {PrimitiveType::UInt64, "System.UInt64"},
};

PrimitiveType PrimitiveOf(const TypeName& t) {
  // The library counts as well as the name: a user type called System.Int32 is not a primitive.
  if (t.library != kCoreLibrary) return PrimitiveType::None;
  for (const auto& p : kPrimitiveNames) {
    if (t.fullName == p.name) return p.type;
  }
  return PrimitiveType::None;
}

// A zero of a primitive type, for the unused slots of a list.
Value Zero(PrimitiveType t) {
  // Char and Decimal values are built from text, so they need a zero of their own instead of the
  // zero bit pattern used for the rest.
  if (t == PrimitiveType::Char) return Value::Char(std::string(1, '\0'));
  if (t == PrimitiveType::Decimal) return Value::Decimal("0");
  return Value::FromBits(t, 0);
}

// .NET's table of hash-table sizes; beyond it, the next prime p with (p - 1) % 101 != 0.
constexpr std::int32_t kPrimes[] = {
    3,      7,      11,     17,     23,     29,     37,      47,      59,      71,      89,
    107,    131,    163,    197,    239,    293,    353,     431,     521,     631,     761,
    919,    1103,   1327,   1597,   1931,   2333,   2801,    3371,    4049,    4861,    5839,
    7013,   8419,   10103,  12143,  14591,  17519,  21023,   25229,   30293,   36353,   43627,
    52361,  62851,  75431,  90523,  108631, 130363, 156437,  187751,  225307,  270371,  324449,
    389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(std::int64_t n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  // The 64-bit divisor keeps d * d from overflowing for the values below 2^31 that GetPrime passes
  // in.
  for (std::int64_t d = 3; d * d <= n; d += 2) {
    if (n % d == 0) return false;
  }
  return true;
}

// Gives the first table entry that is at least `min`, so 14 gives 17. Past the table it tries odd
// numbers upward, and returns `min` itself when no prime is found below 2^31 - 1.
std::int64_t GetPrime(std::int64_t min) {
  for (std::int32_t p : kPrimes) {
    if (p >= min) return p;
  }
  for (std::int64_t n = min | 1; n < 0x7FFFFFFF; n += 2) {
    if (IsPrime(n) && (n - 1) % 101 != 0) return n;
  }
  return min;
}

}  // namespace

TypeName TypeName::System(std::string fullName) { return {std::move(fullName), kCoreLibrary}; }
TypeName TypeName::User(std::string fullName, std::string library) {
  return {std::move(fullName), std::move(library)};
}
TypeName TypeName::String() { return System("System.String"); }
TypeName TypeName::Object() { return System("System.Object"); }

TypeName TypeName::Of(PrimitiveType type) {
  for (const auto& p : kPrimitiveNames) {
    if (p.type == type) return System(p.name);
  }
  throw std::invalid_argument(std::string("no .NET type for primitive ") + PrimitiveTypeName(type));
}

// The suffix goes on the name and the library stays the element's, so an array of a user type
// belongs to the user's library. MemberType relies on this when it strips the suffix again.
TypeName TypeName::ArrayOf(const TypeName& element) { return {element.fullName + "[]", element.library}; }

TypeName TypeName::ListOf(const TypeName& element) {
  // The list class belongs to the core library even when its element does not, so the element
  // carries its own library inside the brackets.
  return System("System.Collections.Generic.List`1[[" + element.Qualified() + "]]");
}

TypeName TypeName::DictionaryOf(const TypeName& key, const TypeName& value) {
  return System("System.Collections.Generic.Dictionary`2[[" + key.Qualified() + "],[" +
                value.Qualified() + "]]");
}

TypeName TypeName::KeyValuePairOf(const TypeName& key, const TypeName& value) {
  return System("System.Collections.Generic.KeyValuePair`2[[" + key.Qualified() + "],[" +
                value.Qualified() + "]]");
}

TypeName TypeName::EqualityComparerOf(const TypeName& key) {
  return System("System.Collections.Generic.GenericEqualityComparer`1[[" + key.Qualified() + "]]");
}

std::string TypeName::Qualified() const { return fullName + ", " + library; }

// Picks the most specific description that fits, testing strings, objects and primitives before
// arrays of them, and classes last. "System.Int32[]" in the core library becomes a primitive array
// of Int32; "Foo[]" in a user library matches none of the special cases and becomes a class named
// "Foo[]" with that library.
TypeInfo TypeName::MemberType() const {
  bool core = library == kCoreLibrary;
  if (core && fullName == "System.String") return TypeInfo::String();
  if (core && fullName == "System.Object") return TypeInfo::Object();
  if (PrimitiveType p = PrimitiveOf(*this); p != PrimitiveType::None) return TypeInfo::Primitive(p);
  if (fullName.size() > 2 && fullName.compare(fullName.size() - 2, 2, "[]") == 0) {
    TypeName element{fullName.substr(0, fullName.size() - 2), library};
    bool elementCore = element.library == kCoreLibrary;
    if (elementCore && element.fullName == "System.String") return TypeInfo::StringArray();
    if (elementCore && element.fullName == "System.Object") return TypeInfo::ObjectArray();
    if (PrimitiveType p = PrimitiveOf(element); p != PrimitiveType::None) {
      return TypeInfo::PrimitiveArray(p);
    }
  }
  if (core) return TypeInfo::SystemClass(fullName);
  return TypeInfo::Class(fullName, library);
}

std::vector<Value> ReadList(const Value& list) {
  const ClassObject& obj = list.AsObject();
  const Value& items = obj.Get("_items");
  std::int32_t size = obj.Get("_size").AsInt32();
  // A null array is accepted for an empty list; with any other size it goes on to AsArray.
  if (items.IsNull() && size == 0) return {};
  const ArrayObject& arr = items.AsArray();
  if (arr.lengths.size() != 1) throw FormatError("list items are not a one-dimensional array");
  // More slots than items is normal, since a list keeps spare capacity. Fewer would make the copy
  // below run past the end of the elements.
  if (size < 0 || static_cast<std::size_t>(size) > arr.elements.size()) {
    throw FormatError("list of " + std::to_string(size) + " items holds only " +
                      std::to_string(arr.elements.size()) + " slots");
  }
  return std::vector<Value>(arr.elements.begin(), arr.elements.begin() + size);
}

std::vector<std::pair<Value, Value>> ReadDictionary(const Value& dictionary) {
  const ClassObject& obj = dictionary.AsObject();
  const Value* pairs = obj.Find("KeyValuePairs");
  // Either member is enough to pass as a dictionary: an empty one may have HashSize and no
  // KeyValuePairs.
  if (!obj.Find("HashSize") && !pairs) {
    throw FormatError("'" + obj.className() + "' is not a dictionary");
  }
  std::vector<std::pair<Value, Value>> out;
  if (!pairs || pairs->IsNull()) return out;
  const ArrayObject& arr = pairs->AsArray();
  if (arr.lengths.size() != 1) throw FormatError("dictionary pairs are not a one-dimensional array");
  out.reserve(arr.elements.size());
  for (const Value& e : arr.elements) {
    const ClassObject& pair = e.AsObject();
    out.emplace_back(pair.Get("key"), pair.Get("value"));
  }
  return out;
}

Value MakeList(const TypeName& element, std::vector<Value> items) {
  // Taken before the resize below, which would otherwise count the spare slots as items.
  auto size = static_cast<std::int32_t>(items.size());
  bool structs = false;
  for (const Value& v : items) structs = structs || (v.IsObject() && v.AsObject().valueType);
  // Five reference items go 4, 8 and leave three spare slots; five value-type items end with
  // exactly five slots.
  std::size_t capacity = items.empty() ? 0 : 4;
  while (capacity < items.size()) capacity *= 2;
  // A value type has no null: then the list is written with no spare slots.
  if (structs) capacity = items.size();
  TypeInfo elementType = element.MemberType();
  Value spare = elementType.binaryType == BinaryType::Primitive ? Zero(elementType.primitiveType) : Value();
  items.resize(capacity, spare);
  return MakeObject(TypeName::ListOf(element).fullName, "",
                    {{"_items", TypeName::ArrayOf(element).MemberType()},
                     {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                     {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}},
                    {MakeArray(elementType, std::move(items)), Value::Int32(size), Value::Int32(size)});
}

Value MakeEqualityComparer(const TypeName& key) {
  return MakeObject(TypeName::EqualityComparerOf(key).fullName, "", {}, {});
}

// Grows from 3 to the first prime at least twice the current size until the count fits. Three keys
// stay at 3, four give GetPrime(6) = 7, and eight go 3, 7, 17.
std::int32_t DictionaryHashSize(std::int32_t count) {
  if (count <= 0) return 0;
  std::int64_t size = 3;
  while (size < count) size = GetPrime(2 * size);
  return static_cast<std::int32_t>(size);
}

Value MakeDictionary(const TypeName& key, const TypeName& value,
                     std::vector<std::pair<Value, Value>> pairs, Value comparer) {
  auto count = static_cast<std::int32_t>(pairs.size());
  // The class name has to be read here, before `comparer` is moved into the values below. A
  // comparer that is not an object gets the default comparer type for the key.
  TypeInfo comparerType = comparer.IsObject() ? TypeName::System(comparer.AsObject().className()).MemberType()
                                              : TypeName::EqualityComparerOf(key).MemberType();
  // Members and values are parallel lists: an entry added to one needs its partner at the same
  // position in the other.
  std::vector<MemberInfo> members = {{"Version", TypeInfo::Primitive(PrimitiveType::Int32)},
                                     {"Comparer", comparerType},
                                     {"HashSize", TypeInfo::Primitive(PrimitiveType::Int32)}};
  std::vector<Value> values = {Value::Int32(count), std::move(comparer),
                               Value::Int32(DictionaryHashSize(count))};
  // An empty dictionary gets no KeyValuePairs member at all, which ReadDictionary reads back as no
  // pairs.
  if (!pairs.empty()) {
    TypeName pairType = TypeName::KeyValuePairOf(key, value);
    // One class description is shared by all the pairs, so it must not be changed for a single
    // pair.
    auto pairInfo = std::make_shared<ClassInfo>();
    pairInfo->name = pairType.fullName;
    pairInfo->members = {{"key", key.MemberType()}, {"value", value.MemberType()}};
    std::vector<Value> elements;
    elements.reserve(pairs.size());
    for (auto& [k, v] : pairs) {
      auto pair = std::make_shared<ClassObject>();
      pair->info = pairInfo;
      pair->values = {std::move(k), std::move(v)};
      // Marks the pair as a value type, the same flag MakeList looks at when it decides against
      // spare slots.
      pair->valueType = true;
      elements.push_back(Value::Object(std::move(pair)));
    }
    members.push_back({"KeyValuePairs", TypeName::ArrayOf(pairType).MemberType()});
    values.push_back(MakeArray(pairType.MemberType(), std::move(elements)));
  }
  return MakeObject(TypeName::DictionaryOf(key, value).fullName, "", std::move(members), std::move(values));
}

}  // namespace engine::nrbf
