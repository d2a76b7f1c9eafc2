// The character record of "character.dat".
#include "core/exportable_vantry_character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "tests/core/nrbf_samples.h"
#include "tests/engine/nrbf_test_support.h"

namespace {

using Gloamreel::DecodeCharacterFile;
using Gloamreel::EncodeCharacterFile;
using Gloamreel::ExportableVantryCharacter;
using namespace engine::nrbf;

// The fixture must decode to exactly what SampleCharacter builds in code, so the two have to be
// changed together.
TEST(ExportableVantryCharacter, ReadsTheDotNetFile) {
  ExportableVantryCharacter c = DecodeCharacterFile(nrbf_test::Fixture("character_dotnet.dat"));
  ExportableVantryCharacter want = nrbf_samples::SampleCharacter();
  EXPECT_EQ(c, want);
  ASSERT_NE(c.FindAnimation("Sing Up"), nullptr);
  EXPECT_EQ(c.FindAnimation("Sing Up")->size(), 2u) << "a frame listed twice stays twice";
  EXPECT_EQ(c.FindAnimation("sing up"), nullptr) << "keys are case-sensitive";
  // The equality check above cannot tell -0.0 from 0.0, since they compare equal; signbit can.
  EXPECT_TRUE(std::signbit((*c.FindPiviots("idle"))[4].x));
}

// Both files are parsed and compared as records and as content rather than byte by byte, so a
// mismatch shows up in terms of the format. The final decode then checks that our own reader takes
// what our writer produced.
TEST(ExportableVantryCharacter, WritesTheLayoutDotNetWrites) {
  std::vector<std::uint8_t> ours = EncodeCharacterFile(nrbf_samples::SampleCharacter());
  Document mine = Read(ours);
  Document dotnet = Read(nrbf_test::Fixture("character_dotnet.dat"));
  EXPECT_EQ(mine.records, dotnet.records);
  EXPECT_TRUE(SameContent(mine.root, dotnet.root));
  EXPECT_EQ(DecodeCharacterFile(ours), nrbf_samples::SampleCharacter());
}

TEST(ExportableVantryCharacter, EmptyCharacterRoundTrips) {
  ExportableVantryCharacter empty;
  EXPECT_EQ(DecodeCharacterFile(EncodeCharacterFile(empty)), empty);
}

// The sample's tree with one change, written and read back.
std::vector<std::uint8_t> Altered(const std::function<void(ClassObject&)>& change) {
  // Serializing the raw tree instead of calling EncodeCharacterFile lets a change put in nulls,
  // wrong types or renamed members. The tree is built anew on each call, so one change does not
  // carry over into the next.
  Value root = nrbf_samples::SampleCharacter().ToNrbf();
  change(*root.objectPtr());
  return Serialize(root);
}

ClassObject& Member(ClassObject& o, const char* name) {
  // The name must be a member of the object and its value an object. The reference points into the
  // tree, so edits through it reach the serialized bytes.
  return *o.values[static_cast<std::size_t>(o.info->IndexOf(name))].objectPtr();
}

// The live list of the first pair of a dictionary member.
ClassObject& FirstList(ClassObject& root, const char* dict) {
  ClassObject& d = Member(root, dict);
  // Slot 3 of a dictionary object holds its array of pairs; in each pair, value 0 is the key and
  // value 1 the list.
  ArrayObject& pairs = *d.values[3].arrayPtr();
  return *pairs.elements[0].objectPtr()->values[1].objectPtr();
}

TEST(ExportableVantryCharacter, NullsReadAsEmptyWhereThatIsHarmless) {
  ExportableVantryCharacter c = DecodeCharacterFile(Altered([](ClassObject& o) {
    o.values[0] = Value();  // characterName
    ArrayObject& pairs = *Member(o, "animations").values[3].arrayPtr();
    pairs.elements[1].objectPtr()->values[1] = Value();  // the list of "Sing Left"
  }));
  EXPECT_EQ(c.characterName, "");
  EXPECT_EQ(c.xmlPath, nrbf_samples::SampleCharacter().xmlPath);
  ASSERT_NE(c.FindAnimation("Sing Left"), nullptr);
  // The key survives with an empty list instead of being dropped, and the neighbouring "idle"
  // keeps its six frames.
  EXPECT_TRUE(c.FindAnimation("Sing Left")->empty());
  EXPECT_EQ(c.FindAnimation("idle")->size(), 6u);
}

TEST(ExportableVantryCharacter, BadRecordsAreErrors) {
  struct Case {
    const char* name;
    std::function<void(ClassObject&)> change;
    const char* message;
  };
  // Each case damages one spot of an otherwise valid sample, so the message can only come from
  // that change. The first pair of both dictionaries is 'idle', which is why the messages name it.
  const Case cases[] = {
      {"null frame name",
       [](ClassObject& o) { FirstList(o, "animations").values[0].arrayPtr()->elements[2] = Value(); },
       "animations['idle'] holds a null entry"},
      {"null pivot",
       [](ClassObject& o) { FirstList(o, "piviots").values[0].arrayPtr()->elements[0] = Value(); },
       "piviots['idle'] holds a null entry"},
      {"frame name that is a number",
       [](ClassObject& o) { FirstList(o, "animations").values[0].arrayPtr()->elements[0] = Value::Int32(3); },
       "a frame name is Int32"},
      {"repeated key",
       [](ClassObject& o) {
         ArrayObject& pairs = *Member(o, "animations").values[3].arrayPtr();
         // Pair 1 was "Sing Left"; renamed, it collides with pair 0.
         pairs.elements[1].objectPtr()->values[0] = Value::String("idle");
       },
       "the key 'idle' appears twice"},
      {"missing member",
       [](ClassObject& o) {
         // The class info is held by shared pointer, so the rename is made on a copy that only
         // this object then uses.
         auto info = std::make_shared<ClassInfo>(*o.info);
         info->members[3].name = "pivots";
         o.info = info;
       },
       "has no member 'piviots'"},
      {"name that is not a string", [](ClassObject& o) { o.values[1] = Value::Int32(1); },
       "xmlPath: expected a string, found Int32"},
  };
  for (const Case& c : cases) {
    try {
      DecodeCharacterFile(Altered(c.change));
      ADD_FAILURE() << c.name << ": decoded without error";
    } catch (const FormatError& e) {
      // A substring match leaves the wording around the expected part free to change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": got \"" << e.what() << "\"";
    }
  }
  try {
    // A well-formed file whose root is another class must be refused with that class named.
    DecodeCharacterFile(nrbf_test::Fixture("stats_dotnet.dat"));
    ADD_FAILURE();
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("found an object of class 'PlayerStat'"), std::string::npos)
        << e.what();
  }
}

}  // namespace
