#include "menus/story_weeks.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/animation.h"
#include "engine/io/files.h"

namespace Gloamreel {

StoryWeeks StoryWeeks::Parse(const std::string& jsonText, int weekCount) {
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error("the catalogue is not valid JSON");
  const nlohmann::json* songs = &doc;
  if (doc.is_object()) {
    auto it = doc.find("songs");
    if (it == doc.end()) throw std::runtime_error("the catalogue has no \"songs\" list");
    songs = &*it;
  }
  if (!songs->is_array()) throw std::runtime_error("the catalogue's songs are not a list");

  struct Row {
    int week, track;
    std::size_t order;
    std::string title;
  };
  std::vector<Row> rows;
  std::map<std::string, std::string> opponents;
  for (std::size_t i = 0; i < songs->size(); ++i) {
    const nlohmann::json& s = (*songs)[i];
    const std::string where = "catalogue entry " + std::to_string(i);
    if (!s.is_object()) throw std::runtime_error(where + " is not an object");
    auto title = s.find("title");
    if (title == s.end() || !title->is_string()) throw std::runtime_error(where + " has no \"title\"");
    auto week = s.find("week");
    if (week == s.end()) week = s.find("stage");
    if (week == s.end() || !week->is_number_integer()) throw std::runtime_error(where + " has no \"week\"");
    auto track = s.find("track");
    if (track == s.end() || !track->is_number_integer()) throw std::runtime_error(where + " has no \"track\"");
    if (auto p2 = s.find("player2"); p2 != s.end() && p2->is_string())
      opponents[title->get<std::string>()] = p2->get<std::string>();
    const long long w = week->get<long long>();
    if (w < 0 || w >= weekCount) continue;
    rows.push_back({int(w), int(std::clamp<long long>(track->get<long long>(), -1000000, 1000000)), i,
                    title->get<std::string>()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.week != b.week) return a.week < b.week;
    return a.track < b.track;
  });
  StoryWeeks out;
  out.tracks.resize(std::size_t(std::max(weekCount, 0)));
  for (const Row& r : rows) out.tracks[std::size_t(r.week)].push_back(r.title);
  out.opponents = std::move(opponents);
  return out;
}

StoryWeeks StoryWeeks::Load(const std::string& path, int weekCount) {
  try {
    return Parse(engine::Files::ReadAllText(path), weekCount);
  } catch (const std::exception& e) {
    StoryWeeks out;
    out.tracks.resize(std::size_t(std::max(weekCount, 0)));
    out.error = std::string(e.what());
    if (out.error.find(path) == std::string::npos) out.error = path + ": " + out.error;
    return out;
  }
}

std::string StoryWeeks::DefaultPath() {
  return engine::Files::Join(engine::Files::Join(engine::Animation::assetRoot(), "songs"), "catalogue.json");
}

}  // namespace Gloamreel
