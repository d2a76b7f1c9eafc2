#include "app/cli_songs.h"

#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/io/files.h"

int RunSongsCommand(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: gloamreel songs\n");
    return 2;
  }
  const std::string path = engine::Animation::ResolveAssetPath("songs/catalogue.json");
  if (!engine::Files::IsFile(path)) {
    std::fprintf(stderr,
                 "gloamreel songs: the song catalogue \"%s\" is missing; the content build makes it "
                 "(./x build)\n",
                 path.c_str());
    return 1;
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(engine::Files::ReadAllText(path));
    const nlohmann::json& songs = doc.is_object() ? doc.at("songs") : doc;
    if (!songs.is_array()) throw std::runtime_error("its songs are not a list");
    std::string out;
    for (const nlohmann::json& s : songs) {
      nlohmann::ordered_json line;
      line["title"] = s.at("title").get<std::string>();
      for (const char* key : {"stage", "track", "week"}) line[key] = s.at(key).get<int>();
      line["bpm"] = s.at("bpm");
      line["seconds"] = s.at("seconds");
      if (!line["bpm"].is_number() || !line["seconds"].is_number())
        throw std::runtime_error("\"" + line["title"].get<std::string>() + "\" has no numeric bpm or seconds");
      out += line.dump() + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloamreel songs: \"%s\" cannot be read: %s\n", path.c_str(), e.what());
    return 1;
  }
}
