// The binary-stream reader on streams .NET wrote and on streams crafted to be wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_reader.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Fixture;
using nrbf_test::Info;
using nrbf_test::Int32Member;
using nrbf_test::Start;

// The narrow integer types all widen through AsInt32, so where the stored type matters it is
// checked separately with primitiveType.
TEST(NrbfReader, DotNetSamplerGivesEveryPrimitiveType) {
  Document doc = Read(Fixture("sampler_dotnet.dat"));
  const ClassObject& s = doc.root.AsObject();
  EXPECT_EQ(s.className(), "NrbfSampler");
  EXPECT_EQ(s.libraryName(), "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_FALSE(s.valueType);

  EXPECT_TRUE(s.Get("flag").AsBool());
  EXPECT_EQ(s.Get("octet").primitiveType(), PrimitiveType::Byte);
  EXPECT_EQ(s.Get("octet").AsInt32(), 200);
  EXPECT_EQ(s.Get("small").AsInt32(), -100);
  // A Char is handed out as UTF-8 text: U+00E9 takes two bytes and the euro sign below takes
  // three.
  EXPECT_EQ(s.Get("letter").AsText(), "\xC3\xA9");
  EXPECT_EQ(s.Get("euro").AsText(), "\xE2\x82\xAC");
  // A Decimal stays text, so no digit is lost to a binary fraction.
  EXPECT_EQ(s.Get("price").AsText(), "-12345.6789");
  EXPECT_EQ(s.Get("ratio").AsDouble(), -0.1);
  EXPECT_EQ(s.Get("shortValue").AsInt32(), -30000);
  EXPECT_EQ(s.Get("count").AsInt32(), -123456789);
  EXPECT_EQ(s.Get("big").AsInt64(), -1234567890123456789LL);
  EXPECT_EQ(s.Get("half").AsSingle(), 1.5f);
  EXPECT_EQ(s.Get("span").primitiveType(), PrimitiveType::TimeSpan);
  // The bits are ticks of 100 ns: 86400 + 7200 + 180 + 4.005 is 93784.005 seconds, times
  // 10,000,000.
  EXPECT_EQ(static_cast<std::int64_t>(s.Get("span").bits()), 937840050000LL);  // 1 d 2 h 3 min 4.005 s
  // 2021-03-04 05:06:07 UTC: the ticks with the kind (1, UTC) in the top two bits.
  EXPECT_EQ(s.Get("when").primitiveType(), PrimitiveType::DateTime);
  EXPECT_EQ(s.Get("when").bits(), 637504311670000000ULL | (1ULL << 62));
  EXPECT_EQ(s.Get("ushortValue").AsInt32(), 65000);
  EXPECT_EQ(s.Get("uintValue").AsInt64(), 4000000000LL);
  EXPECT_EQ(s.Get("ulongValue").AsUInt64(), 18000000000000000000ULL);
  // Conversions refuse what does not fit instead of wrapping: 18000000000000000000 is above the
  // Int64 limit and 4000000000 above the Int32 limit. A Single is not an integer at all, so 1.5 is
  // refused rather than cut to 1.
  EXPECT_THROW(s.Get("ulongValue").AsInt64(), FormatError);
  EXPECT_THROW(s.Get("uintValue").AsInt32(), FormatError);
  EXPECT_THROW(s.Get("half").AsInt32(), FormatError);
}

TEST(NrbfReader, DotNetSamplerGivesStringsReferencesAndArrays) {
  Document doc = Read(Fixture("sampler_dotnet.dat"));
  const ClassObject& s = doc.root.AsObject();

  EXPECT_EQ(s.Get("title").AsString(), "Gloamreel \xE2\x99\xAA");
  EXPECT_TRUE(s.Get("nothing").IsNull());
  // Comparing node() checks identity. Two equal strings read separately would pass a comparison of
  // their text but fail here.
  EXPECT_EQ(s.Get("titleAgain").node(), s.Get("title").node()) << "one string, referenced twice";
  EXPECT_EQ(s.Get("boxedInt").AsInt32(), 42);
  EXPECT_EQ(s.Get("boxedDouble").AsDouble(), 2.5);

  const ArrayObject& ints = s.Get("ints").AsArray();
  ASSERT_EQ(ints.elements.size(), 3u);
  EXPECT_EQ(ints.elements[1].AsInt32(), -2);
  EXPECT_EQ(s.Get("doubles").AsArray().elements[1].AsDouble(), -8.0);
  EXPECT_EQ(s.Get("bytes").AsArray().elements[1].AsInt32(), 255);

  const ArrayObject& names = s.Get("names").AsArray();
  // The two nulls at the end count towards the length, though no value follows them.
  ASSERT_EQ(names.elements.size(), 5u);
  EXPECT_EQ(names.elements[0].AsString(), "left");
  EXPECT_TRUE(names.elements[1].IsNull());
  EXPECT_EQ(names.elements[2].AsString(), "right");
  EXPECT_TRUE(names.elements[3].IsNull() && names.elements[4].IsNull());

  const ArrayObject& mixed = s.Get("mixed").AsArray();
  ASSERT_EQ(mixed.elements.size(), 7u);
  EXPECT_EQ(mixed.elements[0].AsInt32(), 7);
  EXPECT_EQ(mixed.elements[1].AsString(), "seven");
  EXPECT_TRUE(mixed.elements[4].IsNull());
  EXPECT_EQ(mixed.elements[5].AsDouble(), 7.5);
  // The node is referenced from three places, and written before the node it points to.
  EXPECT_EQ(mixed.elements[6].node(), s.Get("node").node());
  EXPECT_EQ(s.Get("sameNode").node(), s.Get("node").node());
  const ClassObject& second = s.Get("node").AsObject().Get("next").AsObject();
  EXPECT_EQ(second.Get("label").AsString(), "second");
  EXPECT_TRUE(second.Get("next").IsNull());

  // Structs are written inline, and after the first with the class of the first.
  const ArrayObject& points = s.Get("points").AsArray();
  ASSERT_EQ(points.elements.size(), 2u);
  // valueType tells a struct from a class instance; the sampler object itself has it false.
  EXPECT_TRUE(points.elements[1].AsObject().valueType);
  EXPECT_EQ(points.elements[1].AsObject().Get("x").AsInt32(), 2);
  EXPECT_EQ(points.elements[1].AsObject().Get("y").primitiveType(), PrimitiveType::Int16);
  // Both elements point to the same ClassInfo, because the second record names the class of the
  // first instead of describing it again.
  EXPECT_EQ(points.elements[1].AsObject().info, points.elements[0].AsObject().info);
  EXPECT_EQ(s.Get("single").AsObject().Get("y").AsInt32(), 10);

  const ArrayObject& grid = s.Get("grid").AsArray();
  EXPECT_EQ(grid.shape, ArrayShape::Rectangular);
  EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
  // The elements of a rectangular array lie in one flat list: with lengths 2 and 3, index 5 is the
  // last cell, row 1 and column 2.
  EXPECT_EQ(grid.elements[5].AsInt32(), 6);

  const ArrayObject& jagged = s.Get("jagged").AsArray();
  EXPECT_EQ(jagged.shape, ArrayShape::Jagged);
  // The outer array's elements are themselves int arrays, so each is a value of its own and may be
  // null, as the second one is.
  EXPECT_EQ(jagged.elementType.binaryType, BinaryType::PrimitiveArray);
  EXPECT_TRUE(jagged.elements[1].IsNull());
  EXPECT_EQ(jagged.elements[2].AsArray().elements[1].AsInt32(), 3);

  const ArrayObject& offset = s.Get("offsetArray").AsArray();
  EXPECT_EQ(offset.shape, ArrayShape::SingleOffset);
  // The bound is kept beside the elements and does not shift them: elements[1] is what .NET code
  // reaches at index 6.
  EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{5}));
  EXPECT_EQ(offset.elements[1].AsInt32(), 60);
}

