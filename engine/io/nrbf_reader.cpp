/*
 * Decodes a .NET binary-formatter stream into a graph of values, refusing malformed input with a
 * FormatError that gives a byte offset. ParseAll reads the header, then top-level records until
 * the end marker; ValueRecord dispatches each one and recurses through ClassRecord and ArrayRecord
 * for nested values. Objects are registered by id as they are met, while references wait in a
 * pending list. Once the bytes are used up the references are filled in, and then the finished
 * graph is checked for loops and depth, in that order. Budgets derived from the input size limit
 * what a short stream can make the parser allocate.
 */
#include "engine/io/nrbf_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/utf8.h"

namespace engine::nrbf {
namespace {

// A member or element slot whose value is a reference, filled in once the whole stream is read
// (references may point forward).
struct PendingReference {
  // Plain pointers are enough here: the owner is registered in objects_ before its slots are read,
  // and that entry keeps it alive until the references are resolved.
  ClassObject* object = nullptr;  // one of object/array is set
  ArrayObject* array = nullptr;
  // A position rather than a pointer to the slot, because the owner's vector may still grow and
  // move its contents.
  std::size_t index = 0;
  std::int32_t id = 0;
  std::size_t offset = 0;  // of the reference record, for the message
};

// What one value record stood for: a value, or a run of nulls inside an array.
struct Item {
  // Unused when `nulls` is above zero; otherwise this is the one value read, which may itself be
  // null.
  Value value;
  std::int64_t nulls = 0;
};

// Where a record stands decides what it may be. TopLevel takes objects, strings and arrays; Member
// also takes typed primitives, references and a single null; Element takes all of these and runs
// of nulls.
enum class Place { TopLevel, Member, Element };

// More elements than any array can have (.NET's own limit is 2^31 - 1 per dimension); an array
// of more is refused before its size is checked against the stream.
constexpr std::int64_t kMaxArrayElements = std::int64_t{1} << 40;

// Holds the state of one pass over one stream: a read position that moves forward, the tables of
// libraries, classes and objects seen so far, and what remains of the budgets. An instance is good
// for a single Parse, since the tables and budgets are not reset.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> in)
      : data_(in.data()), size_(in.size()),
        // Null runs can stand for many elements in a few bytes; all arrays of one stream together
        // may hold this many elements, which keeps memory proportional to the input.
        elementBudget_(static_cast<std::int64_t>(in.size()) * 4 + 4096) {}

  Document Parse() {
    try {
      Document doc = ParseAll();
      return doc;
    } catch (...) {
      // References may have tied objects into loops: cut every link so nothing leaks.
      for (auto& [id, v] : objects_) {
        // The objects_ table still holds each of these objects, so emptying one cannot destroy
        // another while the loop runs.
        if (auto o = v.objectPtr()) o->values.clear();
        if (auto a = v.arrayPtr()) a->elements.clear();
      }
      throw;
    }
  }

