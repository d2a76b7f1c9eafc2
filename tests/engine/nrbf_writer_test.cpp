// The binary-stream writer: .NET's layout, and trees it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::Fixture;

// Trees are built in code or read from .NET fixtures, serialized, read back and compared. Content
// alone is not enough, since the right values can sit in a different layout, so several tests also
// check the list of record types the reader met. One test builds its stream with RecordWriter
// instead, calling it in stream order: header, library, then the records that use them. The last
// tests expect std::invalid_argument for input that cannot be written.
TEST(NrbfWriter, RewritesDotNetFilesWithTheSameTreeAndRecordLayout) {
  for (const char* name : {"stats_dotnet.dat", "character_dotnet.dat", "sampler_dotnet.dat"}) {
    Document original = Read(Fixture(name));
    std::vector<std::uint8_t> bytes = Serialize(original.root);
    Document again = Read(bytes);
    EXPECT_TRUE(SameContent(original.root, again.root)) << name;
    // Same records in the same order as .NET's formatter wrote them; only ids may differ.
    EXPECT_EQ(again.records, original.records) << name;
  }
}

// Equal bytes also pin the ids, which the record list compared in the test above leaves free.
TEST(NrbfWriter, RewritesTheStatsFileByteForByte) {
  std::vector<std::uint8_t> dotnet = Fixture("stats_dotnet.dat");
  EXPECT_EQ(Serialize(Read(dotnet).root), dotnet);
}

// The last member repeats the field values, boxed and in the same order, so a value's index in
// "boxed" is its position in this list.
Value EveryPrimitive() {
  double nan;
  // The low bits set this NaN apart from a default one, so a round trip that merely yields some
  // NaN is caught. memcpy sets the exact bits.
  std::uint64_t nanBits = 0x7FF8000000000123ULL;
  std::memcpy(&nan, &nanBits, 8);
  std::vector<std::pair<const char*, Value>> fields = {
      {"b", Value::Boolean(true)},
      {"u8", Value::Byte(255)},
      {"s8", Value::SByte(-128)},
      {"c1", Value::Char("A")},
      {"c2", Value::Char("\xC3\xB1")},
      {"c3", Value::Char("\xE2\x99\xAA")},
      {"dec", Value::Decimal("-79228162514264337593543950335")},
      {"tiny", Value::Decimal("0.0000000000000000000000000001")},
      {"d", Value::Double(-0.0)},
      {"nan", Value::Double(nan)},
      {"s16", Value::Int16(-32768)},
      {"s32", Value::Int32(std::numeric_limits<std::int32_t>::min())},
      {"s64", Value::Int64(std::numeric_limits<std::int64_t>::min())},
      {"f", Value::Single(std::numeric_limits<float>::denorm_min())},
      {"ts", Value::TimeSpan(-1)},
      {"dt", Value::DateTime(0xC000000000000001ULL)},
      {"u16", Value::UInt16(65535)},
      {"u32", Value::UInt32(0xFFFFFFFFu)},
      {"u64", Value::UInt64(0xFFFFFFFFFFFFFFFFULL)},
  };
  std::vector<MemberInfo> members;
  std::vector<Value> values;
  std::vector<Value> boxed;
  for (auto& [name, v] : fields) {
    // The declared type comes from the value itself, so the two cannot disagree; Serialize refuses
    // a member whose value has another type.
    members.push_back({name, TypeInfo::Primitive(v.primitiveType())});
    values.push_back(v);
    boxed.push_back(v);
  }
  // The same values boxed in an object array are written as typed primitive records.
  members.push_back({"boxed", TypeInfo::ObjectArray()});
  values.push_back(MakeArray(TypeInfo::Object(), boxed));
  return MakeObject("AllPrimitives", "Tests", std::move(members), std::move(values));
}