TEST(NrbfReader, DotNetSamplerCollectionsReadThroughHelpers) {
  Document doc = Read(Fixture("sampler_dotnet.dat"));
  const ClassObject& s = doc.root.AsObject();

  std::vector<Value> numbers = ReadList(s.Get("numbers"));
  ASSERT_EQ(numbers.size(), 3u) << "capacity 4, three live items";
  EXPECT_EQ(numbers[2].AsInt32(), 7);
  std::vector<Value> words = ReadList(s.Get("words"));
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].AsString(), "b");

  auto scores = ReadDictionary(s.Get("scores"));
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].first.AsString(), "sick");
  EXPECT_EQ(scores[0].second.AsInt32(), 3);
  EXPECT_EQ(scores[1].first.AsString(), "good");
  EXPECT_TRUE(ReadDictionary(s.Get("noScores")).empty()) << "never added to: no KeyValuePairs";
  // Keys need not be strings; here they are integers and the values are strings.
  auto byLane = ReadDictionary(s.Get("byLane"));
  ASSERT_EQ(byLane.size(), 2u);
  EXPECT_EQ(byLane[1].first.AsInt32(), 3);
  EXPECT_EQ(byLane[1].second.AsString(), "right");
}

// The record list shows how the file was laid out, which the object graph alone does not. The
// members add no entry to it, since primitive values are written inside their object's record.
TEST(NrbfReader, KeepsTheRecordSequence) {
  Document doc = Read(Fixture("stats_dotnet.dat"));
  EXPECT_EQ(doc.rootId, 1);
  EXPECT_EQ(doc.headerId, -1);
  EXPECT_EQ(doc.records, (std::vector<RecordType>{RecordType::SerializedStreamHeader,
                                                  RecordType::BinaryLibrary,
                                                  RecordType::ClassWithMembersAndTypes,
                                                  RecordType::MessageEnd}));
}

