// The include rule: every include of the source tree points at its own layer or one below.
// GLOAMREEL_LAYER_EDGES=1 prints the layer-to-layer edges of the tree as the check found them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/layers/include_scan.h"

namespace {
namespace fs = std::filesystem;

const std::vector<std::string> kScanned = {"app",  "scenes", "editors", "menus", "mods",  "play", "core",
                                           "chart", "engine", "tools",   "tests", "bench", "fuzz"};

// A small source tree in a temporary folder.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("gloamreel-layers-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    // One header in every layer, and a header that only holds static inline state.
    for (const char* f : {"app/a.h", "scenes/s.h", "editors/e.h", "menus/m.h", "mods/d.h", "play/p.h", "core/c.h",
                          "chart/t.h", "engine/g.h", "tools/gen/w.h", "core/sub/b.h"})
      Write(f, "#pragma once\n");
    Write("play/state.h", "#pragma once\nstruct PlayState { static inline int lives = 3; };\n");
  }
  void TearDown() override { fs::remove_all(root); }

  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  std::vector<std::string> Problems() { return layers::CheckAll(layers::ScanTree(root, kScanned)); }

  fs::path root;
};

TEST_F(Tree, EachIncludeIsJudgedByTheOrder) {
  struct Case {
    const char* file;
    const char* line;
    const char* problem;  // a piece of the message, or "" when the include is fine
  };
  const Case cases[] = {
      // Down the order is fine, the same layer too.
      {"app/x.cpp", "#include \"scenes/s.h\"", ""},
      {"scenes/x.cpp", "#include \"editors/e.h\"", ""},
      {"editors/x.cpp", "#include \"menus/m.h\"", ""},
      {"menus/x.cpp", "#include \"mods/d.h\"", ""},
      {"mods/x.cpp", "#include \"play/p.h\"", ""},
      {"play/x.cpp", "#include \"core/c.h\"", ""},
      {"core/x.cpp", "#include \"chart/t.h\"", ""},
      {"core/y.cpp", "#include \"engine/g.h\"", ""},
      {"menus/y.cpp", "#include \"engine/g.h\"", ""},
      {"engine/x.cpp", "#include \"engine/g.h\"", ""},
      {"core/sub/y.cpp", "#include \"b.h\"", ""},  // beside the including file
      {"chart/x.cpp", "#include <nlohmann/json.hpp>", ""},
      // Up the order.
      {"core/z.cpp", "#include \"menus/m.h\"", "core/z.cpp:2: #include \"menus/m.h\": points up, from core/ to menus/"},
      {"play/y.cpp", "#include \"mods/d.h\"", "points up, from play/ to mods/"},
      {"play/z.cpp", "#include \"menus/m.h\"", "points up, from play/ to menus/"},
      {"mods/y.cpp", "#include \"menus/m.h\"", "points up, from mods/ to menus/"},
      {"menus/z.cpp", "#include \"editors/e.h\"", "points up, from menus/ to editors/"},
      {"scenes/y.cpp", "#include \"app/a.h\"", "points up, from scenes/ to app/"},
      {"engine/y.cpp", "#include \"core/c.h\"", "points up, from engine/ to core/"},
      {"chart/y.cpp", "#include \"play/p.h\"", "points up, from chart/ to play/"},
      // A header that only reads static inline state links without the layer's library; it
      // is still an include of that layer.
      {"core/w.cpp", "#include \"play/state.h\"", "points up, from core/ to play/"},
      // Sideways between the two bottom layers.
      {"chart/z.cpp", "#include \"engine/g.h\"", "points sideways, from chart/ to engine/"},
      {"engine/z.cpp", "#include \"chart/t.h\"", "points sideways, from engine/ to chart/"},
      // Spellings that reach the same files.
      {"core/v.cpp", "#include \"../menus/m.h\"", "core/v.cpp:2: #include \"../menus/m.h\" (menus/m.h): points up"},
      {"core/u.cpp", "#include <menus/m.h>", "points up, from core/ to menus/"},
      {"core/t.cpp", "  #  include \"menus/m.h\"", "points up, from core/ to menus/"},
      {"core/s.cpp", "#include INCLUDE_OF_MENUS", "core/s.cpp:2: #include INCLUDE_OF_MENUS: a computed include"},
      {"tools/gen/u.cpp", "#include FT_FREETYPE_H  // FreeType's own", ""},
      {"engine/w.cpp", "#include \"nowhere.h\"", "names no file of the source tree"},
      {"engine/v.cpp", "#include \"tests/layers/fake.h\"", "may not include tests/"},
      // tools/ may use the engine and the chart library, nothing of the game.
      {"tools/gen/x.cpp", "#include \"engine/g.h\"", ""},
      {"tools/gen/y.cpp", "#include \"chart/t.h\"", ""},
      {"tools/gen/z.cpp", "#include \"w.h\"", ""},
      {"tools/gen/v.cpp", "#include \"core/c.h\"", "nothing of the game (core/)"},
      // Tests, benchmarks and fuzz targets may include any layer; the engine's and the chart
      // library's own suites only their layer.
      {"tests/play/x.cpp", "#include \"app/a.h\"", ""},
      {"bench/x.cpp", "#include \"app/a.h\"", ""},
      {"fuzz/x.cpp", "#include \"scenes/s.h\"", ""},
      {"tests/engine/x.cpp", "#include \"engine/g.h\"", ""},
      {"tests/engine/y.cpp", "#include \"play/p.h\"", "tests/engine/ tests engine/ alone"},
      {"tests/chart/x.cpp", "#include \"engine/g.h\"", "tests/chart/ tests chart/ alone"},
  };
  Write("tests/layers/fake.h", "#pragma once\n");
  for (const Case& c : cases) Write(c.file, std::string("// a file\n") + c.line + "\n");
  const std::vector<std::string> problems = Problems();
  for (const Case& c : cases) {
    std::vector<std::string> mine;
    for (const std::string& p : problems)
      if (p.rfind(std::string(c.file) + ":", 0) == 0) mine.push_back(p);
    if (*c.problem == '\0') {
      EXPECT_TRUE(mine.empty()) << c.file << ": " << c.line << " was refused: " << (mine.empty() ? "" : mine[0]);
    } else {
      ASSERT_EQ(mine.size(), 1u) << c.file << ": " << c.line;
      EXPECT_NE(mine[0].find(c.problem), std::string::npos) << mine[0];
    }
  }
}

