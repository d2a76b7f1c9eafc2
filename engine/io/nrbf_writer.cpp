/*
 * Turns a tree of Values into one byte stream, in two layers. RecordWriter appends single records
 * to a buffer and remembers the id of each library it has written; GraphWriter checks the tree,
 * hands out ids and decides the order of records. Run takes objects and arrays from a queue; Class
 * and Array write their headers and pass contents that are not bare primitives to Record, which
 * writes a value in place or queues it and writes a reference. A library has to be written before
 * a class record that names it, or RecordWriter throws.
 */
#include "engine/io/nrbf_writer.h"

#include <deque>
#include <limits>
#include <stdexcept>

namespace engine::nrbf {

// ---------------------------------------------------------------------------------------------
// RecordWriter

void RecordWriter::LE(std::uint64_t v, int n) {
  // Emits the lowest byte first: 0x0102 with n = 4 gives 02 01 00 00. n must not exceed 8, the
  // width of v, because a shift by 64 bits or more is undefined.
  for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordWriter::Byte(std::uint8_t b) { out_.push_back(b); }
// Negative numbers go out in two's complement, so the default header id -1 becomes FF FF FF FF.
void RecordWriter::Int32(std::int32_t n) { LE(static_cast<std::uint32_t>(n), 4); }

void RecordWriter::LengthPrefixedString(std::string_view s) {
  // A length of at most 31 bits fits in five groups of seven, so the prefix takes no more than
  // five bytes.
  if (s.size() > 0x7FFFFFFF) throw std::invalid_argument("string longer than 2^31 - 1 bytes");
  std::uint32_t n = static_cast<std::uint32_t>(s.size());
  // Seven bits per byte, lowest group first, with the high bit set while more follow. A length of
  // 300 has 44 in its low group, written as AC, and leaves 2, written as 02. Testing at the end of
  // the loop lets an empty string still write its one 00 byte.
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out_.push_back(b);
  } while (n);
  out_.insert(out_.end(), s.begin(), s.end());
}

void RecordWriter::Header(std::int32_t rootId, std::int32_t headerId, std::int32_t major,
                          std::int32_t minor) {
  Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(headerId);
  Int32(major);
  Int32(minor);
}

void RecordWriter::Library(std::int32_t id, std::string_view name) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixedString(name);
  // emplace keeps the first id when a name is written twice, so later class records go on using
  // the earlier library.
  libraries_.emplace(std::string(name), id);
}

// Callers take any negative result as "not written", so library ids must be zero or more to be
// found again.
std::int32_t RecordWriter::LibraryId(std::string_view name) const {
  auto it = libraries_.find(std::string(name));
  return it == libraries_.end() ? -1 : it->second;
}

// The part shared by the four records that describe a class. Member types are not included; the
// records that carry them call TypeInfos right after this.
void RecordWriter::ClassInfoPart(std::int32_t id, const ClassInfo& info) {
  Int32(id);
  LengthPrefixedString(info.name);
  Int32(static_cast<std::int32_t>(info.members.size()));
  for (const MemberInfo& m : info.members) LengthPrefixedString(m.name);
}

void RecordWriter::AdditionalInfo(const TypeInfo& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(type.primitiveType));
      break;
    case BinaryType::SystemClass:
      LengthPrefixedString(type.className);
      break;
    case BinaryType::Class: {
      // Looked up while the enclosing record is already partly in out_, so whoever catches this
      // exception has to discard the buffer.
      std::int32_t lib = LibraryId(type.libraryName);
      if (lib < 0) {
        throw std::invalid_argument("class '" + type.className + "' names library '" +
                                    type.libraryName + "' before it was written");
      }
      LengthPrefixedString(type.className);
      Int32(lib);
      break;
    }
    // Kinds such as String and Object are fully described by their kind byte and add nothing here.
    default:
      break;
  }
}

// Two passes, because the format puts all kind bytes before the extra information. For a primitive
// member followed by a string member that is two kind bytes, then one byte with the first member's
// primitive type.
void RecordWriter::TypeInfos(const std::vector<MemberInfo>& members) {
  for (const MemberInfo& m : members) Byte(static_cast<std::uint8_t>(m.type.binaryType));
  for (const MemberInfo& m : members) AdditionalInfo(m.type);
}

void RecordWriter::ClassWithMembersAndTypes(std::int32_t id, const ClassInfo& info) {
  // Checked before the first byte is appended, so a missing class library throws without leaving
  // part of this record in the buffer.
  std::int32_t lib = LibraryId(info.libraryName);
  if (lib < 0) {
    throw std::invalid_argument("class '" + info.name + "' needs library '" + info.libraryName +
                                "' written first");
  }
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
  ClassInfoPart(id, info);
  TypeInfos(info.members);
  Int32(lib);
}