// Reading the whole file first proves that a failure comes from the cut. The cuts run from 0 bytes
// to one byte short, so each boundary between records and each place inside one is tried, and a
// partial document must not be returned for any of them.
TEST(NrbfReader, EveryTruncationOfADotNetFileIsAnError) {
  for (const char* name : {"stats_dotnet.dat", "character_dotnet.dat", "sampler_dotnet.dat"}) {
    std::vector<std::uint8_t> bytes = Fixture(name);
    ASSERT_NO_THROW(Read(bytes)) << name;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_THROW(Read(std::span<const std::uint8_t>(bytes.data(), n)), FormatError)
          << name << " cut to " << n << " bytes";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Crafted streams

ClassInfo NodeInfo() {
  // The member is declared as Object, so its value may be a record of any kind: a reference, a
  // null, a typed primitive or an inline object. The cases below put the wrong thing in that
  // place.
  return Info("Node", "Tests", {{"next", TypeInfo::Object()}});
}

// One stream with a single fault. The message is matched as a substring, so the rest of the error
// text may change freely.
struct BadStream {
  const char* name;
  std::function<void(RecordWriter&)> build;  // after the header and library
  const char* message;                      // part of the expected error
  // False only where the end record is itself the subject: one case leaves it out, and the other
  // writes its own and goes on after it.
  bool end = true;                          // append the end record
};

TEST(NrbfReader, MalformedStreamsFailWithAClearMessage) {
  const BadStream cases[] = {
      {"unknown record type", [](RecordWriter& w) { w.Byte(99); }, "unknown record type 99"},
      {"unknown record type inside an object",
       [](RecordWriter& w) {
         // The object's one member is still to be read, so the next byte is taken as the record
         // type of its value.
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Byte(19);
       },
       "unknown record type 19"},
      {"remoting record", [](RecordWriter& w) { w.Byte(21); }, "unsupported MethodCall record"},
      {"no end record",
       [](RecordWriter& w) { w.ObjectString(1, "x"); }, "ends before its end-of-message record", false},
      {"reference on its own", [](RecordWriter& w) { w.Reference(1); }, "cannot stand on its own"},
      {"null on its own", [](RecordWriter& w) { w.Null(); }, "cannot stand on its own"},
      {"end record inside an object",
       [](RecordWriter& w) {
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.MessageEnd();
       },
       "unexpected MessageEnd record inside an object"},
      {"primitive array longer than the input",
       [](RecordWriter& w) { w.ArraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int32); },
       "array of 2147483647 Int32 values is longer than the stream"},
      {"object array longer than the input",
       [](RecordWriter& w) { w.ArraySingleObject(1, 0x7FFFFFFF); },
       "array of 2147483647 elements is larger than the stream can hold"},
      {"rectangular array whose size overflows",
       [](RecordWriter& w) {
         // The product is 2 to the power 48. In 32 bits it would wrap to 0, and the array would
         // look empty instead of huge.
         w.BinaryArray(1, ArrayShape::Rectangular, {65536, 65536, 65536}, {}, TypeInfo::Object());
       },
       "larger than the stream can hold"},
      {"rank-3 array whose lengths multiply past 64 bits",
       [](RecordWriter& w) {
         // Two of these lengths already multiply to nearly 2 to the power 62, far over the limit
         // of 2 to the power 40. The check has to come while multiplying, as the third length
         // would overflow 64 bits.
         w.BinaryArray(1, ArrayShape::Rectangular, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, {}, TypeInfo::Object());
       },
       "multiply to more than 1099511627776 elements"},
      {"rank-32 array of the largest lengths",
       [](RecordWriter& w) {
         // The same check at a high rank, with one-byte elements in place of objects.
         w.BinaryArray(1, ArrayShape::Rectangular, std::vector<std::int32_t>(32, 0x7FFFFFFF), {},
                       TypeInfo::Primitive(PrimitiveType::Byte));
       },
       "multiply to more than"},
      {"string longer than the input",
       [](RecordWriter& w) {
         // The string record is written by hand, because its length has to disagree with what
         // follows.
         w.Byte(6);
         w.Int32(1);
         // The length is stored seven bits to a byte, lowest first, with the top bit meaning that
         // more follows. Four bytes of 0xFF give 28 one bits and 0x07 gives three more, which
         // makes 2147483647.
         for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) w.Byte(b);
       },
       "truncated string: needs 2147483647 bytes"},
      {"length prefix of six bytes",
       [](RecordWriter& w) {
         w.Byte(6);
         w.Int32(1);
         // Five bytes of seven bits already cover a 32-bit length, so a fifth byte that asks for
         // another is an error whatever the sixth holds.
         for (std::uint8_t b : {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) w.Byte(b);
       },
       "takes more than 5 bytes"},
      {"member count beyond the input",
       [](RecordWriter& w) {
         // Record type, object id, class name and then the member count. The count has to be
         // checked against the bytes left before space is made for that many names.
         w.Byte(5);
         w.Int32(1);
         w.LengthPrefixedString("Node");
         w.Int32(0x7FFFFFFF);
       },
       "claims 2147483647 members"},
      {"negative array length", [](RecordWriter& w) { w.ArraySingleObject(1, -1); }, "negative array length"},
      {"array of rank 0",
       [](RecordWriter& w) { w.BinaryArray(1, ArrayShape::Rectangular, {}, {}, TypeInfo::Object()); },
       "invalid array rank 0"},
      {"unknown array shape",
       [](RecordWriter& w) {
         // The bad shape comes straight after the object id and stops the read there, so no rank
         // or lengths are needed.
         w.Byte(7);
         w.Int32(1);
         w.Byte(9);
       },
       "unknown array shape 9"},
      {"reference that never appears",
       [](RecordWriter& w) {
         // A reference may come before its object, so this one is not wrong when it is read. Only
         // after the last record is it certain that object 7 is missing.
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Reference(7);
       },
       "reference to object 7, which never appears"},
      {"object pointing at itself",
       [](RecordWriter& w) {
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Reference(1);
       },
       "reference loop"},
      {"two objects pointing at each other",
       [](RecordWriter& w) {
         // The first reference points forward to object 3, which points back to object 1. Id 2 is
         // not free, since Start gives it to the library.
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Reference(3);
         w.ClassWithId(3, 1);
         w.Reference(1);
       },
       "reference loop"},
      {"array holding itself",
       [](RecordWriter& w) {
         // An array of one element whose only element is the array itself: loops through arrays
         // must be found as well as those through members.
         w.ArraySingleObject(1, 1);
         w.Reference(1);
       },
       "reference loop"},
      {"id defined twice",
       [](RecordWriter& w) {
         w.ObjectString(1, "a");
         w.ObjectString(1, "b");
       },
       "object id 1 defined twice"},
      {"library defined twice", [](RecordWriter& w) { w.Library(2, "Again"); }, "library id 2 defined twice"},
      {"library with no name", [](RecordWriter& w) { w.Library(3, ""); }, "has an empty name"},
      {"class of a library never written",
       [](RecordWriter& w) {
         // Written by hand so that the library id at the end can be 9, which no library record has
         // defined.
         w.Byte(5);
         w.Int32(1);
         w.LengthPrefixedString("Node");
         w.Int32(0);
         w.Int32(9);
       },
       "refers to library 9, which has not appeared"},
      {"class id whose class never appeared", [](RecordWriter& w) { w.ClassWithId(1, 4); },
       "refers to the class of object 4, which has not appeared"},
      {"unknown member type",
       [](RecordWriter& w) {
         // A system class record with one member, "m". The last byte is that member's type code.
         w.Byte(4);
         w.Int32(1);
         w.LengthPrefixedString("S");
         w.Int32(1);
         w.LengthPrefixedString("m");
         w.Byte(8);
       },
       "unknown member type 8"},
      {"primitive member of type String",
       [](RecordWriter& w) {
         // String has a number in the primitive type list, but strings are written as records of
         // their own, so it is not valid as the type of a primitive member.
         w.SystemClassWithMembersAndTypes(
             1, Info("S", "", {{"m", TypeInfo::Primitive(PrimitiveType::String)}}));
       },
       "invalid primitive type 18"},
      {"primitive array of type Null",
       [](RecordWriter& w) { w.ArraySinglePrimitive(1, 1, PrimitiveType::Null); },
       "invalid primitive type 17"},
      {"run of nulls past the end of an array",
       [](RecordWriter& w) {
         w.ArraySingleObject(1, 3);
         w.Nulls(4);
       },
       "a run of 4 nulls where 3 elements are left"},
      {"empty run of nulls",
       [](RecordWriter& w) {
         w.ArraySingleObject(1, 3);
         // A null run with its count in a single byte. A count of 0 would fill no element, so the
         // reader refuses it.
         w.Byte(13);
         w.Byte(0);
       },
       "a run of 0 nulls"},
      {"run of nulls as a member",
       [](RecordWriter& w) {
         // The object has one member. A run only makes sense among array elements, so even its
         // first null is not accepted as the member's value.
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Nulls(2);
       },
       "a run of nulls outside an array"},
      {"Char that is not UTF-8",
       [](RecordWriter& w) {
         // A typed primitive follows as the member's value: record type 8, then type 3 for Char,
         // then the character itself. 0xFF cannot begin a UTF-8 sequence.
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Byte(8);
         w.Byte(3);
         w.Byte(0xFF);
       },
       "invalid UTF-8 in a Char"},
      {"Char cut inside its sequence",
       [](RecordWriter& w) {
         w.ClassWithMembersAndTypes(1, NodeInfo());
         w.Byte(8);
         w.Byte(3);
         // 0xE2 opens a sequence of three bytes, but 0x41 is an ordinary letter and not a
         // continuation byte.
         w.Byte(0xE2);
         w.Byte(0x41);
       },
       "invalid UTF-8 in a Char"},
      {"Decimal that is not a number",
       [](RecordWriter& w) {
         w.ClassWithMembersAndTypes(1, NodeInfo());
         // The text passes through Value and the writer unchanged, so it is the reader that must
         // refuse the exponent.
         w.PrimitiveTyped(Value::Decimal("1e5"));
       },
       "invalid Decimal text \"1e5\""},
      {"bytes after the end", [](RecordWriter& w) {
         // This case ends the message itself. A second end record from the loop would raise the
         // number of extra bytes and change the message.
         w.ObjectString(1, "x");
         w.MessageEnd();
         w.Byte(0);
       },
       "1 bytes after the end-of-message record", false},
  };
  for (const BadStream& c : cases) {
    RecordWriter w = Start();
    c.build(w);
    if (c.end) w.MessageEnd();
    // Catching the error by hand makes its text available. Only FormatError is caught, so an
    // exception of another type fails the test.
    try {
      Read(w.bytes());
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": got \"" << e.what() << "\"";
    }
  }
}

TEST(NrbfReader, BadHeadersFail) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  RecordWriter version;
  // The arguments are the root id, the header id and the major and minor version. Everything but
  // the version is acceptable.
  version.Header(1, -1, 2, 0);
  version.MessageEnd();
  RecordWriter noRoot;
  // The header names object 5 as the root while the stream holds only object 1. It is otherwise
  // well formed, so the missing root is the one thing left to report.
  noRoot.Header(5);
  noRoot.ObjectString(1, "x");
  noRoot.MessageEnd();
  const Case cases[] = {
      {"empty", {}, "empty stream"},
      {"text file", {'{', '"', 'a', '"', '}'}, "not a binary-formatter stream"},
      {"later format version", version.bytes(), "unsupported format version 2.0"},
      {"root never written", noRoot.bytes(), "the root object 5 never appears"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.bytes);
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": got \"" << e.what() << "\"";
    }
  }
}

