// modgen: writes the text files and the character records of the game's example mod, from its
// recipe in assets/mods/<mod>/mod.json, into the mod folder the art generator has drawn into:
//
//   modgen --recipe assets/mods/NightMarket/mod.json --out DIR
//
//   DIR/meta.json                       the recipe's "meta"
//   DIR/Characters/C/character.dat      the record of character C: each of its five animations
//                                       lists the frames of its sheet (character.xml, drawn
//                                       first) whose base name the recipe gives, in sheet order
//   DIR/Weeks/W/weekData.txt            the week's name, then its songs
//   DIR/Songs/S/stage.txt               the stage a song plays on (musicgen makes the rest)
//   DIR/Stages/G/stage.json             the recipe's stage, on one line, as the stage editor writes
//
// A character record is the class ExportableVantryCharacter as .NET's binary formatter stores
// it (the game's character loader and .NET both read it).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/sprite_sheet_xml.h"
#include "engine/io/files.h"
#include "engine/io/nrbf_collections.h"
#include "engine/io/nrbf_writer.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // keeps the recipe's key order (a stage file's is its record's)
using engine::nrbf::TypeInfo;
using engine::nrbf::TypeName;
using engine::nrbf::Value;

// The name under which the game's records name their code module.
constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kAnimations[5] = {"idle", "Sing Left", "Sing Down", "Sing Up", "Sing Right"};

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// A plain file or folder name from the recipe.
const std::string& Plain(const std::string& name, const char* what) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    Fail(std::string(what) + " \"" + name + "\" must be a plain name");
  return name;
}

std::string BaseName(const std::string& frame) {
  std::size_t end = frame.size();
  while (end > 0 && frame[end - 1] >= '0' && frame[end - 1] <= '9') --end;
  return frame.substr(0, end);
}

struct Record {
  std::string characterName, xmlPath;
  std::vector<std::pair<std::string, std::vector<std::string>>> animations;
};

Value ToNrbf(const Record& r) {
  const TypeName text = TypeName::String();
  const TypeName vector = TypeName::User("SerializableVector2", kGameLibrary);
  const TypeName textList = TypeName::ListOf(text);
  const TypeName vectorList = TypeName::ListOf(vector);
  Value comparer = engine::nrbf::MakeEqualityComparer(text);
  auto vectorInfo = std::make_shared<engine::nrbf::ClassInfo>();
  vectorInfo->name = "SerializableVector2";
  vectorInfo->libraryName = kGameLibrary;
  vectorInfo->members = {{"x", TypeInfo::Primitive(engine::nrbf::PrimitiveType::Single)},
                         {"y", TypeInfo::Primitive(engine::nrbf::PrimitiveType::Single)}};
  std::vector<std::pair<Value, Value>> frames, pivots;
  for (const auto& [name, list] : r.animations) {
    std::vector<Value> names, points;
    for (const std::string& f : list) {
      names.push_back(Value::String(f));
      auto p = std::make_shared<engine::nrbf::ClassObject>();
      p->info = vectorInfo;
      p->values = {Value::Single(0), Value::Single(0)};  // no pivot offsets recorded yet
      points.push_back(Value::Object(std::move(p)));
    }
    frames.emplace_back(Value::String(name), engine::nrbf::MakeList(text, std::move(names)));
    pivots.emplace_back(Value::String(name), engine::nrbf::MakeList(vector, std::move(points)));
  }
  return engine::nrbf::MakeObject(
      "ExportableVantryCharacter", kGameLibrary,
      {{"characterName", TypeInfo::String()},
       {"xmlPath", TypeInfo::String()},
       {"animations", TypeName::DictionaryOf(text, textList).MemberType()},
       {"piviots", TypeName::DictionaryOf(text, vectorList).MemberType()}},
      {Value::String(r.characterName), Value::String(r.xmlPath),
       engine::nrbf::MakeDictionary(text, textList, std::move(frames), comparer),
       engine::nrbf::MakeDictionary(text, vectorList, std::move(pivots), comparer)});
}

