// Names read from content resolve inside their own folder and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/io/asset_paths.h"
#include "engine/io/asset_resolver.h"
#include "engine/io/files.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// What Resolve threw, or "" when it did not.
std::string Refusal(const AssetResolver& r, std::string_view name, AssetResolver::Names names) {
  // Only runtime_error counts as a refusal; an exception of another type escapes and fails the
  // test.
  try {
    r.Resolve(name, names);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Gives each test a fresh data folder with one mod in it. The harness is a member, so it exists
// before SetUp asks for its folder. No icon.png is made in the mod, which lets the tests tell a
// permitted name from a file that exists.
class Resolver : public ::testing::Test {
 protected:
  void SetUp() override {
    mod = Files::Join(h.dataDir(), "Mods/Moth");
    Files::CreateDirectories(Files::Join(mod, "Characters/moth"));
    // The name "etc/passwd" looks as if it stays inside the mod, so it can only be refused by
    // following this link.
    std::filesystem::create_directory_symlink("/etc", Files::Join(mod, "etc"));
    Files::WriteAtomic(Files::Join(mod, "Characters/moth/character.xml"), std::string("<TextureAtlas/>"));
  }
  engine::testing::Harness h;
  std::string mod;
};

TEST_F(Resolver, RefusesNamesThatLeaveTheFolderOrAreNotPlain) {
  const AssetResolver r(mod, "the mod folder \"Moth\"");
  using N = AssetResolver::Names;
  struct Case {
    std::string name;
    N names;
    const char* refusal;  // nullptr: resolves
  };
  // The same name can fail for different reasons: ".." lies outside under Paths but is no file
  // name under Plain. "Characters/.." goes down one and up one, ending in the mod folder, while a
  // second ".." leaves it. The explicit length keeps the NUL inside the string, where a plain
  // literal would end at it.
  const Case cases[] = {
      {"icon.png", N::Plain, nullptr},
      {"Characters/moth/character.xml", N::Paths, nullptr},
      {"Characters/../icon.png", N::Paths, nullptr},  // climbs, but stays inside
      {"", N::Paths, "an empty file name"},
      {"/etc/passwd", N::Paths, "must be relative to"},
      {"../Other/icon.png", N::Paths, "lies outside"},
      {"Characters/../../Other/icon.png", N::Paths, "lies outside"},
      {"..", N::Paths, "lies outside"},
      {"etc/passwd", N::Paths, "lies outside"},  // through a link
      {std::string("icon.png\0.txt", 12), N::Paths, "NUL"},
      {"Characters/moth", N::Plain, "plain file name"},
      {"Characters\\moth", N::Plain, "plain file name"},
      {"..", N::Plain, "is not a file name"},
      {".", N::Plain, "is not a file name"},
      {"/icon.png", N::Plain, "plain file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = Refusal(r, c.name, c.names);
    if (!c.refusal) {
      EXPECT_EQ(why, "");
      // The name is appended as written, so "Characters/../icon.png" keeps its "..". The file need
      // not exist.
      EXPECT_EQ(r.Resolve(c.name, c.names), mod + "/" + c.name);
      continue;
    }
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_NE(why.find("the mod folder \"Moth\""), std::string::npos) << "the message names the folder: " << why;
  }
  EXPECT_NE(Refusal(AssetResolver(), "icon.png", N::Paths), "") << "a resolver without a folder refuses";
}

TEST_F(Resolver, AModsFilesAreItsOwnOrNothing) {
  const std::string builtIn = Files::Join(h.dataDir(), "assets");
  const std::string other = Files::Join(h.dataDir(), "Mods/Other");
  Files::WriteAtomic(Files::Join(builtIn, "icon.png"), std::string("built-in"));
  Files::WriteAtomic(Files::Join(other, "icon.png"), std::string("other mod"));
  const AssetResolver moth(mod), otherMod(other);

  // FindFile has three outcomes, checked here in turn: a path for a file that exists, nullopt for
  // a permitted name with no file behind it, and an exception for a name that leaves the folder.
  EXPECT_EQ(moth.FindFile("icon.png", AssetResolver::Names::Plain), std::nullopt)
      << "neither the built-in icon nor another mod's";
  EXPECT_EQ(otherMod.FindFile("icon.png"), other + "/icon.png");
  EXPECT_EQ(moth.FindFile("Characters/moth"), std::nullopt) << "a folder is not a file";
  EXPECT_THROW(moth.FindFile("../Other/icon.png"), std::runtime_error) << "refused, not merely missing";

  // A subfolder's resolver stays inside it, and the subfolder inside the mod.
  const AssetResolver character = moth.Subfolder("Characters/moth");
  EXPECT_EQ(character.FindFile("character.xml"), mod + "/Characters/moth/character.xml");
  // Three steps up from Mods/Moth/Characters/moth reach Mods, where Other/icon.png does exist, so
  // the exception cannot come from a missing file.
  EXPECT_THROW(character.Resolve("../../../Other/icon.png"), std::runtime_error);
  EXPECT_THROW(moth.Subfolder("../Other"), std::runtime_error);
}

TEST_F(Resolver, BuiltInAssetsResolveAgainstTheAssetRoot) {
  // The asset root is shared by the whole process, so it is put back at the end. The checks in
  // between use EXPECT, because a failing ASSERT would return early and leave later tests with
  // this root.
  const std::string saved = AssetPaths::root();
  AssetPaths::SetRoot(mod);
  EXPECT_EQ(AssetPaths::Resolve("sprites/bf.xml"), mod + "/sprites/bf.xml");
  EXPECT_EQ(AssetPaths::Resolve("/tmp/given/by/code.png"), "/tmp/given/by/code.png") << "code may name any file";
  EXPECT_EQ(AssetPaths::ResolveContent("sprites/bf.xml"), mod + "/sprites/bf.xml");
  EXPECT_EQ(AssetPaths::BuiltIn().root(), mod);
  for (const char* bad : {"/tmp/x.png", "../x.png"}) {
    try {
      AssetPaths::ResolveContent(bad);
      // ADD_FAILURE records the failure without throwing, so the handler below doesn't see it and
      // the loop goes on to the next name.
      ADD_FAILURE() << bad << " was accepted from a content file";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("the asset folder"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  AssetPaths::SetRoot(saved);
}

}  // namespace