TEST(NrbfWriter, EveryPrimitiveTypeSurvivesExactly) {
  Value tree = EveryPrimitive();
  Document doc = Read(Serialize(tree));
  ASSERT_TRUE(SameContent(tree, doc.root));
  const ClassObject& o = doc.root.AsObject();
  // -0.0 == 0.0 is true, so only the sign bit shows whether the sign survived.
  EXPECT_TRUE(std::signbit(o.Get("d").AsDouble()));
  // A NaN is unequal even to itself, so the raw bits are compared.
  EXPECT_EQ(o.Get("nan").bits(), 0x7FF8000000000123ULL);
  EXPECT_EQ(o.Get("c3").AsText(), "\xE2\x99\xAA");
  EXPECT_EQ(o.Get("u64").AsUInt64(), 0xFFFFFFFFFFFFFFFFULL);
  // Counting from "b" at 0, "s32" is field 11.
  EXPECT_EQ(o.Get("boxed").AsArray().elements[11].AsInt32(), std::numeric_limits<std::int32_t>::min());
}

TEST(NrbfWriter, RunsOfNullsUseTheSmallestRecord) {
  struct Case {
    int run;
    RecordType record;
  };
  // The runs sit on both sides of each switch: 1 and 2, then 255 and 256, where the count no
  // longer fits in one byte.
  for (Case c : {Case{1, RecordType::ObjectNull}, Case{2, RecordType::ObjectNullMultiple256},
                 Case{255, RecordType::ObjectNullMultiple256}, Case{256, RecordType::ObjectNullMultiple},
                 Case{3000, RecordType::ObjectNullMultiple}}) {
    // Default values are null, so only the two ends need filling. A run of 255 gives 257 elements,
    // with nulls at 1 to 255.
    std::vector<Value> elements(static_cast<std::size_t>(c.run) + 2);
    elements.front() = Value::String("first");
    elements.back() = Value::String("last");
    Document doc = Read(Serialize(MakeArray(TypeInfo::String(), elements)));
    // Exactly one null record between the two strings also proves that the run is not split.
    EXPECT_EQ(doc.records, (std::vector<RecordType>{RecordType::SerializedStreamHeader,
                                                    RecordType::ArraySingleString,
                                                    RecordType::BinaryObjectString, c.record,
                                                    RecordType::BinaryObjectString,
                                                    RecordType::MessageEnd}))
        << c.run;
    const ArrayObject& arr = doc.root.AsArray();
    ASSERT_EQ(arr.elements.size(), elements.size());
    // The strings start at index 0, so index c.run is the last null of the run.
    EXPECT_TRUE(arr.elements[static_cast<std::size_t>(c.run)].IsNull());
    EXPECT_EQ(arr.elements.back().AsString(), "last");
  }
}

TEST(NrbfWriter, SharedObjectsOnceValueTypesInlineStringsOnce) {
  Value shared = MakeObject("Shared", "Tests", {{"n", TypeInfo::Primitive(PrimitiveType::Int32)}},
                            {Value::Int32(1)});
  Value point = MakeObject("Point", "Tests", {{"x", TypeInfo::Primitive(PrimitiveType::Int32)}},
                           {Value::Int32(2)}, /*valueType=*/true);
  TypeInfo sharedType = TypeInfo::Class("Shared", "Tests");
  TypeInfo pointType = TypeInfo::Class("Point", "Tests");
  // Each pair of members gets equal values, yet the three pairs are stored differently: two
  // references to one object, two inline copies, and one string record with a reference to it.
  Value root = MakeObject("Holder", "Tests",
                          {{"a", sharedType}, {"b", sharedType}, {"p", pointType}, {"q", pointType},
                           {"s", TypeInfo::String()}, {"t", TypeInfo::String()}},
                          {shared, shared, point, point, Value::String("same"), Value::String("same")});
  Document doc = Read(Serialize(root));
  // Both references to Shared come before its record, so the reader has to resolve ids that it has
  // not met yet. "same" is built by two separate calls but written once.
  EXPECT_EQ(doc.records,
            (std::vector<RecordType>{
                RecordType::SerializedStreamHeader, RecordType::BinaryLibrary,
                RecordType::ClassWithMembersAndTypes,  // Holder
                RecordType::MemberReference, RecordType::MemberReference,
                RecordType::ClassWithMembersAndTypes,  // the first point, inline
                RecordType::ClassWithId,               // the second point, inline, same class
                RecordType::BinaryObjectString, RecordType::MemberReference,
                RecordType::ClassWithMembersAndTypes,  // Shared, after its holder
                RecordType::MessageEnd}));
  const ClassObject& h = doc.root.AsObject();
  EXPECT_EQ(h.Get("a").node(), h.Get("b").node());
  EXPECT_NE(h.Get("p").node(), h.Get("q").node()) << "value types are copies";
  EXPECT_TRUE(h.Get("p").AsObject().valueType);
  EXPECT_EQ(h.Get("t").AsString(), "same");
  EXPECT_TRUE(SameContent(root, doc.root));
}

