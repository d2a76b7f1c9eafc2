/*
 * Turns dialogue text into records and records back into text. FromJson parses the whole document
 * first, then walks the list and fills one Dialogue per entry through Text and Flag, which use the
 * record's own defaults as fallbacks. ToJson builds its text by hand, which fixes the key order,
 * and sends both strings of a line through JsonQuoted. A bad entry throws, so a partly read list
 * is not returned.
 */
#include "core/dialogue_thing.h"

#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/utf8.h"
#include "engine/io/json_document.h"
#include "engine/io/json_fields.h"

namespace Gloamreel {
namespace {
using json = nlohmann::json;
using engine::JsonFields;
constexpr auto kIgnoreCase = JsonFields::KeyMatch::IgnoreCase;

// A missing key and an explicit null count as the same thing, so Text and Flag return the fallback
// before a typed reader can reject the null.
bool IsNull(const json& j, const char* key) {
  const json* v = JsonFields::Member(j, key, kIgnoreCase);
  return !v || v->is_null();
}

std::string Text(const json& line, const char* key, const std::string& where, const std::string& fallback) {
  if (IsNull(line, key)) return fallback;
  std::string s = JsonFields::String(line, key, where, false, fallback, kIgnoreCase);
  if (s.find('\0') != std::string::npos) JsonFields::Fail(where + ": " + JsonFields::Quote(key) + " holds a NUL character");
  return s;
}

bool Flag(const json& line, const char* key, const std::string& where, bool fallback) {
  if (IsNull(line, key)) return fallback;
  return JsonFields::Bool(line, key, where, fallback, kIgnoreCase);
}
}  // namespace

DialogueThing DialogueThing::FromJson(std::string_view text) {
  // The game's one entry for outside JSON: a NUL byte anywhere is refused, so is text after
  // the document.
  const json doc = engine::JsonDocument::Parse(text, "The dialogue file is not a dialogue");
  if (!doc.is_object()) throw std::runtime_error("The dialogue file must hold a JSON object");
  DialogueThing thing;
  const json* lines = JsonFields::Member(doc, "dialogues", kIgnoreCase);
  if (!lines || lines->is_null()) return thing;
  if (!lines->is_array()) throw std::runtime_error("The dialogue file's \"dialogues\" must be a list of lines");
  thing.dialogues.reserve(lines->size());
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const json& l = (*lines)[i];
    const std::string where = "Dialogue line " + std::to_string(i + 1);
    if (!l.is_object()) throw std::runtime_error(where + " must be a JSON object");
    Dialogue d;
    // The freshly built record supplies each fallback, which keeps the default values in the
    // struct alone.
    d.character = Text(l, "character", where, d.character);
    d.isRight = Flag(l, "isRight", where, d.isRight);
    d.altAnim = Flag(l, "altAnim", where, d.altAnim);
    d.sentece = Text(l, "sentece", where, d.sentece);
    thing.dialogues.push_back(std::move(d));
  }
  return thing;
}

std::string JsonQuoted(std::string_view raw) {
  // Text typed or read in is UTF-8 already; anything else becomes U+FFFD rather than invalid JSON.
  const std::string s = engine::Utf8::IsValid(raw) ? std::string(raw) : engine::Utf8::Sanitize(raw);
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (const char ch : s) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the "below 0x20" test; the unsigned copy keeps them out of the escape branch.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string DialogueThing::ToJson() const {
  std::string out = "{\"dialogues\":[";
  for (std::size_t i = 0; i < dialogues.size(); ++i) {
    const Dialogue& d = dialogues[i];
    if (i) out += ',';
    out += "{\"character\":" + JsonQuoted(d.character);
    out += std::string(",\"isRight\":") + (d.isRight ? "true" : "false");
    out += std::string(",\"altAnim\":") + (d.altAnim ? "true" : "false");
    out += ",\"sentece\":" + JsonQuoted(d.sentece) + "}";
  }
  out += "]}";
  return out;
}

}  // namespace Gloamreel