// Has no library id and does no lookup for the class itself, though members of kind Class still
// need their libraries written.
void RecordWriter::SystemClassWithMembersAndTypes(std::int32_t id, const ClassInfo& info) {
  Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
  ClassInfoPart(id, info);
  TypeInfos(info.members);
}

// Gives member names without types, so a reader has to know from elsewhere how to read the values
// that follow.
void RecordWriter::ClassWithMembers(std::int32_t id, const ClassInfo& info) {
  std::int32_t lib = LibraryId(info.libraryName);
  if (lib < 0) {
    throw std::invalid_argument("class '" + info.name + "' needs library '" + info.libraryName +
                                "' written first");
  }
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembers));
  ClassInfoPart(id, info);
  Int32(lib);
}

void RecordWriter::SystemClassWithMembers(std::int32_t id, const ClassInfo& info) {
  Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembers));
  ClassInfoPart(id, info);
}

// metadataId is the id of an earlier object whose record described the class. The caller appends
// the member values next, in the order of that description.
void RecordWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
  Int32(id);
  Int32(metadataId);
}

void RecordWriter::ObjectString(std::int32_t id, std::string_view text) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixedString(text);
}

void RecordWriter::Primitive(const Value& v) {
  if (!v.IsPrimitive()) throw std::invalid_argument("expected a primitive, got " + v.Describe());
  switch (v.primitiveType()) {
    case PrimitiveType::Char:
      // The character's bytes go out without a length. The iterators form one range only as long
      // as both AsText() calls refer to the same stored text.
      out_.insert(out_.end(), v.AsText().begin(), v.AsText().end());
      break;
    case PrimitiveType::Decimal:
      LengthPrefixedString(v.AsText());
      break;
    default:
      LE(v.bits(), FixedSize(v.primitiveType()));
  }
}

void RecordWriter::PrimitiveTyped(const Value& v) {
  // Primitive makes the same check, but only after two bytes would have been appended; testing
  // here keeps a rejected value out of the buffer.
  if (!v.IsPrimitive()) throw std::invalid_argument("expected a primitive, got " + v.Describe());
  Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
  Byte(static_cast<std::uint8_t>(v.primitiveType()));
  Primitive(v);
}

void RecordWriter::Reference(std::int32_t id) {
  Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
  Int32(id);
}

void RecordWriter::Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }

// Writing nothing for zero or less lets GraphWriter::Array call this before each element without a
// test of its own. A run of 3 takes two bytes in all, a run of 300 takes five.
void RecordWriter::Nulls(std::int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
    Int32(count);
  }
}

// Writes the array's header only. The caller must follow it with exactly length bare values, as no
// end marker closes the array.
void RecordWriter::ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
  Int32(id);
  Int32(length);
  Byte(static_cast<std::uint8_t>(type));
}

void RecordWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
  Int32(id);
  Int32(length);
}

void RecordWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
  Int32(id);
  Int32(length);
}

void RecordWriter::BinaryArray(std::int32_t id, ArrayShape shape,
                               const std::vector<std::int32_t>& lengths,
                               const std::vector<std::int32_t>& lowerBounds,
                               const TypeInfo& elementType) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
  Int32(id);
  Byte(static_cast<std::uint8_t>(shape));
  Int32(static_cast<std::int32_t>(lengths.size()));
  for (std::int32_t n : lengths) Int32(n);
  // Relies on the order of the enumerators: the shapes with lower bounds must come from
  // SingleOffset on. The bounds are not counted here, so the caller must pass one for each length.
  if (shape >= ArrayShape::SingleOffset) {
    for (std::int32_t n : lowerBounds) Int32(n);
  }
  Byte(static_cast<std::uint8_t>(elementType.binaryType));
  AdditionalInfo(elementType);
}

void RecordWriter::MessageEnd() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

// ---------------------------------------------------------------------------------------------
// Serialize

namespace {

// Holds the state of one stream and is meant for a single Run, which moves the buffer out at the
// end.
class GraphWriter {
 public:
  std::vector<std::uint8_t> Run(const Value& root) {
    if (!root.IsObject() && !root.IsArray() && !root.IsString()) {
      throw std::invalid_argument("the root must be an object, an array or a string, not " +
                                  root.Describe());
    }
    std::int32_t rootId = NextId();
    w_.Header(rootId);
    if (root.IsString()) {
      strings_.emplace(root.AsString(), rootId);
      w_.ObjectString(rootId, root.AsString());
    } else {
      // Registered before the walk starts, so a member that points back to the root becomes a
      // reference to it instead of a second copy.
      ids_.emplace(root.node(), rootId);
      queue_.push_back({root, rootId});
    }
    // Referenced objects are written after their holder, in the order they were first met.
    while (!queue_.empty()) {
      // Copied out before the pop, which destroys the queue's entry; Class and Array may also push
      // new entries while they work on this one.
      auto [value, id] = queue_.front();
      queue_.pop_front();
      if (value.IsObject()) {
        Class(value.AsObject(), id, 0);
      } else {
        Array(value.AsArray(), id);
      }
    }
    w_.MessageEnd();
    return w_.Take();
  }