void Write(const std::string& path, const std::string& text) {
  engine::Files::CreateDirectories(fs::path(path).parent_path().string());
  engine::Files::WriteAtomic(path, text);
  std::printf("modgen: %s\n", path.c_str());
}

// Folders of an earlier recipe (a song renamed, a stage taken out) go, so the mod holds what its
// recipe says and no more.
void RemoveStale(const std::string& out, const char* kind, const json& list, const char* key) {
  const fs::path dir = fs::path(out) / kind;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> keep;
  for (const json& item : list) keep.push_back(item.at(key).get<std::string>());
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_directory() || std::find(keep.begin(), keep.end(), e.path().filename().string()) != keep.end()) continue;
    fs::remove_all(e.path(), ec);
    std::printf("modgen: removed %s (no longer in the recipe)\n", e.path().string().c_str());
  }
}

void Character(const json& c, const std::string& out) {
  const std::string folder = Plain(c.at("folder").get<std::string>(), "a character folder");
  const std::string dir = out + "/Characters/" + folder;
  const engine::SpriteSheetXml sheet = engine::SpriteSheetXml::Parse(engine::Files::ReadAllText(dir + "/character.xml"));
  const int repeat = c.value("repeat", 1);
  if (repeat < 1 || repeat > 8) Fail("character \"" + folder + "\": \"repeat\" must be 1 to 8");
  Record r;
  r.characterName = c.at("characterName").get<std::string>();
  r.xmlPath = "Characters/" + folder + "/character.xml";
  const json& anims = c.at("animations");
  for (const char* name : kAnimations) {
    const std::string base = anims.at(name).get<std::string>();
    std::vector<std::string> list;
    for (const engine::SpriteSheetXmlFrame& f : sheet.frames)
      if (f.name && BaseName(*f.name) == base) list.insert(list.end(), std::size_t(repeat), *f.name);
    if (list.empty()) Fail("character \"" + folder + "\": its sheet has no frames named \"" + base + "\"");
    r.animations.emplace_back(name, std::move(list));
  }
  const std::vector<std::uint8_t> bytes = engine::nrbf::Serialize(ToNrbf(r));
  engine::Files::WriteAtomic(dir + "/character.dat", bytes);
  std::printf("modgen: %s/character.dat (%zu bytes)\n", dir.c_str(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string recipe, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--recipe" && i + 1 < argc) recipe = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else {
      std::fprintf(stderr, "usage: modgen --recipe MOD.json --out MODFOLDER\n");
      return 2;
    }
  }
  if (recipe.empty() || out.empty()) {
    std::fprintf(stderr, "usage: modgen --recipe MOD.json --out MODFOLDER\n");
    return 2;
  }
  try {
    const json r = json::parse(engine::Files::ReadAllText(recipe));
    RemoveStale(out, "Characters", r.value("characters", json::array()), "folder");
    RemoveStale(out, "Weeks", r.value("weeks", json::array()), "folder");
    RemoveStale(out, "Songs", r.value("songs", json::array()), "name");
    RemoveStale(out, "Stages", r.value("stages", json::array()), "folder");
    Write(out + "/meta.json", r.at("meta").dump(2) + "\n");
    for (const json& c : r.value("characters", json::array())) Character(c, out);
    for (const json& w : r.value("weeks", json::array())) {
      std::string text = w.at("name").get<std::string>() + "\n";
      for (const json& t : w.at("tracks")) text += t.get<std::string>() + "\n";
      Write(out + "/Weeks/" + Plain(w.at("folder").get<std::string>(), "a week folder") + "/weekData.txt", text);
    }
    for (const json& s : r.value("songs", json::array()))
      if (s.contains("stage"))
        Write(out + "/Songs/" + Plain(s.at("name").get<std::string>(), "a song") + "/stage.txt",
              Plain(s.at("stage").get<std::string>(), "a stage") + "\n");
    for (const json& g : r.value("stages", json::array()))
      Write(out + "/Stages/" + Plain(g.at("folder").get<std::string>(), "a stage folder") + "/stage.json",
            g.at("stage").dump() + "\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "modgen: error: %s: %s\n", recipe.c_str(), e.what());
    return 1;
  }
  return 0;
}
