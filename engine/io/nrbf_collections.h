#pragma once
// .NET's generic collections as its binary formatter stores them, and .NET type names.
//
// List<T> is a system class with the members _items (a T[] of the list's capacity), _size and
// _version. Dictionary<K,V> is a system class with Version, Comparer, HashSize and, once anything
// was ever added, KeyValuePairs: an array of KeyValuePair<K,V> value types with members key and
// value. The builders fill the bookkeeping members the way .NET does for a collection built by
// adding items one at a time, so .NET reads the result as it reads its own.
#include <string>
#include <utility>
#include <vector>

#include "engine/io/nrbf_value.h"

namespace engine::nrbf {

// The core library that system classes come from.
inline constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A .NET type: full name and the library that holds it.
struct TypeName {
  std::string fullName;  // "System.String", "SerializableVector2", "System.Int32[]", ...
  std::string library;   // kCoreLibrary for system types

  static TypeName System(std::string fullName);  // a type of the core library
  static TypeName User(std::string fullName, std::string library);
  static TypeName String();
  static TypeName Object();
  static TypeName Of(PrimitiveType type);  // System.Int32 and so on
  static TypeName ArrayOf(const TypeName& element);
  static TypeName ListOf(const TypeName& element);
  static TypeName DictionaryOf(const TypeName& key, const TypeName& value);
  static TypeName KeyValuePairOf(const TypeName& key, const TypeName& value);
  static TypeName EqualityComparerOf(const TypeName& key);

  // "System.String, mscorlib, Version=..." as used inside generic type names.
  std::string Qualified() const;
  // How a member of this type is described in a class record.
  TypeInfo MemberType() const;
};

// The live items of a List<T>: the first _size elements of _items. Throws FormatError when the
// value is not shaped like a list.
std::vector<Value> ReadList(const Value& list);
// The pairs of a Dictionary<K,V>, in stored order; empty when it has no KeyValuePairs member.
// Throws FormatError when the value is not shaped like a dictionary.
std::vector<std::pair<Value, Value>> ReadDictionary(const Value& dictionary);

// A List<T> holding `items`, with .NET's capacity (4, then doubling; 0 when empty). Unused slots
// hold zero for primitive element types and null otherwise.
Value MakeList(const TypeName& element, std::vector<Value> items);
// The default equality comparer .NET stores with a Dictionary<K,V> of key type `key`. One
// instance may be shared by several dictionaries, as in .NET.
Value MakeEqualityComparer(const TypeName& key);
// A Dictionary<K,V> holding `pairs` in that order; `comparer` from MakeEqualityComparer.
Value MakeDictionary(const TypeName& key, const TypeName& value,
                     std::vector<std::pair<Value, Value>> pairs, Value comparer);
// The hash-table size .NET reaches after adding `count` keys one at a time (0 for none).
std::int32_t DictionaryHashSize(std::int32_t count);

}  // namespace engine::nrbf