TEST_F(Tree, OnlyRealDirectivesCount) {
  Write("core/x.cpp",
        "// #include \"menus/m.h\"\n"
        "/* a block comment\n"
        "#include \"menus/m.h\"\n"
        "*/\n"
        "const char* kJson = R\"json({\n"
        "#include \"menus/m.h\"\n"
        "})json\";\n"
        "const char* kText = \"#include \\\"menus/m.h\\\"\";\n"
        "#include \"core/c.h\"  // #include \"menus/m.h\"\n"
        "/* one line */ int x = 0;\n"
        "#include \"mods/d.h\"\n");
  const auto includes = layers::ScanFile(root, "core/x.cpp");
  ASSERT_EQ(includes.size(), 2u);
  EXPECT_EQ(includes[0].line, 9);
  EXPECT_EQ(includes[0].target, "core/c.h");
  EXPECT_EQ(includes[1].line, 11);
  EXPECT_EQ(Problems(), std::vector<std::string>{
                            "core/x.cpp:11: #include \"mods/d.h\": points up, from core/ to mods/ (order: " +
                            std::string(layers::kOrderText) + ")"});
}

TEST_F(Tree, EdgesCountIncludeLinesBetweenLayers) {
  Write("menus/x.cpp", "#include \"menus/m.h\"\n#include \"play/p.h\"\n#include \"play/state.h\"\n#include <vector>\n");
  Write("play/x.cpp", "#include \"core/c.h\"\n#include \"engine/g.h\"\n");
  Write("tools/gen/x.cpp", "#include \"engine/g.h\"\n");
  Write("tests/play/x.cpp", "#include \"play/p.h\"\n");
  const layers::EdgeCounts edges = layers::Edges(layers::ScanTree(root, kScanned));
  const layers::EdgeCounts expected = {
      {{"menus", "play"}, 2}, {{"play", "core"}, 1}, {{"play", "engine"}, 1}, {{"tools", "engine"}, 1}};
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(layers::FormatEdges(edges),
            "layer edges (include lines from one layer into another):\n"
            "  menus -> play       2\n"
            "  play -> core        1\n"
            "  play -> engine      1\n"
            "  tools -> engine     1\n");
}

// The game's own tree keeps the rule.
TEST(SourceTree, EveryIncludeKeepsTheLayerOrder) {
  const fs::path root = GLOAMREEL_SOURCE_DIR;
  const std::vector<layers::Include> includes = layers::ScanTree(root, kScanned);
  // The scan must see the tree: every layer folder that has files shows include lines.
  std::set<std::string> seen;
  for (const auto& inc : includes) seen.insert(layers::FolderOf(inc.file));
  for (const layers::Layer& l : layers::kLayers)
    if (fs::is_directory(root / l.folder)) EXPECT_TRUE(seen.count(l.folder)) << "no includes read under " << l.folder;

  for (const std::string& problem : layers::CheckAll(includes)) ADD_FAILURE() << problem;
  if (const char* show = std::getenv("GLOAMREEL_LAYER_EDGES"); show && *show && std::string(show) != "0")
    std::cout << layers::FormatEdges(layers::Edges(includes));
}

}  // namespace
