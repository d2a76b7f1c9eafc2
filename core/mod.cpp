/*
 * Reads the two text formats of a mod folder, and takes a mod's folder name from its path. The
 * JSON side is strict: each known key is checked for its type, and the first fault ends the read
 * with an error naming the place. The line reader accepts mixed line endings and insists only on
 * having at least one line.
 */
#include "core/mod.h"

#include <stdexcept>

#include "engine/io/json_document.h"
#include "engine/io/json_fields.h"

namespace Gloamreel {
namespace {

using engine::JsonFields;
using json = nlohmann::json;

// A string field matched ignoring case: absent or null is unset.
std::optional<std::string> Text(const json& j, const char* key, const std::string& where) {
  // Null and absent give the same unset result, while an empty string counts as set.
  const json* v = JsonFields::Member(j, key, JsonFields::KeyMatch::IgnoreCase);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) JsonFields::Fail(where + ": " + JsonFields::Quote(key) + " must be a string");
  return v->get<std::string>();
}

}  // namespace

ModData ModData::FromJson(std::string_view text) {
  const json doc = engine::JsonDocument::Parse(text, "meta.json");
  if (!doc.is_object()) JsonFields::Fail("meta.json must hold one JSON object");
  ModData d;
  d.title = Text(doc, "title", "meta.json");
  d.description = Text(doc, "description", "meta.json");
  d.homepage = Text(doc, "homepage", "meta.json");
  d.mod_version = Text(doc, "mod_version", "meta.json");
  const json* people = JsonFields::Member(doc, "contributors", JsonFields::KeyMatch::IgnoreCase);
  if (people && !people->is_null()) {
    if (!people->is_array()) JsonFields::Fail("meta.json: \"contributors\" must be a list");
    // The list is filled locally and stored only once every entry has passed. One malformed
    // contributor refuses the whole file, but one lacking a name or role is kept with that part
    // unset.
    std::vector<Contributor> list;
    for (std::size_t i = 0; i < people->size(); ++i) {
      const json& p = (*people)[i];
      const std::string where = "meta.json: contributor " + std::to_string(i + 1);
      if (!p.is_object()) JsonFields::Fail(where + " must be an object with \"name\" and \"role\"");
      list.push_back({Text(p, "name", where), Text(p, "role", where)});
    }
    d.contributors = std::move(list);
  }
  return d;
}

std::vector<std::string> WeekStuff::ReadLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has started and not yet ended
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      // The line is pushed even when empty, so blank lines keep their place: "a", break, break,
      // "b" gives three lines. The clear afterwards is needed because a moved-from string has no
      // specified content.
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      // Steps over the line feed of a pair, which would otherwise count as a second break and add
      // an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  // A file holding just one line break gives one empty line and so passes this test.
  if (lines.empty()) throw std::runtime_error("weekData.txt is empty: its first line is the week's name");
  return lines;
}

// Trailing slashes are dropped first, since "/mods/foo/" would otherwise give an empty name
// instead of "foo". A path of "/" alone does give an empty name.
std::string Mod::FolderName() const {
  std::string p = modPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const auto slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace Gloamreel
