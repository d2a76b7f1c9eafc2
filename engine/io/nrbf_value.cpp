/*
 * Implements the value tree that holds binary-formatter data: building values, reading them back
 * with a type check, and comparing two trees. A Value is a small tagged handle. Fixed-size
 * primitives sit in its 64 raw bits, while strings, objects, arrays and the text of Char and
 * Decimal sit behind a type-erased shared pointer whose real type the tag tells. The factories
 * establish the match between tag and payload, and the typed reads check the tag before they cast.
 * Failed reads throw FormatError with a description of the value found, whereas wrong arguments to
 * the builders throw std::invalid_argument.
 */
#include "engine/io/nrbf_value.h"

#include <cstring>
#include <limits>
#include <set>
#include <utility>

namespace engine::nrbf {

// A number cast to the enum without a matching enumerator, such as 18, leaves the switch and
// yields "unknown". The result is a string literal, so callers never free it.
const char* RecordTypeName(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return "unknown";
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::None: return "None";
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown";
}

// Works on the number, so a raw byte cast to the enum can be tested before use. The enum has no
// enumerator for 4, which is why that gap inside 1 to 16 is excluded.
bool IsValuePrimitive(PrimitiveType type) {
  auto n = static_cast<int>(type);
  return n >= 1 && n <= 16 && n != 4;
}

int FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // None, Null, String and numbers without an enumerator land here along with Char and Decimal,
    // so 0 alone does not prove that a type has a variable length.
    default: return 0;
  }
}

// These factories fill the struct by position (binary type, primitive type, class name, library
// name), so reordering the fields of TypeInfo would break them. Fields that a kind does not use
// stay None or empty, because the defaulted equality compares them too.
TypeInfo TypeInfo::Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
TypeInfo TypeInfo::String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
TypeInfo TypeInfo::Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
TypeInfo TypeInfo::SystemClass(std::string name) {
  return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
}
TypeInfo TypeInfo::Class(std::string name, std::string library) {
  return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
}
TypeInfo TypeInfo::ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
TypeInfo TypeInfo::StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
TypeInfo TypeInfo::PrimitiveArray(PrimitiveType type) {
  return {BinaryType::PrimitiveArray, type, {}, {}};
}

// Linear, case-sensitive search; if a name occurs twice, the first index wins.
int ClassInfo::IndexOf(std::string_view member) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == member) return static_cast<int>(i);
  }
  return -1;
}

namespace {

Value Scalar(PrimitiveType type, std::uint64_t bits) { return Value::FromBits(type, bits); }

// TimeSpan, DateTime, Boolean and Char belong to neither this group nor the unsigned one, so the
// integer reads reject them.
bool IsSigned(PrimitiveType t) {
  return t == PrimitiveType::SByte || t == PrimitiveType::Int16 || t == PrimitiveType::Int32 ||
         t == PrimitiveType::Int64;
}
bool IsUnsigned(PrimitiveType t) {
  return t == PrimitiveType::Byte || t == PrimitiveType::UInt16 || t == PrimitiveType::UInt32 ||
         t == PrimitiveType::UInt64;
}

// Sign-extends the stored bits of a signed type.
std::int64_t SignedValue(PrimitiveType t, std::uint64_t bits) {
  switch (t) {
    // The narrowing cast makes the top stored bit the sign, and the return widens it. An SByte
    // stored as 0xFE becomes -2 here, where the plain bits would read as 254.
    case PrimitiveType::SByte: return static_cast<std::int8_t>(bits & 0xFF);
    case PrimitiveType::Int16: return static_cast<std::int16_t>(bits & 0xFFFF);
    case PrimitiveType::Int32: return static_cast<std::int32_t>(bits & 0xFFFFFFFFu);
    default: return static_cast<std::int64_t>(bits);
  }
}

// Being noreturn lets AsInt64 and AsUInt64 end in this call without a return statement.
[[noreturn]] void Mismatch(const char* wanted, const Value& v) {
  throw FormatError(std::string("expected ") + wanted + ", found " + v.Describe());
}

}  // namespace

