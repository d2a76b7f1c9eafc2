#pragma once
// The object tree of a .NET binary-formatter stream (MS-NRBF): classes with named members,
// strings, primitives and arrays. The reader builds it, the writer serialises it, and game code
// maps it onto its own records by member name.
//
// Ownership: values hold shared pointers to the objects they refer to. A tree read from a stream
// is acyclic (the reader rejects streams whose objects refer back to themselves), so sharing
// never leaks. An object referenced twice in the stream is one shared node in the tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// Thrown for every malformed stream and for a tree that does not have the shape asked for.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Nested records and object graphs deeper than this are rejected by the reader and the writer.
inline constexpr int kMaxDepth = 128;

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member or an array element is typed in a record's type information.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

const char* RecordTypeName(RecordType type);
const char* PrimitiveTypeName(PrimitiveType type);
// True for the primitive types a value can have (Boolean to UInt64); false for None, Null, String.
bool IsValuePrimitive(PrimitiveType type);
// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose length varies.
int FixedSize(PrimitiveType type);

// One entry of a record's member type information.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                              // SystemClass and Class
  std::string libraryName;                            // Class: the library that holds it

  static TypeInfo Primitive(PrimitiveType type);
  static TypeInfo String();
  static TypeInfo Object();
  static TypeInfo SystemClass(std::string name);
  static TypeInfo Class(std::string name, std::string library);
  static TypeInfo ObjectArray();
  static TypeInfo StringArray();
  static TypeInfo PrimitiveArray(PrimitiveType type);
  bool operator==(const TypeInfo&) const = default;
};

struct MemberInfo {
  std::string name;
  TypeInfo type;
  bool operator==(const MemberInfo&) const = default;
};

// A class's name, library and members. Objects of one class share one ClassInfo.
struct ClassInfo {
  std::string name;
  std::string libraryName;  // empty for a system class (one of the core library's)
  std::vector<MemberInfo> members;

  bool IsSystemClass() const { return libraryName.empty(); }
  int IndexOf(std::string_view member) const;  // -1 when absent
  bool operator==(const ClassInfo&) const = default;
};

struct StringObject;
struct ClassObject;
struct ArrayObject;

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, String, Object, Array };

  Value() = default;  // null

  static Value Boolean(bool v);
  static Value Byte(std::uint8_t v);
  static Value SByte(std::int8_t v);
  static Value Int16(std::int16_t v);
  static Value UInt16(std::uint16_t v);
  static Value Int32(std::int32_t v);
  static Value UInt32(std::uint32_t v);
  static Value Int64(std::int64_t v);
  static Value UInt64(std::uint64_t v);
  static Value Single(float v);
  static Value Double(double v);
  static Value TimeSpan(std::int64_t ticks);
  static Value DateTime(std::uint64_t raw);  // ticks in the low 62 bits, the kind in the top 2
  static Value Char(std::string utf8);       // one character, UTF-8 encoded
  static Value Decimal(std::string text);    // invariant-culture text, e.g. "-12.50"
  // A fixed-size primitive from its little-endian bits (not Char or Decimal).
  static Value FromBits(PrimitiveType type, std::uint64_t bits);
  static Value String(std::string text);
  static Value String(std::shared_ptr<StringObject> s);
  static Value Object(std::shared_ptr<ClassObject> o);
  static Value Array(std::shared_ptr<ArrayObject> a);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsPrimitive() const { return kind_ == Kind::Primitive; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }

  PrimitiveType primitiveType() const { return kind_ == Kind::Primitive ? ptype_ : PrimitiveType::None; }
  std::uint64_t bits() const { return bits_; }

  // Typed reads; each throws FormatError naming what was found instead.
  bool AsBool() const;
  std::int32_t AsInt32() const;    // any integer primitive whose value fits
  std::int64_t AsInt64() const;    // any integer primitive whose value fits
  std::uint64_t AsUInt64() const;  // any integer primitive whose value fits
  float AsSingle() const;
  double AsDouble() const;  // Single or Double
  const std::string& AsText() const;  // the text of a Char or Decimal
  const std::string& AsString() const;
  const ClassObject& AsObject() const;
  const ArrayObject& AsArray() const;

  // The shared node behind a string, object or array (null otherwise); equal for the same node.
  const void* node() const { return node_.get(); }
  std::shared_ptr<ClassObject> objectPtr() const;
  std::shared_ptr<ArrayObject> arrayPtr() const;
  std::shared_ptr<StringObject> stringPtr() const;

  // "Int32", "String", "null", "object 'PlayerStat'", "array": for error messages.
  std::string Describe() const;

 private:
  Kind kind_ = Kind::Null;
  PrimitiveType ptype_ = PrimitiveType::None;
  std::uint64_t bits_ = 0;
  std::shared_ptr<void> node_;  // StringObject (also Char/Decimal text), ClassObject or ArrayObject
};

struct StringObject {
  std::string text;
  std::int32_t id = 0;  // id in the stream it was read from
};

struct ClassObject {
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> values;  // one per member of info, in that order
  // Written inline inside its holder (a .NET struct) rather than as an object of its own.
  // Never set on the root of a document.
  bool valueType = false;
  std::int32_t id = 0;

  const std::string& className() const { return info->name; }
  const std::string& libraryName() const { return info->libraryName; }
  const Value* Find(std::string_view member) const;
  // Throws FormatError "'PlayerStat' has no member 'hitNotes'".
  const Value& Get(std::string_view member) const;
};

struct ArrayObject {
  ArrayShape shape = ArrayShape::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // one per dimension for the offset shapes, else empty
  TypeInfo elementType;
  std::vector<Value> elements;  // all elements, last dimension fastest
  std::int32_t id = 0;
};

// Builds a class object (not a value type) with its own ClassInfo.
Value MakeObject(std::string className, std::string libraryName, std::vector<MemberInfo> members,
                 std::vector<Value> values, bool valueType = false);
// A one-dimensional array.
Value MakeArray(TypeInfo elementType, std::vector<Value> elements);

// Deep comparison of two trees: kinds, primitive bits, texts, class information, value-type flags,
// array shapes and elements. Stream ids and node identity are ignored. Linear in the size of the
// graphs, also when they share nodes.
bool SameContent(const Value& a, const Value& b);

}  // namespace engine::nrbf
