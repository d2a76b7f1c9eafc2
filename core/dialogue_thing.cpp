#include "core/dialogue_thing.h"

#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/utf8.h"
#include "engine/io/json_fields.h"

namespace Gloamreel {
namespace {
using json = nlohmann::json;
using engine::JsonFields;
constexpr auto kIgnoreCase = JsonFields::KeyMatch::IgnoreCase;
// A dialogue file is an object of an array of objects: anything deeper is not one.
constexpr int kMaxDepth = 32;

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
  if (const auto nul = text.find('\0'); nul != std::string_view::npos)
    throw std::runtime_error("The dialogue file holds a NUL byte at offset " + std::to_string(nul));
  json doc;
  try {
    doc = json::parse(text.begin(), text.end(), [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) throw std::runtime_error("The dialogue file nests deeper than " + std::to_string(kMaxDepth) + " levels");
      return true;
    });
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("The dialogue file is not JSON: ") + e.what());
  }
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
