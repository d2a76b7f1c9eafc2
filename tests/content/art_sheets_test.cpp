// The generated sprite sheets: every atlas parses, its frames lie inside its image and have
// unique names, the manifest only names frames that exist, and every picture the game's
// scenes ask for is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "engine/render/texture.h"

namespace {

// Checks the finished sheets from three sides: the atlas XML, the decoded pixels and the manifest
// that lists sheets and animations. ReadAtlas turns one XML file into an Atlas and gathers faults
// as text instead of asserting, so a test can report them under the sheet's name. SheetNames and
// the manifest decide which sheets are visited, and most tests then compare what the manifest says
// with what the atlas or image holds. The later tests need only the manifest or the files' sizes.
struct Atlas {
  std::string imagePath;
  int width = 0, height = 0;
  // Names in document order, repeats included; the manifest test turns this into positions.
  std::vector<std::string> order;
  std::map<std::string, int> count;  // frames per name (duplicates > 1)
  struct Stored {
    std::string name;
    int x, y, width, height;
  };
  std::vector<Stored> frames;
  std::vector<std::string> problems;
};

// A file that does not parse or has the wrong root returns early with one problem, no frames and a
// size of 0 by 0. Later faults are added up, so one call can report several frames.
Atlas ReadAtlas(const std::string& sheet) {
  Atlas a;
  std::string xmlPath = arttest::SpritesDir() + "/" + sheet + ".xml";
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_file(xmlPath.c_str());
  if (!res) {
    a.problems.push_back(xmlPath + ": " + res.description());
    return a;
  }
  pugi::xml_node root = doc.child("TextureAtlas");
  if (!root) {
    a.problems.push_back(xmlPath + ": root is not TextureAtlas");
    return a;
  }
  a.imagePath = root.attribute("imagePath").value();
  // The size is read from the image file, not from the XML, so the bounds below are those of the
  // real picture.
  arttest::PngSize size = arttest::ReadPngSize(arttest::SpritesDir() + "/" + a.imagePath);
  a.width = size.width;
  a.height = size.height;
  for (pugi::xml_node st : root.children("SubTexture")) {
    std::string name = st.attribute("name").value();
    a.order.push_back(name);
    ++a.count[name];
    for (const char* attr : {"x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight"})
      if (!st.attribute(attr)) a.problems.push_back(name + ": no " + attr);
    // The fallbacks are values the next check refuses, so a missing or unreadable number cannot
    // pass as a valid rectangle.
    int x = st.attribute("x").as_int(-1), y = st.attribute("y").as_int(-1);
    int w = st.attribute("width").as_int(0), h = st.attribute("height").as_int(0);
    // The right and bottom edges are exclusive: in an image 64 wide, x 56 with width 8 gives 64
    // and fits, while x 57 gives 65 and is reported.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > a.width || y + h > a.height)
      a.problems.push_back(name + " is not inside the " + std::to_string(a.width) + "x" + std::to_string(a.height) +
                           " image: " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                           std::to_string(h));
    // The stored part is the shown part of a whole frame: it lies inside it.
    const int left = -st.attribute("frameX").as_int(1), top = -st.attribute("frameY").as_int(1);
    // The frame offsets are stored as zero or negative numbers, so negating them gives the clear
    // margin before the stored part. With frameX -3, width 10 and frameWidth 12, 3 + 10 = 13
    // exceeds 12 and is a problem. A missing offset falls back to 1, which becomes -1 and fails
    // too.
    const int fw = st.attribute("frameWidth").as_int(0), fh = st.attribute("frameHeight").as_int(0);
    if (left < 0 || top < 0 || left + w > fw || top + h > fh)
      a.problems.push_back(name + ": its stored part does not lie inside its whole frame");
    a.frames.push_back({name, x, y, w, h});
  }
  return a;
}

// The manifest is kept in a local variable so that the array stays alive throughout the loop over
// it.
std::vector<std::string> SheetNames() {
  std::vector<std::string> names;
  const nlohmann::json manifest = arttest::Manifest();
  for (auto& s : manifest["sheets"]) names.push_back(s["name"]);
  return names;
}

TEST(ArtSheets, EveryAtlasParsesAndItsFramesLieInsideItsImageWithUniqueNames) {
  auto names = SheetNames();
  // An empty list would let the loop below pass without looking at a sheet.
  ASSERT_FALSE(names.empty());
  for (const std::string& sheet : names) {
    SCOPED_TRACE(sheet);
    Atlas a = ReadAtlas(sheet);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(a.problems.empty()) << a.problems.front();
    EXPECT_EQ(a.imagePath, sheet + ".png");
    EXPECT_LE(a.width, 4096);
    EXPECT_LE(a.height, 4096);
    EXPECT_FALSE(a.order.empty());
    for (auto& [name, n] : a.count) EXPECT_EQ(n, 1) << "frame name used " << n << " times: " << name;
  }
}

// Sheets store their frames trimmed: each stored part shows a pixel in or next to its first and
// last row and column (the generator trims what it drew; packing a sheet into a palette may
// clear its faintest edge pixels). A frame showing nothing is one clear pixel.
TEST(ArtSheets, FramesAreStoredWithoutTheirClearMargins) {
  // The number of clear rows or columns tolerated at each edge: 2 passes, 3 fails.
  constexpr int kSlack = 2;
  for (const std::string& sheet : SheetNames()) {
    SCOPED_TRACE(sheet);
    const Atlas a = ReadAtlas(sheet);
    auto image = engine::Texture::LoadFromFile(arttest::SpritesDir() + "/" + a.imagePath);
    ASSERT_TRUE(image);
    const std::vector<std::uint8_t>& px = image->pixels();
    // Pixels are four bytes each, row after row, with alpha last. In an image 100 wide, the pixel
    // at x 2, y 1 has its alpha at (100 + 2) * 4 + 3 = 411. Any alpha above zero counts as
    // showing, however faint.
    auto shows = [&](int x, int y) { return px[(std::size_t(y) * image->width() + x) * 4 + 3] != 0; };
    for (const Atlas::Stored& f : a.frames) {
      // The single clear pixel that stands for an empty frame would otherwise be judged by its
      // margins.
      if (f.width == 1 && f.height == 1) continue;
      // Clear rows and columns at each edge.
      int top = 0, bottom = 0, left = 0, right = 0;
      // Takes a row of the whole sheet, not of the frame, but scans only the columns this frame
      // occupies, so neighbouring frames do not count.
      auto clearRow = [&](int y) {
        for (int x = f.x; x < f.x + f.width; ++x)
          if (shows(x, y)) return false;
        return true;
      };
      auto clearColumn = [&](int x) {
        for (int y = f.y; y < f.y + f.height; ++y)
          if (shows(x, y)) return false;
        return true;
      };
      while (top < f.height && clearRow(f.y + top)) ++top;
      while (bottom < f.height && clearRow(f.y + f.height - 1 - bottom)) ++bottom;
      while (left < f.width && clearColumn(f.x + left)) ++left;
      while (right < f.width && clearColumn(f.x + f.width - 1 - right)) ++right;
      // The loops stop at the frame's own size, so a fully clear part of 5 by 5 counts 5 on each
      // side and fails instead of running on into other frames.
      EXPECT_LE(std::max({top, bottom, left, right}), kSlack)
          << f.name << " keeps clear margins: " << top << " top, " << bottom << " bottom, " << left << " left, " << right
          << " right";
    }
  }
}

// The renderer reads a sheet it has not decoded from its file in bands of rows: they hold the
// very pixels a whole decode gives.
TEST(ArtSheets, ReadInBandsTheyGiveThePixelsOfAWholeDecode) {
  for (const char* sheet : {"hud", "icons", "notes", "title"}) {
    SCOPED_TRACE(sheet);
    const std::string path = arttest::SpritesDir() + "/" + sheet + ".png";
    const auto whole = engine::Texture::LoadFromFile(path);
    ASSERT_TRUE(whole);
    const auto later = engine::Texture::LoadShared(path, engine::Texture::Decode::WhenNeeded);
    // Without this the test could pass on a texture that was already decoded, and the band reader
    // would not be tried on undecoded data.
    ASSERT_TRUE(later && !later->hasPixels());
    // Filled with a marker instead of zeros, because a skipped band of clear pixels would
    // otherwise look correct.
    std::vector<std::uint8_t> banded(whole->byteSize(), 0xAB);
    int next = 0;
    // Each band must begin where the last one ended. An image 100 rows high could come as 37, 37
    // and 26 rows, starting at 0, 37 and 74; shorter bands are also accepted.
    const bool read = later->ReadInBands(37, [&](int first, int rows, const std::uint8_t* rgba) {
      EXPECT_EQ(first, next) << "bands in order, none skipped";
      EXPECT_LE(rows, 37);
      // The target offset is in bytes: in an image 10 wide, a band starting at row 37 goes to 37 *
      // 10 * 4 = 1480.
      std::copy(rgba, rgba + std::size_t(rows) * later->width() * 4, banded.begin() + std::ptrdiff_t(first) * later->width() * 4);
      next = first + rows;
    });
    ASSERT_TRUE(read);
    // The check inside the callback cannot notice bands missing at the end; this one does.
    EXPECT_EQ(next, whole->height());
    EXPECT_TRUE(banded == whole->pixels()) << "the banded pixels differ";
    EXPECT_FALSE(later->hasPixels()) << "reading in bands keeps nothing";
  }
}

TEST(ArtSheets, ManifestAnimationsNameExistingFramesInSheetOrder) {
  const nlohmann::json manifest = arttest::Manifest();
  for (auto& s : manifest["sheets"]) {
    std::string sheet = s["name"];
    SCOPED_TRACE(sheet);
    Atlas a = ReadAtlas(sheet);
    EXPECT_EQ(s["width"].get<int>(), a.width);
    EXPECT_EQ(s["height"].get<int>(), a.height);
    std::map<std::string, std::size_t> position;
    // Maps each frame name to its place in the atlas, so that order can be compared by number.
    for (std::size_t i = 0; i < a.order.size(); ++i) position[a.order[i]] = i;
    std::set<std::string> animNames;
    for (auto& anim : s["animations"]) {
      std::string name = anim["name"];
      EXPECT_TRUE(animNames.insert(name).second) << "animation twice: " << name;
      EXPECT_GT(anim["fps"].get<double>(), 0) << name;
      ASSERT_TRUE(anim["loop"].is_boolean()) << name;
      double px = anim["pivot"][0], py = anim["pivot"][1];
      EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name;
      // Starts at 0 and is compared with "at least", so an animation may begin at the sheet's
      // first frame. Gaps are allowed; only going backwards fails.
      std::size_t last = 0;
      int index = 0;
      for (auto& f : anim["frames"]) {
        std::string frame = f;
        // "<animation name><4-digit index>", numbered from 0 in play order.
        char digits[8];
        // Index 7 gives "0007", so the eighth frame of "BF Idle" must be "BF Idle0007". The index
        // also serves as the frame count after the loop.
        std::snprintf(digits, sizeof digits, "%04d", index++);
        EXPECT_EQ(frame, name + digits);
        // Must come before the lookups below, since operator[] on the map would insert an unknown
        // name at position 0.
        ASSERT_TRUE(position.count(frame)) << "manifest names a missing frame " << frame;
        EXPECT_TRUE(position[frame] >= last) << frame << " is out of sheet order";
        last = position[frame];
      }
      EXPECT_GT(index, 0) << name << " has no frames";
    }
  }
}

// What the scenes of the game ask for, sheet by sheet.
TEST(ArtSheets, EveryPictureTheGameNeedsIsDrawn) {
  // Animation names by sheet, taken from the manifest. The lists that follow only fill the wanted
  // pairs; the comparison happens once, at the end.
  std::map<std::string, std::set<std::string>> have;
  const nlohmann::json manifest = arttest::Manifest();
  for (auto& s : manifest["sheets"])
    for (auto& a : s["animations"]) have[s["name"]].insert(a["name"].get<std::string>());
  std::vector<std::pair<std::string, std::string>> want;
  const char* lanes[4] = {"Left", "Down", "Up", "Right"};
  for (const char* l : lanes) {
    // rfind with position 0 tests for a prefix, so "Touch Left" and "Touch Strip Left" are wanted
    // in ui, and the other four kinds in notes.
    for (const char* k : {"Note ", "Hold ", "Hold End ", "Splash ", "Touch ", "Touch Strip "})
      want.push_back({std::string(k).rfind("Touch", 0) == 0 ? "ui" : "notes", k + std::string(l)});
    for (const char* st : {" Normal", " Pressed", " Hit"}) want.push_back({"notes", std::string("Receptor ") + l + st});
  }
  for (const char* r : {"Rating Sick", "Rating Good", "Rating Bad", "Rating Shit", "Countdown Ready", "Countdown Set",
                        "Countdown Go", "Health Bar Back", "Health Bar Fill", "Combo Digit", "Bot Play"})
    want.push_back({"hud", r});
  for (const char* d : {"Difficulty Easy", "Difficulty Normal", "Difficulty Hard", "Week Rate Us", "Week Get Mods"})
    want.push_back({"story", d});
  for (const char* m : {"Title Logo", "Title Background", "Press Return Idle", "Press Return Pressed", "Intro Backdrop"})
    want.push_back({"title", m});
  for (const char* b : {"Menu Story Mode", "Menu Freeplay", "Menu Options", "Menu Tools"})
    for (const char* st : {" Idle", " Selected", " Clicked"}) want.push_back({"mainmenu", b + std::string(st)});
  for (const char* d : {"Dialogue Box Appear", "Dialogue Box Left", "Dialogue Box Right", "Dialogue Box Left Alt",
                        "Dialogue Box Right Alt", "Dialogue Box Disappear", "Portrait bf"})
    want.push_back({"dialogue", d});
  for (const char* u : {"Pause Panel", "Fade Black", "Fade White", "Lock", "Button Retry", "Button Skip", "Button Menu"})
    want.push_back({"ui", u});
  want.push_back({"gameover", "Game Over Background"});
  const std::vector<std::string> opponents = {"coach",  "neighbor", "lanternkeeper", "skater", "sailor",    "glitch",
                                              "gardener", "keeper", "yeti",          "smith",  "astronomer"};
  const std::vector<std::string> stages = {"Rehearsal", "Backyard",   "LanternHall", "Rooftop", "Boardwalk", "Arcade",
                                           "Greenhouse", "Lighthouse", "Snowfield",   "Foundry", "Observatory"};
  // Icons are wanted for the three named here and the eleven opponents: 14 characters with two
  // icons each, 28 in all.
  std::vector<std::string> cast = {"bf", "gf", "dad"};
  cast.insert(cast.end(), opponents.begin(), opponents.end());
  for (const std::string& id : cast) {
    want.push_back({"icons", "Icon " + id});
    want.push_back({"icons", "Icon " + id + " Losing"});
  }
  for (const std::string& id : opponents) {
    std::string p = id;
    // Sheets use the lower-case id while their animations start with a capital: sheet "coach"
    // holds "Coach Idle". The copy keeps the id intact for the sheet name.
    p[0] = char(std::toupper(p[0]));
    for (const char* a : {" Idle", " Sing Left", " Sing Down", " Sing Up", " Sing Right"}) want.push_back({id, p + a});
  }
  for (const char* a : {" Idle", " Sing Left", " Sing Down", " Sing Up", " Sing Right"}) want.push_back({"dad", std::string("Dad") + a});
  for (const char* a : {"Sing Left", "Sing Down", "Sing Up", "Sing Right"}) {
    want.push_back({"bf", std::string("BF ") + a});
    want.push_back({"bf", std::string("BF ") + a + " Miss"});
  }
  for (const char* a : {"BF Idle", "BF Dead", "BF Dead Loop", "BF Dead Confirm"}) want.push_back({"bf", a});
  for (const char* a : {"GF Dance Left", "GF Dance Right", "GF Cry"}) want.push_back({"gf", a});
  for (const std::string& s : stages) {
    want.push_back({"stage_" + s, s + " Back"});
    want.push_back({"stage_" + s, s + " Floor"});
    want.push_back({"story", "Week " + s});
  }
  // The story menu's previews, by opponent: every stage's and dad.
  for (const std::string& id : opponents) want.push_back({"story", "Preview " + id});
  want.push_back({"story", "Preview dad"});
  // Looking up an absent sheet creates an empty set, so it is reported as lacking each wanted
  // animation instead of ending the test.
  for (auto& [sheet, anim] : want) EXPECT_TRUE(have[sheet].count(anim)) << sheet << " lacks " << anim;
  // Every stage has at least one beat-reacting prop beside its two layers.
  for (const std::string& s : stages) EXPECT_GE(have["stage_" + s].size(), 3u) << s;
}

// Pivots are fractions of the frame. The exact comparison is sound because 0.5 and 0 have exact
// binary forms.
TEST(ArtSheets, CharactersStandOnTheirFeetAndNotesTurnAboutTheirCentre) {
  const nlohmann::json manifest = arttest::Manifest();
  int characters = 0;
  for (auto& s : manifest["sheets"]) {
    // A sheet without a kind gets an empty string and is treated as no character, so the key is
    // optional.
    bool character = s.value("kind", "") == "character";
    characters += character;
    for (auto& a : s["animations"]) {
      std::string name = a["name"];
      double px = a["pivot"][0], py = a["pivot"][1];
      if (character) {
        EXPECT_EQ(px, 0.5) << name;
        EXPECT_EQ(py, 0.0) << name;
      } else if (s["name"] == "notes") {
        EXPECT_EQ(px, 0.5) << name;
        EXPECT_EQ(py, 0.5) << name;
      }
    }
  }
  // Guards the checks above: if sheets lost their "character" kind, the pivots would go unexamined
  // and the loop would still pass.
  EXPECT_EQ(characters, 14);
}

TEST(ArtSheets, TheSpritesStayWithinTheirShareOfTheContentBudget) {
  // Adds up each regular file directly in the folder, so atlases and the manifest count as well as
  // images, while subfolders are not entered. The sum must stay below 15 * 1024 * 1024 =
  // 15,728,640 bytes.
  std::uintmax_t bytes = 0;
  for (auto& e : std::filesystem::directory_iterator(arttest::SpritesDir()))
    if (e.is_regular_file()) bytes += e.file_size();
  EXPECT_LT(bytes, 15u * 1024 * 1024);
}

}  // namespace
