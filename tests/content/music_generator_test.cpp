// The music generator itself: the same recipe gives the same bytes, unchanged items are
// skipped, and broken recipes stop it with the file and the problem.

#include <gtest/gtest.h>

#include "music_test_support.h"

namespace {

using namespace music_test;

// A short song keeps these runs quick.
const char* const kShortSong = R"({"title": "Test Tune", "stage": 0, "track": 0, "bpm": 150, "key": "D minor",
  "seconds": 30, "style": "synthwave", "seed": 42, "player2": "dad", "changes": [{"section": 6, "bpm": 120}]})";

// Replaces a file that is already there, which the tests use to change a recipe in place. The
// stream is a temporary, so the file is closed before the generator is started.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

TEST(MusicGenerator, SameRecipeGivesByteIdenticalFiles) {
  ASSERT_TRUE(fs::exists(Generator())) << Generator();
  TempDir tmp("determinism");
  fs::path recipe = tmp.path / "test-tune.json";
  Write(recipe, kShortSong);
  // Two output folders make both runs do the full work; a second run into the same folder would be
  // skipped as up to date.
  for (const char* out : {"a", "b"}) {
    RunResult r = RunCommand(Quote(Generator()) + " --song " + Quote(recipe) + " --out " + Quote(tmp.path / out));
    ASSERT_EQ(r.status, 0) << r.output;
  }
  int files = 0;
  for (const char* f : {"Inst.ogg", "Voices.ogg", "easy.json", "normal.json", "hard.json", "melody.json"}) {
    std::string a = ReadFile(tmp.path / "a" / "songs" / "test-tune" / f);
    std::string b = ReadFile(tmp.path / "b" / "songs" / "test-tune" / f);
    // ReadFile gives empty text for a file that is not there, so without this check two missing
    // files would pass as identical.
    EXPECT_FALSE(a.empty()) << f;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole sound files.
    EXPECT_TRUE(a == b) << f << " differs between two runs";
    ++files;
  }
  EXPECT_EQ(files, 6);

  // Another seed is another song.
  std::string other = kShortSong;
  // Replaces the first "42" in the text, which is the seed. A new number placed earlier in the
  // short song must not contain those digits.
  other.replace(other.find("42"), 2, "43");
  Write(recipe, other);
  RunResult r = RunCommand(Quote(Generator()) + " --song " + Quote(recipe) + " --out " + Quote(tmp.path / "c"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(ReadFile(tmp.path / "a" / "songs" / "test-tune" / "melody.json"),
            ReadFile(tmp.path / "c" / "songs" / "test-tune" / "melody.json"));
}

TEST(MusicGenerator, SkipsWhatIsUpToDateAndRemakesWhatChanged) {
  TempDir tmp("stamps");
  fs::path recipe = tmp.path / "test-tune.json";
  Write(recipe, kShortSong);
  // The same command runs four times into one folder, because whether a song is skipped depends on
  // what the earlier runs left there. The steps build on each other and cannot be reordered.
  const std::string cmd = Quote(Generator()) + " --song " + Quote(recipe) + " --out " + Quote(tmp.path / "out");
  RunResult first = RunCommand(cmd);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("made \"Test Tune\""), std::string::npos) << first.output;
  RunResult second = RunCommand(cmd);
  EXPECT_NE(second.output.find("up to date"), std::string::npos) << second.output;
  fs::remove(tmp.path / "out" / "songs" / "test-tune" / "hard.json");
  RunResult third = RunCommand(cmd);
  EXPECT_NE(third.output.find("made"), std::string::npos) << "a missing file is made again: " << third.output;
  EXPECT_TRUE(fs::exists(tmp.path / "out" / "songs" / "test-tune" / "hard.json"));
  std::string changed = kShortSong;
  // The recipe keeps its file name and just its text changes, so the remake must come from
  // noticing the new content.
  changed.replace(changed.find("Test Tune"), 9, "Test Tone");
  Write(recipe, changed);
  RunResult fourth = RunCommand(cmd);
  EXPECT_NE(fourth.output.find("made \"Test Tone\""), std::string::npos) << fourth.output;
}

TEST(MusicGenerator, BrokenRecipesStopWithTheFileAndTheProblem) {
  struct Case {
    const char* what;
    // The first match of from is replaced, and it has to occur in the short song: a failed find
    // would make replace throw. Changing kShortSong therefore means checking these cases too. For
    // the tempo case, "bpm": 150 becomes 15, while the 120 in the tempo change stays.
    std::string from, to;  // replaced in the short song ("" from: the whole text)
    const char* message;
  };
  const Case cases[] = {
      {"not JSON", "", "{\"title\": ", "is not valid JSON"},
      {"missing title", "\"title\": \"Test Tune\",", "", "missing \"title\""},
      {"misspelt key", "\"seed\"", "\"sed\"", "unknown key \"sed\""},
      {"tempo out of range", "\"bpm\": 150", "\"bpm\": 15", "\"bpm\" is 15"},
      {"bad key", "D minor", "H minor", "\"key\" is \"H minor\""},
      {"bad mode", "D minor", "D sideways", "the mode must be"},
      {"unknown style", "synthwave", "polka", "unknown \"style\" \"polka\""},
      {"tempo change past the end", "\"section\": 6", "\"section\": 60", "tempo change at section 60"},
      {"title with a dot", "Test Tune", "Test.Tune", "may not hold"},
      {"seconds as text", "\"seconds\": 30", "\"seconds\": \"30\"", "\"seconds\" must be a number"},
  };
  TempDir tmp("broken");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = kShortSong;
    if (c.from.empty()) text = c.to;
    else text.replace(text.find(c.from), c.from.size(), c.to);
    fs::path recipe = tmp.path / "broken-song.json";
    Write(recipe, text);
    RunResult r = RunCommand(Quote(Generator()) + " --song " + Quote(recipe) + " --out " + Quote(tmp.path / "out"));
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("broken-song.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // The cases share one output folder, so a song made by one of them would still be there for
    // the next check.
    EXPECT_FALSE(fs::exists(tmp.path / "out" / "songs" / "broken-song")) << "nothing is made from a broken recipe";
  }
}

TEST(MusicGenerator, TheCatalogueRefusesClashingSongs) {
  struct Case {
    const char* what;
    std::string second;  // the second recipe, beside the short song at stage 0 track 0
    const char* message;
  };
  std::string same = kShortSong;
  std::string sameTrack = kShortSong;
  // The recipes build on each other: this one differs from the short song in its title alone,
  // leaving stage and track to clash. The next one moves it to track 2, so tracks 0 and 2 exist
  // and track 1 is the gap.
  sameTrack.replace(sameTrack.find("Test Tune"), 9, "Other Tune");
  std::string gap = sameTrack;
  gap.replace(gap.find("\"track\": 0"), 10, "\"track\": 2");
  const Case cases[] = {
      {"same title", same, "title \"Test Tune\" is already used"},
      {"same stage and track", sameTrack, "stage 0 track 0 is already taken"},
      {"a gap in the tracks", gap, "stage 0 has no track 1 before track 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so the folder is removed after each case and no recipe carries over
    // into the next catalogue.
    TempDir tmp("catalogue");
    Write(tmp.path / "assets" / "songs" / "a-song.json", kShortSong);
    Write(tmp.path / "assets" / "songs" / "b-song.json", c.second);
    // Clashes need more than one song, so this passes a whole recipe folder with --assets instead
    // of one file with --song.
    RunResult r = RunCommand(Quote(Generator()) + " --assets " + Quote(tmp.path / "assets") + " --out " + Quote(tmp.path / "out"));
    EXPECT_NE(r.status, 0) << r.output;
    // The second recipe is the one that must be named, not the song it clashes with.
    EXPECT_NE(r.output.find("b-song.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