// A stream may name as its root an object it wrote inline inside another one.
TEST(NrbfWriter, RootWrittenInsideAnotherObjectRoundTrips) {
  RecordWriter w;
  w.Header(-3);
  w.Library(2, "Tests");
  // The member is declared as Object, so its value is the next record in the stream: Inner, whose
  // id the header names as root.
  w.ClassWithMembersAndTypes(1, nrbf_test::Info("Outer", "Tests", {{"inner", TypeInfo::Object()}}));
  w.ClassWithMembersAndTypes(-3, nrbf_test::Info("Inner", "Tests", {nrbf_test::Int32Member("n")}));
  w.Primitive(Value::Int32(9));
  w.MessageEnd();
  Document doc = Read(w.bytes());
  EXPECT_EQ(doc.root.AsObject().className(), "Inner");
  // Being written inside its holder must not mark this object as a value type, unlike the points
  // in the test above.
  EXPECT_FALSE(doc.root.AsObject().valueType);
  Document again = Read(Serialize(doc.root));
  EXPECT_TRUE(SameContent(doc.root, again.root));
}

TEST(NrbfWriter, RefusesTreesItCannotWrite) {
  TypeInfo int32 = TypeInfo::Primitive(PrimitiveType::Int32);
  auto badArray = std::make_shared<ArrayObject>();
  // Three elements are promised but two are stored.
  badArray->lengths = {3};
  badArray->elementType = TypeInfo::Object();
  badArray->elements.resize(2);
  Value deep;
  // Each pass wraps the previous box, starting from null. The boxes must be value types, because
  // those are written inline and so nest in the stream, while a shared object is written after its
  // holder.
  for (int i = 0; i < kMaxDepth + 2; ++i) {
    deep = MakeObject("Box", "Tests", {{"inner", TypeInfo::Object()}}, {deep}, true);
  }
  struct Case {
    const char* name;
    Value tree;
  };
  // The Int64 case holds 1, which would fit an Int32: the type itself must match, and nothing is
  // converted.
  const Case cases[] = {
      {"string in an Int32 member", MakeObject("C", "Tests", {{"n", int32}}, {Value::String("1")})},
      {"Int64 in an Int32 member", MakeObject("C", "Tests", {{"n", int32}}, {Value::Int64(1)})},
      {"null in an Int32 member", MakeObject("C", "Tests", {{"n", int32}}, {Value()})},
      {"string in an Int32 array", MakeArray(int32, {Value::String("1")})},
      {"lengths that do not match the elements", Value::Array(badArray)},
      {"a bare primitive", Value::Int32(3)},
      {"value types nested too deep", MakeObject("Holder", "Tests", {{"box", TypeInfo::Object()}}, {deep})},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Serialize(c.tree), std::invalid_argument) << c.name;
  }
}

TEST(NrbfWriter, RecordWriterNeedsLibrariesBeforeTheirClasses) {
  RecordWriter w;
  w.Header(1);
  EXPECT_THROW(w.ClassWithMembersAndTypes(1, ClassInfo{"C", "Nowhere", {}}), std::invalid_argument);
  w.Library(2, "Somewhere");
  EXPECT_EQ(w.LibraryId("Somewhere"), 2);
  // Registering some library is not enough; the one named by the array's element type must be
  // known, just as for a class record.
  EXPECT_THROW(w.BinaryArray(1, ArrayShape::Single, {1}, {}, TypeInfo::Class("C", "Nowhere")),
               std::invalid_argument);
}

}  // namespace
