// The art generator itself: the same recipes give byte-identical sheets, unchanged sheets are
// left alone, a changed palette redraws only the sheets that use it, and a broken recipe fails
// with a message naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "art_test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator as a separate program against temporary folders and judges it by its exit
// code, its printed output and the files it leaves. Args builds the command line for these runs,
// quoting both paths so that spaces do not split them. Tests that change a recipe edit a private
// copy, rewrite it in full and then run the generator again on the same output folder.
std::string Args(const std::string& out, const std::string& recipes, const std::string& extra) {
  return "--out '" + out + "' --recipes '" + recipes + "' --jobs 2 " + extra;
}

TEST(ArtGenerator, DrawsByteIdenticalSheetsOnEveryRun) {
  // Two separate folders, so the second run cannot pick up anything the first one wrote.
  arttest::TempDir a, b;
  auto ra = arttest::RunGenerator(Args(a.path(), arttest::Recipes(), "--only notes,icons --force"));
  auto rb = arttest::RunGenerator(Args(b.path(), arttest::Recipes(), "--only notes,icons --force"));
  ASSERT_EQ(ra.exitCode, 0) << ra.output;
  ASSERT_EQ(rb.exitCode, 0) << rb.output;
  for (const char* f : {"notes.png", "notes.xml", "icons.png", "icons.xml", "manifest.json"}) {
    SCOPED_TRACE(f);
    std::string x = arttest::ReadFile(a.path() + "/" + f), y = arttest::ReadFile(b.path() + "/" + f);
    // Two empty strings would compare equal, so the files must have content before the comparison
    // means anything.
    EXPECT_FALSE(x.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary images.
    EXPECT_TRUE(x == y);
  }
  // One progress line per sheet drawn.
  EXPECT_NE(ra.output.find("notes"), std::string::npos);
  EXPECT_NE(ra.output.find("icons"), std::string::npos);
}

TEST(ArtGenerator, LeavesUnchangedSheetsAloneAndRedrawsWhatAPaletteChangeTouches) {
  arttest::TempDir out, recipes;
  std::string palettes = recipes.path() + "/palettes.json";
  fs::copy_file(arttest::Recipes(), palettes);
  auto first = arttest::RunGenerator(Args(out.path(), palettes, "--only notes,icons"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // Write times are the evidence that a sheet was left alone: a rewrite with identical bytes would
  // pass a content check but move the time.
  auto notesTime = fs::last_write_time(out.path() + "/notes.png");
  auto iconsTime = fs::last_write_time(out.path() + "/icons.png");
  std::string notesBefore = arttest::ReadFile(out.path() + "/notes.png");

  // Same arguments and no --force, so the generator is free to skip both sheets.
  auto again = arttest::RunGenerator(Args(out.path(), palettes, "--only notes,icons"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("notes"), std::string::npos);
  EXPECT_NE(again.output.find("up to date"), std::string::npos) << again.output;
  EXPECT_EQ(fs::last_write_time(out.path() + "/notes.png"), notesTime);
  EXPECT_EQ(fs::last_write_time(out.path() + "/icons.png"), iconsTime);

  // A new colour for the left lane: the notes use it, the icons do not.
  auto j = nlohmann::json::parse(arttest::ReadFile(palettes));
  j["lanes"]["left"] = "#00ff00";
  // The temporary stream is closed at the end of this statement, so the palette is fully on disk
  // before the generator starts.
  std::ofstream(palettes) << j.dump(1);
  auto changed = arttest::RunGenerator(Args(out.path(), palettes, "--only notes,icons"));
  ASSERT_EQ(changed.exitCode, 0) << changed.output;
  EXPECT_NE(arttest::ReadFile(out.path() + "/notes.png"), notesBefore);
  EXPECT_EQ(fs::last_write_time(out.path() + "/icons.png"), iconsTime);
  auto manifest = nlohmann::json::parse(arttest::ReadFile(out.path() + "/manifest.json"));
  // Only one sheet was redrawn, yet the manifest must still list both; a skipped sheet keeps its
  // entry.
  EXPECT_EQ(manifest["sheets"].size(), 2u);
}

TEST(ArtGenerator, ABrokenRecipeFailsNamingThePaletteAndTheColour) {
  arttest::TempDir out, recipes;
  std::string palettes = recipes.path() + "/palettes.json";
  auto j = nlohmann::json::parse(arttest::ReadFile(arttest::Recipes()));
  // Two faults in different palettes, one missing colour and one value that is not a usable
  // colour. Both messages are looked for in the same output, so the generator may not stop at the
  // first.
  j["lanes"].erase("down");
  j["bf"]["hair"] = "orange";
  std::ofstream(palettes) << j.dump(1);
  auto r = arttest::RunGenerator(Args(out.path(), palettes, "--only notes,bf"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("palette \"lanes\" has no colour \"down\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"hair\""), std::string::npos) << r.output;
  // The output folder began empty, so a manifest here could only come from the failed run.
  EXPECT_FALSE(fs::exists(out.path() + "/manifest.json"));

  // Opening the stream truncates the file, replacing the earlier recipe with text that cannot be
  // parsed; the message must then name the file.
  std::ofstream(palettes) << "{ not json";
  auto bad = arttest::RunGenerator(Args(out.path(), palettes, "--only notes"));
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.output.find("palettes.json"), std::string::npos) << bad.output;
}

}  // namespace
