#pragma once
// Writer of .NET binary-formatter streams (MS-NRBF).
//
// Serialize() writes a whole tree in the layout .NET's formatter produces: the header, the root
// object first, objects and arrays it refers to as references written later in the order they were
// first met, strings inline where first met and referenced after, value types (ClassObject with
// valueType set) inline, one library record before the first class that needs it, class
// information written once per class and reused through ClassWithId, runs of nulls in arrays
// collapsed, and the end record.
//
// RecordWriter emits single records; Serialize is built on it, and tests use it to craft streams.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/nrbf_value.h"

namespace engine::nrbf {

// Throws std::invalid_argument for a tree it cannot write: a member value that does not match
// its declared primitive type, array lengths that do not match the elements, value types nested
// deeper than kMaxDepth, a root that is neither an object, an array nor a string.
std::vector<std::uint8_t> Serialize(const Value& root);

class RecordWriter {
 public:
  void Header(std::int32_t rootId, std::int32_t headerId = -1, std::int32_t major = 1,
              std::int32_t minor = 0);
  void Library(std::int32_t id, std::string_view name);
  // Member types of kind Class name their library, which must have been written already.
  void ClassWithMembersAndTypes(std::int32_t id, const ClassInfo& info);
  void SystemClassWithMembersAndTypes(std::int32_t id, const ClassInfo& info);
  void ClassWithMembers(std::int32_t id, const ClassInfo& info);
  void SystemClassWithMembers(std::int32_t id, const ClassInfo& info);
  void ClassWithId(std::int32_t id, std::int32_t metadataId);
  void ObjectString(std::int32_t id, std::string_view text);
  void PrimitiveTyped(const Value& v);  // MemberPrimitiveTyped record
  void Primitive(const Value& v);       // the bare value, for a member typed Primitive
  void Reference(std::int32_t id);
  void Null();
  // One null as ObjectNull, up to 255 as ObjectNullMultiple256, more as ObjectNullMultiple.
  void Nulls(std::int32_t count);
  void ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type);
  void ArraySingleObject(std::int32_t id, std::int32_t length);
  void ArraySingleString(std::int32_t id, std::int32_t length);
  void BinaryArray(std::int32_t id, ArrayShape shape, const std::vector<std::int32_t>& lengths,
                   const std::vector<std::int32_t>& lowerBounds, const TypeInfo& elementType);
  void MessageEnd();

  // Raw pieces, for streams that no formatter would write.
  void Byte(std::uint8_t b);
  void Int32(std::int32_t n);
  void LengthPrefixedString(std::string_view s);
  void TypeInfos(const std::vector<MemberInfo>& members);

  // -1 when no library of that name has been written.
  std::int32_t LibraryId(std::string_view name) const;
  const std::vector<std::uint8_t>& bytes() const { return out_; }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  void LE(std::uint64_t v, int n);
  void ClassInfoPart(std::int32_t id, const ClassInfo& info);
  void AdditionalInfo(const TypeInfo& type);

  std::vector<std::uint8_t> out_;
  std::unordered_map<std::string, std::int32_t> libraries_;
};

}  // namespace engine::nrbf