Value Value::FromBits(PrimitiveType type, std::uint64_t bits) {
  // IsValuePrimitive accepts Char and Decimal, so the size test is what turns them away: their
  // content is text and cannot come from bits.
  if (!IsValuePrimitive(type) || FixedSize(type) == 0) {
    throw std::invalid_argument(std::string("no fixed-size primitive of type ") +
                                PrimitiveTypeName(type));
  }
  Value v;
  v.kind_ = Kind::Primitive;
  v.ptype_ = type;
  int size = FixedSize(type);
  // Clears the bits above the type's width, so equal values have equal bits_. For an Int16 the
  // mask is (1 << 16) - 1 = 0xFFFF. Size 8 takes the other branch because shifting a 64-bit number
  // by 64 is undefined.
  v.bits_ = size == 8 ? bits : bits & ((std::uint64_t{1} << (size * 8)) - 1);
  // Any nonzero byte becomes 1, so a Boolean given as 2 equals one given as 1 when SameContent
  // compares bits.
  if (type == PrimitiveType::Boolean) v.bits_ = v.bits_ != 0 ? 1 : 0;
  return v;
}

Value Value::Boolean(bool b) { return Scalar(PrimitiveType::Boolean, b ? 1 : 0); }
Value Value::Byte(std::uint8_t n) { return Scalar(PrimitiveType::Byte, n); }
// Signed factories cast to the unsigned type of the same width first, which keeps the two's
// complement pattern without extending the sign: -2 is stored as 0xFE. SignedValue reverses this.
Value Value::SByte(std::int8_t n) { return Scalar(PrimitiveType::SByte, static_cast<std::uint8_t>(n)); }
Value Value::Int16(std::int16_t n) { return Scalar(PrimitiveType::Int16, static_cast<std::uint16_t>(n)); }
Value Value::UInt16(std::uint16_t n) { return Scalar(PrimitiveType::UInt16, n); }
Value Value::Int32(std::int32_t n) { return Scalar(PrimitiveType::Int32, static_cast<std::uint32_t>(n)); }
Value Value::UInt32(std::uint32_t n) { return Scalar(PrimitiveType::UInt32, n); }
Value Value::Int64(std::int64_t n) { return Scalar(PrimitiveType::Int64, static_cast<std::uint64_t>(n)); }
Value Value::UInt64(std::uint64_t n) { return Scalar(PrimitiveType::UInt64, n); }
// Copies the representation rather than converting the number, so negative zero and NaN payloads
// are kept.
Value Value::Single(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return Scalar(PrimitiveType::Single, b);
}
Value Value::Double(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, 8);
  return Scalar(PrimitiveType::Double, b);
}
Value Value::TimeSpan(std::int64_t ticks) {
  return Scalar(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
Value Value::DateTime(std::uint64_t raw) { return Scalar(PrimitiveType::DateTime, raw); }

// The text lives in a StringObject while the kind stays Primitive, so bits_ remains 0 and node()
// is not null. Comparisons must therefore use AsText. The length of the text is not checked.
Value Value::Char(std::string utf8) {
  Value v;
  v.kind_ = Kind::Primitive;
  v.ptype_ = PrimitiveType::Char;
  v.node_ = std::make_shared<StringObject>(StringObject{std::move(utf8), 0});
  return v;
}

// Stored like a Char. The text is neither parsed nor normalised, so "1.0" and "1.00" are different
// values to SameContent.
Value Value::Decimal(std::string text) {
  Value v;
  v.kind_ = Kind::Primitive;
  v.ptype_ = PrimitiveType::Decimal;
  v.node_ = std::make_shared<StringObject>(StringObject{std::move(text), 0});
  return v;
}

Value Value::String(std::string text) {
  return String(std::make_shared<StringObject>(StringObject{std::move(text), 0}));
}

// A null pointer gives a null Value, as in the Object and Array factories below. This keeps the
// rule that these three kinds have a node, which the typed reads rely on when they dereference
// without a check.
Value Value::String(std::shared_ptr<StringObject> s) {
  Value v;
  if (!s) return v;
  v.kind_ = Kind::String;
  v.node_ = std::move(s);
  return v;
}

Value Value::Object(std::shared_ptr<ClassObject> o) {
  Value v;
  if (!o) return v;
  v.kind_ = Kind::Object;
  v.node_ = std::move(o);
  return v;
}

Value Value::Array(std::shared_ptr<ArrayObject> a) {
  Value v;
  if (!a) return v;
  v.kind_ = Kind::Array;
  v.node_ = std::move(a);
  return v;
}

bool Value::AsBool() const {
  // primitiveType() is None for anything that is not a primitive, so this one test covers both the
  // kind and the type.
  if (primitiveType() != PrimitiveType::Boolean) Mismatch("Boolean", *this);
  return bits_ != 0;
}

std::int64_t Value::AsInt64() const {
  PrimitiveType t = primitiveType();
  if (IsSigned(t)) return SignedValue(t, bits_);
  if (IsUnsigned(t)) {
    // Only a UInt64 can exceed this limit: 9223372036854775808 (2^63) is refused, since the cast
    // below would make it negative.
    if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw FormatError("the value " + std::to_string(bits_) + " does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(bits_);
  }
  Mismatch("an integer", *this);
}

std::int32_t Value::AsInt32() const {
  PrimitiveType t = primitiveType();
  if (!IsSigned(t) && !IsUnsigned(t)) Mismatch("a 32-bit integer", *this);
  // Must come before the conversion to int64. A UInt64 of 2^64 - 1 would turn into -1 there and
  // then pass the range check below.
  if (IsUnsigned(t) && bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    throw FormatError("the value " + std::to_string(bits_) + " does not fit a 32-bit integer");
  }
  std::int64_t n = IsSigned(t) ? SignedValue(t, bits_) : static_cast<std::int64_t>(bits_);
  // In practice this catches Int64 values such as 3000000000, because the narrower signed types
  // fit and unsigned ones were checked above.
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
    throw FormatError("the value " + std::to_string(n) + " does not fit a 32-bit integer");
  }
  return static_cast<std::int32_t>(n);
}

std::uint64_t Value::AsUInt64() const {
  PrimitiveType t = primitiveType();
  if (IsUnsigned(t)) return bits_;
  if (IsSigned(t)) {
    std::int64_t n = SignedValue(t, bits_);
    if (n < 0) throw FormatError("the value " + std::to_string(n) + " is negative");
    return static_cast<std::uint64_t>(n);
  }
  Mismatch("an integer", *this);
}

float Value::AsSingle() const {
  if (primitiveType() != PrimitiveType::Single) Mismatch("Single", *this);
  auto b = static_cast<std::uint32_t>(bits_);
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

double Value::AsDouble() const {
  // Widening a Single is exact. AsSingle offers no opposite path, since narrowing a Double could
  // lose precision.
  if (primitiveType() == PrimitiveType::Single) return AsSingle();
  if (primitiveType() != PrimitiveType::Double) Mismatch("Double", *this);
  double d;
  std::memcpy(&d, &bits_, 8);
  return d;
}

const std::string& Value::AsText() const {
  if (primitiveType() != PrimitiveType::Char && primitiveType() != PrimitiveType::Decimal) {
    Mismatch("Char or Decimal", *this);
  }
  return static_cast<const StringObject*>(node_.get())->text;
}

const std::string& Value::AsString() const {
  if (kind_ != Kind::String) Mismatch("String", *this);
  // The cast from the untyped pointer is valid only because the kind was checked first. The
  // reference lives as long as something still holds the node, so don't keep one taken from a
  // temporary Value that is its sole owner.
  return static_cast<const StringObject*>(node_.get())->text;
}

const ClassObject& Value::AsObject() const {
  if (kind_ != Kind::Object) Mismatch("an object", *this);
  return *static_cast<const ClassObject*>(node_.get());
}

const ArrayObject& Value::AsArray() const {
  if (kind_ != Kind::Array) Mismatch("an array", *this);
  return *static_cast<const ArrayObject*>(node_.get());
}

// Returns null on another kind instead of throwing. The pointer shares ownership and is not const,
// so changes made through it show in every Value that refers to the same node.
std::shared_ptr<ClassObject> Value::objectPtr() const {
  return kind_ == Kind::Object ? std::static_pointer_cast<ClassObject>(node_) : nullptr;
}
std::shared_ptr<ArrayObject> Value::arrayPtr() const {
  return kind_ == Kind::Array ? std::static_pointer_cast<ArrayObject>(node_) : nullptr;
}
std::shared_ptr<StringObject> Value::stringPtr() const {
  return kind_ == Kind::String ? std::static_pointer_cast<StringObject>(node_) : nullptr;
}

std::string Value::Describe() const {
  switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Primitive: return PrimitiveTypeName(ptype_);
    case Kind::String: return "String";
    // AsObject cannot fail here because the kind is already known, so Mismatch and Describe do not
    // call each other endlessly.
    case Kind::Object: return "object '" + AsObject().className() + "'";
    case Kind::Array: return "array";
  }
  return "?";
}

const Value* ClassObject::Find(std::string_view member) const {
  int i = info ? info->IndexOf(member) : -1;
  // Also covers an object whose values are fewer than its members. A member that holds null still
  // gives a valid pointer, so nullptr means absent, not null.
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

const Value& ClassObject::Get(std::string_view member) const {
  const Value* v = Find(member);
  if (!v) {
    throw FormatError("'" + (info ? info->name : std::string("?")) + "' has no member '" +
                      std::string(member) + "'");
  }
  return *v;
}

Value MakeObject(std::string className, std::string libraryName, std::vector<MemberInfo> members,
                 std::vector<Value> values, bool valueType) {
  // Checked before the moves below, while className is still intact for the message. Find pairs
  // members and values by index, so the counts have to agree.
  if (members.size() != values.size()) {
    throw std::invalid_argument("class '" + className + "' has " + std::to_string(members.size()) +
                                " members but " + std::to_string(values.size()) + " values");
  }
  auto info = std::make_shared<ClassInfo>();
  info->name = std::move(className);
  info->libraryName = std::move(libraryName);
  info->members = std::move(members);
  auto obj = std::make_shared<ClassObject>();
  obj->info = std::move(info);
  obj->values = std::move(values);
  obj->valueType = valueType;
  return Value::Object(std::move(obj));
}

Value MakeArray(TypeInfo elementType, std::vector<Value> elements) {
  auto arr = std::make_shared<ArrayObject>();
  arr->shape = ArrayShape::Single;
  // The length must be read before elements is moved from two lines down. The elements are not
  // compared with elementType.
  arr->lengths = {static_cast<std::int32_t>(elements.size())};
  arr->elementType = std::move(elementType);
  arr->elements = std::move(elements);
  return Value::Array(std::move(arr));
}

bool SameContent(const Value& a, const Value& b) {
  // Iterative, with the pairs of nodes already compared remembered, so shared nodes are
  // compared once and deep graphs do not use the call stack.
  std::set<std::pair<const void*, const void*>> done;
  // The pointers refer into the vectors owned by the two trees, so neither tree may change during
  // the comparison.
  std::vector<std::pair<const Value*, const Value*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    // Once the kinds match, reading y with the accessor chosen by x's kind cannot throw.
    if (x->kind() != y->kind()) return false;
    switch (x->kind()) {
      case Value::Kind::Null: break;
      case Value::Kind::Primitive:
        // The types must match first, because a Byte 5 and an Int32 5 have the same bits.
        if (x->primitiveType() != y->primitiveType()) return false;
        // Floating-point values compare by bits: identical NaNs are equal, while 0.0 and -0.0
        // differ.
        if (FixedSize(x->primitiveType()) > 0 ? x->bits() != y->bits() : x->AsText() != y->AsText()) {
          return false;
        }
        break;
      case Value::Kind::String:
        if (x->AsString() != y->AsString()) return false;
        break;
      case Value::Kind::Object:
      case Value::Kind::Array: {
        // A pair is recorded before its children are compared. Skipping it later is sound because
        // any difference ends the whole comparison with false, and it also stops the loop on
        // cyclic graphs.
        if (!done.insert({x->node(), y->node()}).second) break;
        const std::vector<Value>* xs;
        const std::vector<Value>* ys;
        if (x->IsObject()) {
          const ClassObject& p = x->AsObject();
          const ClassObject& q = y->AsObject();
          // Compares the class information by content, since equal objects from separate
          // MakeObject calls each have their own ClassInfo.
          if (p.valueType != q.valueType || !(*p.info == *q.info)) return false;
          xs = &p.values;
          ys = &q.values;
        } else {
          const ArrayObject& p = x->AsArray();
          const ArrayObject& q = y->AsArray();
          if (p.shape != q.shape || p.lengths != q.lengths || p.lowerBounds != q.lowerBounds ||
              !(p.elementType == q.elementType)) {
            return false;
          }
          xs = &p.elements;
          ys = &q.elements;
        }
        // Needed before the loop, which indexes both vectors with the size of the first.
        if (xs->size() != ys->size()) return false;
        for (std::size_t i = 0; i < xs->size(); ++i) todo.push_back({&(*xs)[i], &(*ys)[i]});
        break;
      }
    }
  }
  return true;
}

}  // namespace engine::nrbf