 private:
  // ---- bytes ----
  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    throw FormatError("binary stream: " + what + " (at byte " + std::to_string(at) + ")");
  }
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }

  std::size_t Left() const { return size_ - pos_; }

  void Need(std::size_t n, const char* what) {
    // Compares with what is left instead of adding n to pos_, so a huge n cannot wrap round and
    // pass.
    if (n > Left()) {
      Fail(std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
           std::to_string(Left()) + " left");
    }
  }

  // Assembles the value byte by byte, low byte first, so the result does not depend on the
  // machine's byte order. The bytes 2C 01 00 00 give 44 + 256 = 300.
  std::uint64_t ReadLE(int n, const char* what) {
    Need(static_cast<std::size_t>(n), what);
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(ReadLE(1, what)); }
  std::int32_t I32(const char* what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLE(4, what)));
  }

  // Counts and lengths are signed in the stream; refusing negative ones here lets callers cast the
  // result to an unsigned size.
  std::int32_t Count(const char* what) {
    std::size_t at = pos_;
    std::int32_t n = I32(what);
    if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
    return n;
  }

  // Length-prefixed UTF-8 string: the length in 7-bit groups, low group first, at most 5 bytes.
  std::string LengthPrefixedString(const char* what) {
    // Remembered so that errors point at the start of the string rather than the middle of its
    // length.
    std::size_t at = pos_;
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail(std::string("length of ") + what + " takes more than 5 bytes", at);
      std::uint8_t b = U8(what);
      // The low seven bits carry data and the top bit says that another byte follows: AC 02 gives
      // 44 + (2 << 7) = 300.
      length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Five groups can hold 35 bits, so a length may end in time and still be too large.
    if (length > 0x7FFFFFFF) Fail(std::string("length of ") + what + " exceeds 2^31 - 1", at);
    // Checked before the string is built, so a false length cannot cause a large allocation.
    if (length > Left()) {
      Fail(std::string("truncated ") + what + ": needs " + std::to_string(length) + " bytes, " +
               std::to_string(Left()) + " left",
           at);
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return s;
  }

  // ---- primitives ----
  PrimitiveType ValuePrimitiveType(const char* what) {
    std::size_t at = pos_;
    auto t = static_cast<PrimitiveType>(U8(what));
    // The cast from a raw byte can yield a value outside the enum, so it is tested before anything
    // else uses it.
    if (!IsValuePrimitive(t)) {
      Fail("invalid primitive type " + std::to_string(static_cast<int>(t)) + " for " + what, at);
    }
    return t;
  }

  Value Primitive(PrimitiveType t) {
    // Char and Decimal vary in length and have readers of their own; the other types are a fixed
    // number of bytes kept as raw bits.
    if (t == PrimitiveType::Char) return Value::Char(Utf8Char());
    if (t == PrimitiveType::Decimal) return Value::Decimal(DecimalText());
    return Value::FromBits(t, ReadLE(FixedSize(t), PrimitiveTypeName(t)));
  }

  std::string Utf8Char() {
    std::size_t at = pos_;
    const int length = Utf8::SequenceLength(static_cast<char>(U8("Char")));
    if (length == 0) Fail("invalid UTF-8 in a Char", at);
    // The first byte is already consumed, so only the remaining ones must still be there. The view
    // below starts again at the first byte.
    Need(static_cast<std::size_t>(length - 1), "Char");
    const std::string_view bytes(reinterpret_cast<const char*>(data_ + at), static_cast<std::size_t>(length));
    std::size_t end = 0;
    // The first byte only announces a length; decoding the whole sequence checks the bytes after
    // it, and `end` must land exactly on the announced length.
    if (Utf8::Next(bytes, end) == Utf8::kInvalid || end != bytes.size()) Fail("invalid UTF-8 in a Char", at);
    pos_ = at + bytes.size();
    return std::string(bytes);
  }

  // A Decimal is written as its invariant-culture text: [-]digits[.digits].
  std::string DecimalText() {
    std::size_t at = pos_;
    std::string s = LengthPrefixedString("Decimal");
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    std::size_t digits = 0, points = 0;
    // False for an empty text and for a lone "-", which the loop would otherwise skip.
    bool ok = i < s.size();
    for (; ok && i < s.size(); ++i) {
      if (s[i] >= '0' && s[i] <= '9') {
        // A point needs a digit before it and a character after it, so "-12.5" passes while ".5",
        // "5." and "1.2.3" fail.
        ++digits;
      } else if (s[i] == '.' && points == 0 && digits > 0 && i + 1 < s.size()) {
        ++points;
      } else {
        ok = false;
      }
    }
    // The quoted text is cut to 40 characters, since the string in the stream may be very long.
    if (!ok || digits == 0) Fail("invalid Decimal text \"" + s.substr(0, 40) + "\"", at);
    return s;
  }

  // ---- ids ----
  void Register(std::int32_t id, const Value& v, std::size_t at) {
    // Ids are shared by strings, classes and arrays. A second object with the same id would leave
    // references to it ambiguous, so it is an error and the first entry stays.
    if (!objects_.emplace(id, v).second) Fail("object id " + std::to_string(id) + " defined twice", at);
  }

  const std::string& LibraryName(std::int32_t id, std::size_t at) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) {
      Fail("class refers to library " + std::to_string(id) + ", which has not appeared", at);
    }
    return it->second;
  }

  void ReadLibrary() {
    // Callers have already consumed the record type byte, so the record began one byte back.
    std::size_t at = pos_ - 1;
    std::int32_t id = I32("library id");
    std::string name = LengthPrefixedString("library name");
    if (name.empty()) Fail("library " + std::to_string(id) + " has an empty name", at);
    if (!libraries_.emplace(id, std::move(name)).second) {
      Fail("library id " + std::to_string(id) + " defined twice", at);
    }
  }

  // ---- type information ----
  void AdditionalInfo(TypeInfo& type, std::size_t at) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitiveType = ValuePrimitiveType("a member type");
        break;
      case BinaryType::SystemClass:
        type.className = LengthPrefixedString("class name");
        break;
      case BinaryType::Class: {
        type.className = LengthPrefixedString("class name");
        std::size_t libAt = pos_;
        type.libraryName = LibraryName(I32("library id"), libAt);
        // Each member typed with a class copies its library's name; a long name repeated over
        // many members would cost far more memory than the few bytes of each reference.
        copyBudget_ -= static_cast<std::int64_t>(type.libraryName.size());
        // The budget is sixteen bytes per input byte plus 65,536. A 1,000-byte stream gets 81,536,
        // enough for 407 copies of a 200-byte library name.
        if (copyBudget_ < 0) Fail("the stream names its libraries more often than its size allows", at);
        break;
      }
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        break;
      default:
        Fail("unknown member type " + std::to_string(static_cast<int>(type.binaryType)), at);
    }
  }

  TypeInfo OneTypeInfo() {
    std::size_t at = pos_;
    TypeInfo t;
    t.binaryType = static_cast<BinaryType>(U8("member type"));
    if (static_cast<int>(t.binaryType) > 7) {
      Fail("unknown member type " + std::to_string(static_cast<int>(t.binaryType)), at);
    }
    AdditionalInfo(t, at);
    return t;
  }

  // ---- records ----
  Item ValueRecord(int depth, Place place, ClassObject* ownerObject, ArrayObject* ownerArray,
                   std::size_t index, std::int64_t elementsLeft) {
    // Checked on entry because each nested object or array goes through here again; this limits
    // how deep the call stack can grow.
    if (depth > kMaxDepth) Fail("records nested more than " + std::to_string(kMaxDepth) + " deep");
    // Repeats only for library records, which yield no value; the other records return or fail.
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t code = U8("record type");
      auto type = static_cast<RecordType>(code);
      // Logged before the record is decoded, so outer records come before the ones nested in them.
      records_.push_back(type);
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();  // a library record precedes the record that first uses it
          continue;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          return {ClassRecord(type, depth, place != Place::TopLevel, at), 0};
        case RecordType::BinaryObjectString: {
          std::int32_t id = I32("string id");
          auto s = std::make_shared<StringObject>();
          s->id = id;
          s->text = LengthPrefixedString("string");
          Value v = Value::String(std::move(s));
          // Strings take part in the id table too, so a later reference can point at one.
          Register(id, v, at);
          return {v, 0};
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          return {ArrayRecord(type, depth, at), 0};
        default:
          break;
      }
      // Tested before the range check below, which would otherwise report these known types as
      // unknown.
      if (type == RecordType::MethodCall || type == RecordType::MethodReturn) {
        Fail(std::string("unsupported ") + RecordTypeName(type) + " record", at);
      }
      if (code > static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
        Fail("unknown record type " + std::to_string(code), at);
      }
      // The object, string and array records have returned by now; what remains makes sense only
      // inside another object.
      if (place == Place::TopLevel) {
        Fail(std::string("a ") + RecordTypeName(type) + " record cannot stand on its own", at);
      }
      switch (type) {
        case RecordType::MemberPrimitiveTyped:
          return {Primitive(ValuePrimitiveType("a typed primitive")), 0};
        case RecordType::MemberReference: {
          std::int32_t id = I32("reference id");
          pending_.push_back({ownerObject, ownerArray, index, id, at});
          // The null keeps the slot's place, so that `index` is right when ResolveReferences
          // overwrites it.
          return {Value(), 0};
        }
        case RecordType::ObjectNull:
          return {Value(), 0};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (place != Place::Element) Fail("a run of nulls outside an array", at);
          std::int64_t n = type == RecordType::ObjectNullMultiple256 ? U8("null count")
                                                                     : I32("null count");
          // A run of zero would look like a plain value to ArrayRecord and be stored as one
          // element; a run that is too long would push the array past its declared length.
          if (n <= 0 || n > elementsLeft) {
            Fail("a run of " + std::to_string(n) + " nulls where " + std::to_string(elementsLeft) +
                     " elements are left",
                 at);
          }
          return {Value(), n};
        }
        case RecordType::MessageEnd:
        case RecordType::SerializedStreamHeader:
          Fail(std::string("unexpected ") + RecordTypeName(type) + " record inside an object", at);
        default:
          Fail("unknown record type " + std::to_string(code), at);
      }
    }
  }

  Value ClassRecord(RecordType type, int depth, bool nested, std::size_t at) {
    std::int32_t id = I32("object id");
    std::shared_ptr<const ClassInfo> info;
    if (type == RecordType::ClassWithId) {
      std::size_t metaAt = pos_;
      std::int32_t metadataId = I32("metadata id");
      auto it = metadata_.find(metadataId);
      // The id names an earlier object, not a class: this record borrows that object's member
      // list, so the object must have appeared first.
      if (it == metadata_.end()) {
        Fail("class record refers to the class of object " + std::to_string(metadataId) +
                 ", which has not appeared",
             metaAt);
      }
      info = it->second;
    } else {
      auto built = std::make_shared<ClassInfo>();
      built->name = LengthPrefixedString("class name");
      std::int32_t count = Count("member count");
      // Every member name takes at least one byte, so a count beyond the input is a lie.
      if (static_cast<std::size_t>(count) > Left()) {
        Fail("class '" + built->name + "' claims " + std::to_string(count) +
             " members, more than the stream can hold");
      }
      built->members.resize(static_cast<std::size_t>(count));
      for (auto& m : built->members) m.name = LengthPrefixedString("member name");
      bool typed = type == RecordType::ClassWithMembersAndTypes ||
                   type == RecordType::SystemClassWithMembersAndTypes;
      if (typed) {
        std::vector<std::size_t> where(built->members.size());
        // All the type codes come first and their details follow in a second run, so this takes
        // two passes. `where` keeps each code's offset for messages about it.
        for (std::size_t i = 0; i < built->members.size(); ++i) {
          where[i] = pos_;
          std::uint8_t b = U8("member type");
          if (b > 7) Fail("unknown member type " + std::to_string(b), where[i]);
          built->members[i].type.binaryType = static_cast<BinaryType>(b);
        }
        for (std::size_t i = 0; i < built->members.size(); ++i) {
          AdditionalInfo(built->members[i].type, where[i]);
        }
      }
      // System class records carry no library id, so libraryName keeps its initial value for them.
      if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
        std::size_t libAt = pos_;
        built->libraryName = LibraryName(I32("library id"), libAt);
      }
      info = std::move(built);
    }
    auto obj = std::make_shared<ClassObject>();
    obj->info = info;
    obj->id = id;
    // An object written in place inside a member or array counts as a value type; one that stands
    // at top level does not.
    obj->valueType = nested;
    Value v = Value::Object(obj);
    // Comes before the members are read, so that objects_ already owns the object while pending
    // references hold bare pointers to it.
    Register(id, v, at);
    // Records that borrowed a class register it under their own id as well, so a later record may
    // name either object.
    metadata_.emplace(id, info);
    const auto& members = info->members;
    // Each value takes at least one byte, so reserving more than the bytes left would serve no
    // stream that can succeed.
    obj->values.reserve(std::min(members.size(), Left()));
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Primitives of a known type are stored raw, with no record type byte in front; other
      // members are full records.
      if (members[i].type.binaryType == BinaryType::Primitive) {
        obj->values.push_back(Primitive(members[i].type.primitiveType));
      } else {
        // The null count can be dropped: ValueRecord refuses a run of nulls for a member.
        obj->values.push_back(ValueRecord(depth + 1, Place::Member, obj.get(), nullptr, i, 0).value);
      }
    }
    return v;
  }

  // Draws from one budget for the whole stream, four elements per input byte plus 4,096, so a
  // 1,000-byte stream may hold 8,096 in all. Limiting each array alone would let many small
  // records add up.
  void SpendElements(std::int64_t n, std::size_t at) {
    if (n > elementBudget_) {
      Fail("an array of " + std::to_string(n) + " elements is larger than the stream can hold", at);
    }
    elementBudget_ -= n;
  }

  Value ArrayRecord(RecordType type, int depth, std::size_t at) {
    auto arr = std::make_shared<ArrayObject>();
    arr->id = I32("array id");
    std::int64_t total = 0;
    if (type == RecordType::BinaryArray) {
      std::size_t shapeAt = pos_;
      std::uint8_t shape = U8("array shape");
      if (shape > 5) Fail("unknown array shape " + std::to_string(shape), shapeAt);
      arr->shape = static_cast<ArrayShape>(shape);
      std::size_t rankAt = pos_;
      std::int32_t rank = Count("array rank");
      bool oneDimensional = arr->shape == ArrayShape::Single || arr->shape == ArrayShape::Jagged ||
                            arr->shape == ArrayShape::SingleOffset ||
                            arr->shape == ArrayShape::JaggedOffset;
      // Single and jagged arrays, with or without lower bounds, have exactly one dimension;
      // rectangular ones may have up to 32.
      if (rank < 1 || rank > 32 || (oneDimensional && rank != 1)) {
        Fail("invalid array rank " + std::to_string(rank), rankAt);
      }
      // The element count is the product of the lengths. Counts come from the input: the
      // product is checked at every step, so no rank can wrap it into a small or negative size.
      total = 1;
      for (std::int32_t i = 0; i < rank; ++i) {
        std::size_t lengthAt = pos_;
        std::int32_t n = Count("array length");
        // The lengths keep the shape while the elements go into one flat vector: lengths 3 and 4
        // give 12 elements.
        arr->lengths.push_back(n);
        if (__builtin_mul_overflow(total, std::int64_t{n}, &total) || total > kMaxArrayElements) {
          Fail("an array whose lengths multiply to more than " + std::to_string(kMaxArrayElements) +
                   " elements is larger than the stream can hold",
               lengthAt);
        }
      }
      // Relies on the order of the enum: the shapes that store lower bounds come last, from
      // SingleOffset on.
      if (arr->shape >= ArrayShape::SingleOffset) {
        for (std::int32_t i = 0; i < rank; ++i) arr->lowerBounds.push_back(I32("array lower bound"));
      }
      arr->elementType = OneTypeInfo();
    } else {
      // The three short array records hold one length, and the record type itself fixes or narrows
      // the element type.
      total = Count("array length");
      arr->lengths.push_back(static_cast<std::int32_t>(total));
      if (type == RecordType::ArraySinglePrimitive) {
        arr->elementType = TypeInfo::Primitive(ValuePrimitiveType("array elements"));
      } else if (type == RecordType::ArraySingleString) {
        arr->elementType = TypeInfo::String();
      } else {
        arr->elementType = TypeInfo::Object();
      }
    }

    Value v = Value::Array(arr);
    // As with classes, registered before the elements so that pending references can point into a
    // living array.
    Register(arr->id, v, at);
    if (arr->elementType.binaryType == BinaryType::Primitive) {
      // Raw values of at least one byte each (more for the fixed sizes).
      PrimitiveType t = arr->elementType.primitiveType;
      std::int64_t minSize = std::max(1, FixedSize(t));
      // Divides the bytes left instead of multiplying the count, which avoids overflow. With 100
      // bytes left, at most 25 Int32 values pass.
      if (total > static_cast<std::int64_t>(Left()) / minSize) {
        Fail("an array of " + std::to_string(total) + " " + PrimitiveTypeName(t) +
                 " values is longer than the stream",
             at);
      }
      // Comes before the reserve, so the budget is settled before memory is taken.
      SpendElements(total, at);
      arr->elements.reserve(static_cast<std::size_t>(total));
      for (std::int64_t i = 0; i < total; ++i) arr->elements.push_back(Primitive(t));
    } else {
      SpendElements(total, at);
      // Runs of nulls allow more elements than bytes, so the first reservation stops at the bytes
      // left and the vector grows if more really arrive.
      arr->elements.reserve(static_cast<std::size_t>(std::min<std::int64_t>(total, Left())));
      while (static_cast<std::int64_t>(arr->elements.size()) < total) {
        std::int64_t left = total - static_cast<std::int64_t>(arr->elements.size());
        // The current size is the slot this record will fill, which is what a pending reference
        // must remember. Ten elements may arrive as a value, a run of 8 nulls and a value, with
        // 10, 9 and 1 left at each step.
        Item item = ValueRecord(depth + 1, Place::Element, nullptr, arr.get(), arr->elements.size(), left);
        if (item.nulls > 0) {
          arr->elements.resize(arr->elements.size() + static_cast<std::size_t>(item.nulls));
        } else {
          arr->elements.push_back(std::move(item.value));
        }
      }
    }
    return v;
  }

  // ---- after the stream ----
  void ResolveReferences() {
    // Runs after the last record because a reference may name an object that appears later. Each
    // slot exists by now, as its null placeholder was stored when the reference was read.
    for (const PendingReference& p : pending_) {
      auto it = objects_.find(p.id);
      if (it == objects_.end()) {
        Fail("reference to object " + std::to_string(p.id) + ", which never appears", p.offset);
      }
      if (p.object) {
        p.object->values[p.index] = it->second;
      } else {
        p.array->elements[p.index] = it->second;
      }
    }
  }

  // Gives 0 for values other than objects and arrays; used for error messages.
  static std::int32_t NodeId(const Value& v) {
    return v.IsObject() ? v.AsObject().id : v.IsArray() ? v.AsArray().id : 0;
  }

  // Rejects loops and graphs deeper than kMaxDepth, over every object of the stream, so the
  // tree can be walked recursively and freed by reference counting.
  void CheckGraph() {
    // Progress of one object or array: `open` while it is on the current path, `done` once all
    // below it is finished. `height` is valid only when done.
    struct Mark {
      bool open = false;
      bool done = false;
      int height = 0;
    };
    std::unordered_map<const void*, Mark> marks;
    marks.reserve(objects_.size());
    // Takes the place of a recursive call, so a deep graph uses heap memory instead of the call
    // stack. `next` is the child to look at when the frame is resumed.
    struct Frame {
      const Value* value;
      std::size_t next;
    };
    auto children = [](const Value& v) -> const std::vector<Value>* {
      if (v.IsObject()) return &v.AsObject().values;
      if (v.IsArray()) return &v.AsArray().elements;
      return nullptr;
    };
    std::vector<Frame> stack;
    // Starts from every registered object, not just the root, since a loop among objects the root
    // cannot reach would still keep them from being freed.
    for (const auto& entry : objects_) {
      const Value& start = entry.second;
      if (!children(start) || marks[start.node()].done) continue;
      marks[start.node()].open = true;
      stack.push_back({&start, 0});
      while (!stack.empty()) {
        // This reference dies when a child is pushed, as the vector may move; the loop goes round
        // at once after a push and fetches it again.
        Frame& f = stack.back();
        const std::vector<Value>& kids = *children(*f.value);
        if (f.next < kids.size()) {
          const Value& child = kids[f.next++];
          if (!children(child)) continue;
          Mark& m = marks[child.node()];
          // Meeting an open node again means the path has come back to itself. A finished node met
          // again is only shared by two owners, which is allowed.
          if (m.open) {
            Fail("object " + std::to_string(NodeId(child)) + " is part of a reference loop", size_);
          }
          if (!m.done) {
            m.open = true;
            stack.push_back({&child, 0});
          }
          continue;
        }
        Mark& m = marks[f.value->node()];
        // Reached when all children are done, so their heights are final. In a chain A to B to C,
        // C gets 1, B gets 2 and A gets 3; strings and primitives add nothing.
        int height = 1;
        for (const Value& child : kids) {
          if (children(child)) height = std::max(height, marks[child.node()].height + 1);
        }
        // The depth limit in ValueRecord covers records nested in the bytes; references can still
        // chain shallow records into a deep graph, which shows up only here.
        if (height > kMaxDepth) {
          Fail("objects nested more than " + std::to_string(kMaxDepth) + " deep", size_);
        }
        m.height = height;
        m.open = false;
        m.done = true;
        stack.pop_back();
      }
    }
  }

  Document ParseAll() {
    Document doc;
    if (size_ == 0) Fail("empty stream", 0);
    std::uint8_t first = U8("header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail("not a binary-formatter stream: starts with record type " + std::to_string(first), 0);
    }
    records_.push_back(RecordType::SerializedStreamHeader);
    doc.rootId = I32("root id");
    doc.headerId = I32("header id");
    std::int32_t major = I32("major version");
    std::int32_t minor = I32("minor version");
    // The header is one type byte and four 32-bit numbers, so the major version starts at byte 9,
    // the offset given in the message.
    if (major != 1 || minor != 0) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), 9);
    }
    for (;;) {
      if (Left() == 0) Fail("stream ends before its end-of-message record");
      // Only looks at the byte: ValueRecord reads the type code itself, so the position moves here
      // just for the records handled in this loop.
      if (data_[pos_] == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
        ++pos_;
        records_.push_back(RecordType::MessageEnd);
        break;
      }
      if (data_[pos_] == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ++pos_;
        records_.push_back(RecordType::BinaryLibrary);
        ReadLibrary();
        continue;
      }
      // The result is dropped because the record has registered itself in objects_, where the root
      // and the references find it.
      ValueRecord(0, Place::TopLevel, nullptr, nullptr, 0, 0);
    }
    // Anything after the end marker is an error, so several messages joined in one buffer are
    // refused.
    if (Left() != 0) Fail(std::to_string(Left()) + " bytes after the end-of-message record");
    // Has to come before CheckGraph: until the references are filled in, their slots are null and
    // a loop through them would go unseen.
    ResolveReferences();
    // Looked up by id after the whole stream is read, so the root may stand anywhere in it, even
    // inside another object.
    auto root = objects_.find(doc.rootId);
    if (root == objects_.end()) {
      Fail("the root object " + std::to_string(doc.rootId) + " never appears", size_);
    }
    CheckGraph();
    doc.root = root->second;
    // The root stands on its own even when the stream wrote it inside another object.
    if (auto o = doc.root.objectPtr()) o->valueType = false;
    doc.records = std::move(records_);
    return doc;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::int64_t elementBudget_;
  // Computed from size_, which is declared above it and therefore initialised first; keep that
  // order when moving fields.
  std::int64_t copyBudget_ = static_cast<std::int64_t>(size_) * 16 + (1 << 16);
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Keyed by the id of an object that has the class, as that is how later records refer to it.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::unordered_map<std::int32_t, Value> objects_;
  std::vector<PendingReference> pending_;
  std::vector<RecordType> records_;
};

}  // namespace

// Each call gets a fresh parser, so ids and budgets do not carry over from one stream to the next.
Document Read(std::span<const std::uint8_t> bytes) { return Parser(bytes).Parse(); }

// Views the same characters as bytes without copying them, so the text must stay alive until the
// call returns.
Document Read(std::string_view bytes) {
  return Read(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size()));
}

}  // namespace engine::nrbf
