// .NET's List and Dictionary as stored in binary streams, and .NET type names.
#include <gtest/gtest.h>

#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

using namespace engine::nrbf;

// Past a full table one more entry forces the next size, as 8, 18, 38 and 90 do here. A count of 8
// goes from 3 to 7 (first listed prime from 6 up) and then to 17 (from 14 up). A count of 0 gets
// no slots at all.
TEST(NrbfCollections, HashSizeGrowsThroughDotNetPrimes) {
  // .NET starts a table at 3 slots and, when full, grows it to the first listed prime of at
  // least twice the size.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 0}, {1, 3}, {3, 3}, {4, 7}, {5, 7}, {7, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}};
  for (auto [count, size] : cases) EXPECT_EQ(DictionaryHashSize(count), size) << count;
}

// MakeList has to leave the array as .NET does after adding the items one at a time: 4 slots at
// first, then doubled whenever full, so 5 items sit in 8 slots and 9 in 16.
TEST(NrbfCollections, ListsKeepDotNetCapacityAndSpareSlots) {
  struct Case {
    int items;
    int capacity;
  };
  for (Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{9, 16}}) {
    std::vector<Value> ints, texts;
    for (int i = 0; i < c.items; ++i) {
      // Counting from 1 keeps the live items apart from the 0 that fills a spare slot.
      ints.push_back(Value::Int32(i + 1));
      texts.push_back(Value::String("t" + std::to_string(i)));
    }
    Value intList = MakeList(TypeName::Of(PrimitiveType::Int32), ints);
    Value textList = MakeList(TypeName::String(), texts);
    for (const Value* list : {&intList, &textList}) {
      const ClassObject& o = list->AsObject();
      EXPECT_EQ(o.Get("_items").AsArray().elements.size(), static_cast<std::size_t>(c.capacity));
      EXPECT_EQ(o.Get("_size").AsInt32(), c.items);
      EXPECT_EQ(o.Get("_version").AsInt32(), c.items);
      // ReadList goes by _size, so spare slots do not come back as items.
      EXPECT_EQ(ReadList(*list).size(), static_cast<std::size_t>(c.items));
    }
    // A full list has no spare slot to look at, and for the empty one back() on an array without
    // elements would be undefined.
    if (c.capacity > c.items) {
      // A primitive array cannot hold null, so its spare slots are 0, while those of a string
      // array are null.
      EXPECT_EQ(intList.AsObject().Get("_items").AsArray().elements.back().AsInt32(), 0);
      EXPECT_TRUE(textList.AsObject().Get("_items").AsArray().elements.back().IsNull());
    }
  }
}

TEST(NrbfCollections, DictionaryMatchesDotNetLayout) {
  TypeName key = TypeName::String();
  TypeName value = TypeName::Of(PrimitiveType::Int32);
  Value dict = MakeDictionary(key, value,
                              {{Value::String("sick"), Value::Int32(3)}, {Value::String("good"), Value::Int32(1)}},
                              MakeEqualityComparer(key));
  // The sampler's `scores` field was written by .NET with the same two pairs.
  Document dotnet = Read(nrbf_test::Fixture("sampler_dotnet.dat"));
  const Value& scores = dotnet.root.AsObject().Get("scores");
  EXPECT_TRUE(SameContent(dict, scores));

  // An empty dictionary needs its own comparison because its layout differs: noScores was never
  // added to and has no KeyValuePairs member.
  Value empty = MakeDictionary(key, value, {}, MakeEqualityComparer(key));
  EXPECT_TRUE(SameContent(empty, dotnet.root.AsObject().Get("noScores")));

  // Going through real bytes must keep the pairs in the order given, so "good" is still the second
  // one.
  Document back = Read(Serialize(dict));
  auto pairs = ReadDictionary(back.root);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].first.AsString(), "good");
  EXPECT_EQ(pairs[1].second.AsInt32(), 1);
}

// MemberType turns a type's name into the description a class record stores for a member. Only
// arrays of primitives, strings and objects have a kind of their own; an array of a user class is
// described as a class named "Point[]", and a rectangular array as a system class.
TEST(NrbfCollections, TypeNamesDescribeMembersAsDotNetDoes) {
  const std::string game = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  struct Case {
    TypeName type;
    TypeInfo member;
  };
  const Case cases[] = {
      {TypeName::String(), TypeInfo::String()},
      {TypeName::Object(), TypeInfo::Object()},
      {TypeName::Of(PrimitiveType::Single), TypeInfo::Primitive(PrimitiveType::Single)},
      {TypeName::ArrayOf(TypeName::Of(PrimitiveType::Int32)), TypeInfo::PrimitiveArray(PrimitiveType::Int32)},
      {TypeName::ArrayOf(TypeName::String()), TypeInfo::StringArray()},
      {TypeName::ArrayOf(TypeName::Object()), TypeInfo::ObjectArray()},
      {TypeName::User("Point", game), TypeInfo::Class("Point", game)},
      {TypeName::ArrayOf(TypeName::User("Point", game)), TypeInfo::Class("Point[]", game)},
      {TypeName::System("System.Int32[,]"), TypeInfo::SystemClass("System.Int32[,]")},
      {TypeName::ListOf(TypeName::String()),
       TypeInfo::SystemClass("System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
                             "Culture=neutral, PublicKeyToken=b77a5c561934e089]]")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.MemberType(), c.member) << c.type.fullName;
  }
}

TEST(NrbfCollections, MisshapenCollectionsAreErrors) {
  TypeInfo int32 = TypeInfo::Primitive(PrimitiveType::Int32);
  // Builds the list object member by member, so that _size can disagree with _items. Taking the
  // items by value lets the same array serve several cases.
  auto list = [&](Value items, int size) {
    return MakeObject("System.Collections.Generic.List`1", "",
                      {{"_items", TypeInfo::ObjectArray()}, {"_size", int32}, {"_version", int32}},
                      {std::move(items), Value::Int32(size), Value::Int32(0)});
  };
  // Both slots are null, and with a size of 2 they still count as two items.
  Value two = MakeArray(TypeInfo::Object(), {Value(), Value()});
  EXPECT_EQ(ReadList(list(two, 2)).size(), 2u);
  EXPECT_THROW(ReadList(list(two, 3)), FormatError) << "more items than slots";
  // A check against the slot count alone would let this through, since -1 is not more than 2.
  EXPECT_THROW(ReadList(list(two, -1)), FormatError);
  EXPECT_THROW(ReadList(list(Value::String("x"), 1)), FormatError);
  // A null _items is accepted as long as the size is 0.
  EXPECT_TRUE(ReadList(list(Value(), 0)).empty());
  EXPECT_THROW(ReadList(Value::Int32(1)), FormatError);

  Value notDict = MakeObject("Thing", "Tests", {{"n", int32}}, {Value::Int32(1)});
  EXPECT_THROW(ReadDictionary(notDict), FormatError);
  Value badPairs = MakeObject("D", "", {{"HashSize", int32}, {"KeyValuePairs", TypeInfo::ObjectArray()}},
                              {Value::Int32(3), MakeArray(TypeInfo::Object(), {Value::Int32(4)})});
  EXPECT_THROW(ReadDictionary(badPairs), FormatError) << "a pair that is not an object";
}

}  // namespace
