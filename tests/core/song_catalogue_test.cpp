// The stock song catalogue's shared reader.
#include <gtest/gtest.h>

#include "core/song_catalogue.h"

using Gloamreel::CatalogueRow;
using Gloamreel::ParseCatalogueRows;

TEST(SongCatalogue, ReadsBothShapesAndKeepsWhatEachRowHas) {
  for (const char* text : {R"([{"title":"A","stage":1,"track":2,"bpm":104.5,"player2":"dad"}])",
                           R"({"songs":[{"title":"A","stage":1,"track":2,"bpm":104.5,"player2":"dad"}]})"}) {
    auto rows = ParseCatalogueRows(text);
    ASSERT_EQ(rows.size(), 1u) << text;
    const CatalogueRow& r = rows[0];
    EXPECT_EQ(r.title, "A");
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.track, 2);
    EXPECT_FALSE(r.week);
    EXPECT_EQ(r.bpm, 104.5);
    EXPECT_EQ(r.player2, "dad");
    EXPECT_FALSE(r.folder);
    EXPECT_EQ(r.Require(r.stage, "stage"), 1);
    try {
      r.Require(r.week, "week");
      ADD_FAILURE() << "a missing field must be named";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "song \"A\" has no \"week\"");
    }
  }
}

TEST(SongCatalogue, BadCataloguesNameTheProblem) {
  struct Case { const char* text; const char* says; };
  const Case cases[] = {
      {"{oops", "not JSON"},
      {R"({"tracks":[]})", "no \"songs\" list"},
      {R"({"songs":3})", "not a list"},
      {R"([1])", "song 0 is not an object"},
      {R"([{"stage":0}])", "song 0 has no \"title\""},
      {R"([{"title":"T","stage":"zero"}])", "song \"T\": \"stage\" has the wrong type"},
      {R"([{"title":"T","track":1.5}])", "\"track\" has the wrong type"},
      {R"([{"title":"T","folder":7}])", "\"folder\" has the wrong type"},
  };
  for (const Case& c : cases) {
    try {
      ParseCatalogueRows(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}