// Objects 1..n, each pointing at the next, written one after the other (forward references).
std::vector<std::uint8_t> Chain(int n) {
  // Ids run 1, 3, 4 and so on, because 2 belongs to the library. With n = 3, object 1 refers to 3,
  // object 3 refers to 4, and object 4 ends the chain with a null.
  RecordWriter w = Start();
  ClassInfo info = Info("Link", "Tests", {Int32Member("index"), {"next", TypeInfo::Object()}});
  for (int i = 1; i <= n; ++i) {
    if (i == 1) {
      // Only the first record describes the class; the later ones name object 1 as the place to
      // find it.
      w.ClassWithMembersAndTypes(1, info);
    } else {
      w.ClassWithId(i + 1, 1);
    }
    w.Primitive(Value::Int32(i));
    if (i < n) {
      // The next object has not been written yet, so the links can only be followed once its
      // record has been read.
      w.Reference(i + 2);
    } else {
      w.Null();
    }
  }
  w.MessageEnd();
  return w.Take();
}

// The records here lie side by side, so the depth arises only when references are resolved. The
// limit is exact: kMaxDepth objects pass and one more fails.
TEST(NrbfReader, LongReferenceChainsResolveUpToTheDepthLimit) {
  Document doc = Read(Chain(kMaxDepth));
  const Value* v = &doc.root;
  int count = 0;
  while (!v->IsNull()) {
    ++count;
    // The index equals the position in the chain, which shows that each link leads to the right
    // object.
    EXPECT_EQ(v->AsObject().Get("index").AsInt32(), count);
    v = &v->AsObject().Get("next");
  }
  EXPECT_EQ(count, kMaxDepth);

  try {
    Read(Chain(kMaxDepth + 1));
    ADD_FAILURE() << "a chain deeper than the limit was read";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("objects nested more than"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Read(Chain(20000)), FormatError);
}

// Structs inside structs, each written inline inside its holder.
std::vector<std::uint8_t> InlineNesting(int depth) {
  // Each box is the value of the previous box's only member, so the records nest while they are
  // read. With depth 3 the ids are 1, -3 and -4, and the single null at the end closes all three.
  RecordWriter w = Start();
  ClassInfo info = Info("Box", "Tests", {{"inner", TypeInfo::Object()}});
  w.ClassWithMembersAndTypes(1, info);
  // Negative ids mark objects written inline, which nothing refers to.
  for (int i = 1; i < depth; ++i) w.ClassWithId(-(i + 2), 1);
  w.Null();
  w.MessageEnd();
  return w.Take();
}

TEST(NrbfReader, InlineNestingIsLimited) {
  EXPECT_NO_THROW(Read(InlineNesting(kMaxDepth)));
  try {
    // The message differs from the one for reference chains, so the test can tell which of the two
    // limits stopped the read. A depth of kMaxDepth + 1 is not tested here.
    Read(InlineNesting(kMaxDepth + 2));
    ADD_FAILURE() << "nesting deeper than the limit was read";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("records nested more than"), std::string::npos) << e.what();
  }
  // Far deeper than any stack would take if the reader recursed without a limit.
  EXPECT_THROW(Read(InlineNesting(200000)), FormatError);
}