 private:
  // One counter serves objects, strings, libraries and inline value types, so no two share a
  // number. It starts at 1, which leaves 0 free to mean "none" in Class.
  std::int32_t NextId() {
    if (next_ == std::numeric_limits<std::int32_t>::max()) {
      throw std::invalid_argument("too many objects for one stream");
    }
    return next_++;
  }

  // Has to run before the first byte of a record that names the library, since this may append a
  // record of its own. An empty name writes nothing.
  void EnsureLibrary(const std::string& name) {
    if (name.empty() || w_.LibraryId(name) >= 0) return;
    w_.Library(NextId(), name);
  }

  // The class information, as a key for reusing it through ClassWithId.
  static std::string InfoKey(const ClassInfo& info) {
    // Covers the names and types of all members, so classes that share a name but differ in a
    // member get separate descriptions. The separators keep neighbouring names apart: "ab" then
    // "c" does not give the same key as "a" then "bc".
    std::string key = info.name;
    key += '\0';
    key += info.libraryName;
    for (const MemberInfo& m : info.members) {
      key += '\0';
      key += m.name;
      key += '\1';
      key += static_cast<char>(m.type.binaryType);
      key += static_cast<char>(m.type.primitiveType);
      key += m.type.className;
      key += '\1';
      key += m.type.libraryName;
    }
    return key;
  }

  void Class(const ClassObject& obj, std::int32_t id, int depth) {
    const ClassInfo& info = *obj.info;
    // The stream holds no count of values; a reader takes as many as the class has members, so a
    // difference would shift all that follows.
    if (obj.values.size() != info.members.size()) {
      throw std::invalid_argument("object of class '" + info.name + "' has " +
                                  std::to_string(obj.values.size()) + " values for " +
                                  std::to_string(info.members.size()) + " members");
    }
    EnsureLibrary(info.libraryName);
    for (const MemberInfo& m : info.members) {
      if (m.type.binaryType == BinaryType::Class) EnsureLibrary(m.type.libraryName);
    }
    // Looks up the address first, which is cheap, then the contents, so equal descriptions at
    // different addresses share one. If object 1 describes a class, object 5 with the same pointer
    // finds 1 in infoIds_; object 6 with an equal copy finds 1 through infoKeys_, and its address
    // is then stored too.
    auto known = infoIds_.find(obj.info.get());
    std::int32_t metadataId = 0;
    if (known != infoIds_.end()) {
      metadataId = known->second;
    } else {
      std::string key = InfoKey(info);
      auto same = infoKeys_.find(key);
      if (same != infoKeys_.end()) {
        metadataId = same->second;
      } else {
        infoKeys_.emplace(std::move(key), id);
      }
      infoIds_.emplace(obj.info.get(), metadataId ? metadataId : id);
    }
    if (metadataId) {
      w_.ClassWithId(id, metadataId);
    } else if (info.IsSystemClass()) {
      w_.SystemClassWithMembersAndTypes(id, info);
    } else {
      w_.ClassWithMembersAndTypes(id, info);
    }
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      const TypeInfo& type = info.members[i].type;
      const Value& v = obj.values[i];
      if (type.binaryType == BinaryType::Primitive) {
        // The class record has already fixed the type, and the value goes out without one, so a
        // different type would be misread.
        if (v.primitiveType() != type.primitiveType) {
          throw std::invalid_argument("member '" + info.members[i].name + "' of '" + info.name +
                                      "' is declared " + PrimitiveTypeName(type.primitiveType) +
                                      " but holds " + v.Describe());
        }
        w_.Primitive(v);
      } else {
        Record(v, depth);
      }
    }
  }

