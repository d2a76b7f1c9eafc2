/*
 * Turns the text of a stage file into a Level and back. Reading goes from FromJson through Object
 * and Vector down to Single, each handing on a description of where it is so that an error names
 * the exact place. Faults inside a levelObjects entry cost only that entry, while faults elsewhere
 * end the read. Writing builds the text by hand, which fixes the key order, with Number and Text
 * guarding the values that JSON cannot hold as they are.
 */
#include "core/level.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/io/json_document.h"
#include "engine/io/json_fields.h"

namespace Gloamreel {
namespace {

using engine::JsonFields;
using json = nlohmann::json;
constexpr auto kAnyCase = JsonFields::KeyMatch::IgnoreCase;

// The range is tested while the value is still a double, because converting a double beyond
// float's range is undefined. An absent key reads as 0.
float Single(const json& j, const char* key, const std::string& where) {
  const double d = JsonFields::Number(j, key, where, 0, kAnyCase);
  if (std::fabs(d) > double(FLT_MAX)) JsonFields::Fail(where + ": " + JsonFields::Quote(key) + " is beyond single precision");
  return float(d);
}

// An absent or null vector is the default one, but a present value of another kind is an error.
// The location grows on the way down, so a bad x is reported under its object, then its vector,
// then its key.
SerializableVector2 Vector(const json& j, const char* key, const std::string& where) {
  const json* v = JsonFields::Member(j, key, kAnyCase);
  if (!v || v->is_null()) return {};
  const std::string at = where.empty() ? JsonFields::Quote(key) : where + ": " + JsonFields::Quote(key);
  if (!v->is_object()) JsonFields::Fail(at + " must be an object with \"x\" and \"y\"");
  return {Single(*v, "x", at), Single(*v, "y", at)};
}

ExportableLevelObject Object(const json& j, const std::string& where) {
  if (!j.is_object()) JsonFields::Fail(where + " is not an object");
  ExportableLevelObject o;
  o._position = Vector(j, "_position", where);
  o._scale = Vector(j, "_scale", where);
  o.layer = JsonFields::Int(j, "layer", where, 0, kAnyCase);
  o.defID = JsonFields::Int(j, "defID", where, 0, kAnyCase);
  o.hasAnimation = JsonFields::Bool(j, "hasAnimation", where, false, kAnyCase);
  // A null name stays unset, just like an absent one. An empty string is kept as a set, empty
  // name.
  if (const json* name = JsonFields::Member(j, "imageName", kAnyCase); name && !name->is_null()) {
    if (!name->is_string()) JsonFields::Fail(where + ": \"imageName\" must be a string");
    o.imageName = name->get<std::string>();
  }
  return o;
}

std::string Number(float f) {
  // JSON has no infinities or NaN: a stage holding one cannot be written.
  if (!std::isfinite(f)) throw std::invalid_argument("a stage position or scale is not a finite number");
  // to_chars ignores the locale, so the decimal mark is always a point, and it gives the shortest
  // digits that read back as the same float: 0.1f becomes "0.1". It adds no terminating NUL, hence
  // the end pointer. 32 characters are enough for any float in this form.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string VectorJson(const SerializableVector2& v) { return "{\"x\":" + Number(v.x) + ",\"y\":" + Number(v.y) + "}"; }

// The JSON library adds the quotes and escapes. With the replace handler, invalid UTF-8 becomes
// the replacement character; the default handler would throw and the stage could not be written.
std::string Text(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::string ExportableLevelObject::SheetXmlName(const std::string& imageName) {
  const auto dot = imageName.find_last_of('.');
  const auto slash = imageName.find_last_of("/\\");
  // A dot before the last separator belongs to a folder name. In "v1.2/tree" the dot is at 2 and
  // the slash at 4, so the result is "v1.2/tree.xml" and not "v1.xml".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return imageName + ".xml";
  return imageName.substr(0, dot) + ".xml";
}

Level Level::FromJson(std::string_view text, std::vector<std::string>* skipped) {
  const json doc = engine::JsonDocument::Parse(text, "stage.json");
  if (!doc.is_object()) JsonFields::Fail("stage.json must hold one JSON object");
  Level l;
  // The field's own initial value is passed as the fallback, so the default name is stated only in
  // the struct.
  l.levelName = JsonFields::String(doc, "levelName", "stage.json", false, l.levelName, kAnyCase);
  l.stagePath = JsonFields::String(doc, "stagePath", "stage.json", false, l.stagePath, kAnyCase);
  if (const json* objects = JsonFields::Member(doc, "levelObjects", kAnyCase); objects && !objects->is_null()) {
    if (!objects->is_array()) JsonFields::Fail("stage.json: \"levelObjects\" must be a list");
    std::vector<ExportableLevelObject> list;
    for (std::size_t i = 0; i < objects->size(); ++i) {
      // Counted from 1 for people reading the message: index 2 is "object 3".
      const std::string where = "object " + std::to_string(i + 1);
      try {
        // Object returns before anything is appended, so an entry that throws halfway leaves no
        // partial object in the list.
        list.push_back(Object((*objects)[i], where));
      } catch (const std::runtime_error& e) {
        if (skipped) skipped->push_back(e.what());
      }
    }
    // The list is set even when every entry was skipped. Unset therefore means that the key was
    // absent or null.
    l.levelObjects = std::move(list);
  }
  // The five markers are read outside the try block, so one malformed marker refuses the whole
  // file.
  l.bfPos = Vector(doc, "bfPos", "stage.json");
  l.gfPos = Vector(doc, "gfPos", "stage.json");
  l.enemyPos = Vector(doc, "enemyPos", "stage.json");
  l.enemyCamPos = Vector(doc, "enemyCamPos", "stage.json");
  l.bfCamPos = Vector(doc, "bfCamPos", "stage.json");
  return l;
}

// Reading the result back gives an empty list where levelObjects was unset and an empty string
// where imageName was unset, so such a Level does not compare equal to its copy. A number that is
// not finite throws before any text is returned.
std::string Level::ToJson() const {
  std::string s = "{\"levelName\":" + Text(levelName) + ",\"stagePath\":" + Text(stagePath) + ",\"levelObjects\":[";
  if (levelObjects) {
    for (std::size_t i = 0; i < levelObjects->size(); ++i) {
      const ExportableLevelObject& o = (*levelObjects)[i];
      if (i) s += ",";
      s += "{\"_position\":" + VectorJson(o._position) + ",\"_scale\":" + VectorJson(o._scale) +
           ",\"layer\":" + std::to_string(o.layer) + ",\"defID\":" + std::to_string(o.defID) +
           ",\"hasAnimation\":" + (o.hasAnimation ? "true" : "false") + ",\"imageName\":" + Text(o.imageName.value_or("")) +
           "}";
    }
  }
  s += "],\"bfPos\":" + VectorJson(bfPos) + ",\"gfPos\":" + VectorJson(gfPos) + ",\"enemyPos\":" + VectorJson(enemyPos) +
       ",\"enemyCamPos\":" + VectorJson(enemyCamPos) + ",\"bfCamPos\":" + VectorJson(bfCamPos) + "}";
  return s;
}

}  // namespace Gloamreel