// The runs cover indexes 0, 1 to 300 and 302 to 599, with the object at 301: 1 + 300 + 1 + 298
// makes 600. A run of 300 does not fit a one-byte count.
TEST(NrbfReader, NullRunsExpandAndLibrariesMayPrecedeAnyRecord) {
  RecordWriter w = Start();
  w.ArraySingleObject(1, 600);
  w.Nulls(1);
  w.Nulls(300);
  // A library record between two elements fills no slot. It has to come before the class that
  // names it.
  w.Library(3, "Later");
  w.ClassWithMembersAndTypes(4, Info("Item", "Later", {Int32Member("n")}));
  w.Primitive(Value::Int32(5));
  w.Nulls(298);
  w.MessageEnd();
  Document doc = Read(w.bytes());
  const ArrayObject& arr = doc.root.AsArray();
  ASSERT_EQ(arr.elements.size(), 600u);
  EXPECT_TRUE(arr.elements[300].IsNull());
  EXPECT_EQ(arr.elements[301].AsObject().libraryName(), "Later");
  EXPECT_EQ(arr.elements[301].AsObject().Get("n").AsInt32(), 5);
  EXPECT_TRUE(arr.elements[599].IsNull());
}

// Without type information the reader cannot know how a member is stored, so each value must be a
// complete record that states its own type.
TEST(NrbfReader, ClassesWithoutTypeInformationReadTheirMembersAsRecords) {
  RecordWriter w = Start();
  w.ClassWithMembers(1, Info("Loose", "Tests", {{"a", {}}, {"b", {}}}));
  w.PrimitiveTyped(Value::Int16(-3));
  w.ObjectString(3, "bee");
  // Both members of the root are filled by now, so this is a separate object at the top level.
  // Nothing refers to it, and the stream must still read without error.
  w.SystemClassWithMembers(4, Info("System.Loose", "", {{"c", {}}}));
  w.Null();
  w.MessageEnd();
  Document doc = Read(w.bytes());
  const ClassObject& o = doc.root.AsObject();
  EXPECT_EQ(o.Get("a").AsInt32(), -3);
  EXPECT_EQ(o.Get("b").AsString(), "bee");
  // A member with no declared type is recorded as Object.
  EXPECT_EQ(o.info->members[0].type.binaryType, BinaryType::Object);
}

// Asking for a missing member throws instead of giving a null, which could be mistaken for a
// stored one. These messages are compared whole, so a change of wording must be made here too.
TEST(NrbfReader, MissingMembersAndWrongTypesAreNamed) {
  Document doc = Read(Fixture("stats_dotnet.dat"));
  const ClassObject& o = doc.root.AsObject();
  try {
    o.Get("bonus");
    ADD_FAILURE();
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "'PlayerStat' has no member 'bonus'");
  }
  try {
    // AsString does not format numbers: an Int32 is an error that names both the expected type and
    // the one found.
    o.Get("hitNotes").AsString();
    ADD_FAILURE();
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "expected String, found Int32");
  }
}

}  // namespace