  // A value written as a record: inline, or as a reference to an object written later.
  void Record(const Value& v, int depth) {
    switch (v.kind()) {
      case Value::Kind::Null:
        w_.Null();
        return;
      case Value::Kind::Primitive:
        w_.PrimitiveTyped(v);
        return;
      case Value::Kind::String: {
        // Matched by text, not by identity: two separate values "abc" give one string record and
        // one reference.
        auto it = strings_.find(v.AsString());
        if (it != strings_.end()) {
          w_.Reference(it->second);
        } else {
          std::int32_t id = NextId();
          strings_.emplace(v.AsString(), id);
          w_.ObjectString(id, v.AsString());
        }
        return;
      }
      case Value::Kind::Object:
        if (v.AsObject().valueType) {
          // Inline value types recurse through Class and back into Record, so this limit also
          // stops a cycle made of them. Objects that go through the queue start again at depth 0.
          if (depth + 1 > kMaxDepth) {
            throw std::invalid_argument("value types nested more than " +
                                        std::to_string(kMaxDepth) + " deep");
          }
          // The id is negated for an inline value and is not entered in ids_, so a value type met
          // twice is written in full twice.
          Class(v.AsObject(), -NextId(), depth + 1);
          return;
        }
        [[fallthrough]];
      case Value::Kind::Array: {
        auto it = ids_.find(v.node());
        if (it != ids_.end()) {
          w_.Reference(it->second);
        } else {
          std::int32_t id = NextId();
          // The id is recorded when the object is first met, not when it is written, so shared
          // objects and cycles resolve to one id and are queued once.
          ids_.emplace(v.node(), id);
          queue_.push_back({v, id});
          w_.Reference(id);
        }
        return;
      }
    }
  }

  void Array(const ArrayObject& arr, std::int32_t id) {
    // Checked after each factor, so total stays below 2^31 before a multiplication and the product
    // fits in 64 bits. Lengths 2 and 3 need 6 elements.
    std::int64_t total = 1;
    for (std::int32_t n : arr.lengths) {
      if (n < 0) throw std::invalid_argument("negative array length");
      total *= n;
      if (total > std::numeric_limits<std::int32_t>::max()) {
        throw std::invalid_argument("array too large");
      }
    }
    // Without dimensions total stays 1 and would match an array of one element, hence the separate
    // test for empty lengths.
    if (arr.lengths.empty() || total != static_cast<std::int64_t>(arr.elements.size())) {
      throw std::invalid_argument("array lengths do not match its " +
                                  std::to_string(arr.elements.size()) + " elements");
    }
    if (arr.shape >= ArrayShape::SingleOffset && arr.lowerBounds.size() != arr.lengths.size()) {
      throw std::invalid_argument("array needs one lower bound per dimension");
    }
    const TypeInfo& type = arr.elementType;
    // The three short array records have no field for shape or rank, so they suit only a
    // one-dimensional Single array; the rest go through BinaryArray.
    bool plain = arr.shape == ArrayShape::Single && arr.lengths.size() == 1;
    auto length = static_cast<std::int32_t>(total);
    if (plain && type.binaryType == BinaryType::Primitive) {
      w_.ArraySinglePrimitive(id, length, type.primitiveType);
    } else if (plain && type.binaryType == BinaryType::String) {
      w_.ArraySingleString(id, length);
    } else if (plain && type.binaryType == BinaryType::Object) {
      w_.ArraySingleObject(id, length);
    } else {
      if (type.binaryType == BinaryType::Class) EnsureLibrary(type.libraryName);
      w_.BinaryArray(id, arr.shape, arr.lengths, arr.lowerBounds, type);
    }
    if (type.binaryType == BinaryType::Primitive) {
      for (const Value& e : arr.elements) {
        if (e.primitiveType() != type.primitiveType) {
          throw std::invalid_argument(std::string("array of ") + PrimitiveTypeName(type.primitiveType) +
                                      " holds " + e.Describe());
        }
        w_.Primitive(e);
      }
      return;
    }
    // Nulls are counted and written only when another element or the end is reached: null, null,
    // "a", null gives a run of 2, the string, then a run of 1.
    std::int32_t nulls = 0;
    for (const Value& e : arr.elements) {
      if (e.IsNull()) {
        ++nulls;
        continue;
      }
      w_.Nulls(nulls);
      nulls = 0;
      Record(e, 0);
    }
    // Writes the run that ends the array; without it a reader would miss the last elements.
    w_.Nulls(nulls);
  }

  RecordWriter w_;
  std::int32_t next_ = 1;
  // Keyed by address, so two equal but separate objects each get their own id. The caller's tree
  // must stay alive and unchanged during Run.
  std::unordered_map<const void*, std::int32_t> ids_;
  std::unordered_map<std::string, std::int32_t> strings_;
  std::unordered_map<const ClassInfo*, std::int32_t> infoIds_;
  std::unordered_map<std::string, std::int32_t> infoKeys_;
  std::deque<std::pair<Value, std::int32_t>> queue_;
};

}  // namespace

// A fresh writer for each call keeps ids from carrying over, and an exception discards the partial
// bytes with it.
std::vector<std::uint8_t> Serialize(const Value& root) { return GraphWriter().Run(root); }

}  // namespace engine::nrbf
