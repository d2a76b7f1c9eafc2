/*
 * Reads and writes lane-array charts as JSON. Reading parses the text, checks the single fields,
 * then fills four lanes of notes and holds by lane number; writing goes through the same lane
 * accessors and key tables. A value of the wrong kind ends the read with LaneArrayChartError,
 * whereas a note too large for a float is only listed in the result's problems. Missing and null
 * keys leave the chart's defaults in place.
 */
#include "core/lane_array_chart.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/io/json_document.h"

namespace Gloamreel {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& message) { throw LaneArrayChartError("lane-array chart: " + message); }

std::string Where(const char* key, std::size_t index) { return std::string(key) + "[" + std::to_string(index) + "]"; }

// A whole number within 32 bits (120 and 120.0 alike).
bool WholeInt32(const json& v, std::int32_t& out) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < kMin || i > kMax) return false;
    out = std::int32_t(i);
    return true;
  }
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    if (u > std::uint64_t(kMax)) return false;
    out = std::int32_t(u);
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 120.0 passes and 120.5 fails the floor comparison. The range test must come before the cast,
    // since converting a double that does not fit the integer is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < kMin || d > kMax) return false;
    out = std::int32_t(d);
    return true;
  }
  return false;
}

// A finite number as a 32-bit float; false for what a float cannot hold.
bool FiniteFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Compared while still a double: 1e39 is a valid double but lies beyond the largest float, about
  // 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// A note that is a number but does not fit a float is replaced by 0 and reported instead of being
// dropped, so the steps after it keep their indexes. An entry that is not a number at all throws.
void ReadNotes(const json& doc, const char* key, std::vector<float>& out, std::vector<std::string>& problems) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return;
  if (!it->is_array()) Fail("\"" + std::string(key) + "\" is not an array");
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& v = (*it)[i];
    if (!v.is_number()) Fail(Where(key, i) + " is not a number");
    float f = 0;
    if (!FiniteFloat(v, f)) {
      problems.push_back(Where(key, i) + " is not a finite 32-bit number; that step is read as empty");
      f = 0;
    }
    out.push_back(f);
  }
}

// Holds have no lenient path: one entry such as 1.5 or a string ends the whole read.
void ReadHolds(const json& doc, const char* key, std::vector<std::int32_t>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return;
  if (!it->is_array()) Fail("\"" + std::string(key) + "\" is not an array");
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    std::int32_t n = 0;
    if (!WholeInt32((*it)[i], n)) Fail(Where(key, i) + " is not a whole 32-bit number");
    out.push_back(n);
  }
}

void AppendFloat(std::string& out, float f) {
  if (f == 0) f = 0;  // -0 is written as 0 (it reads back as the integer 0 anyway)
  char buf[32];
  // to_chars gives the shortest text that reads back as the same float, whatever the locale. It
  // writes no terminator, so the append is bounded by r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  out.append(buf, r.ptr);
}

// Starts with a comma, so another member must already have been written to the object.
template <class T>
void AppendArray(std::string& out, const char* key, const std::vector<T>& values) {
  out += ",\"";
  out += key;
  out += "\":[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    // std::to_string would write a float with six fixed decimals, turning 0.1 into 0.100000 and
    // very small values into zero.
    if constexpr (std::is_same_v<T, float>)
      AppendFloat(out, values[i]);
    else
      out += std::to_string(values[i]);
  }
  out += ']';
}

}  // namespace

// The order here is left, down, up, right. The same lane number picks the JSON key in the reader
// and the writer, so the key tables must follow this order too. A lane outside 0 to 3 makes at()
// throw std::out_of_range; a negative one becomes a huge index first.
std::vector<float>& Exported::notes(int lane) {
  return *std::array<std::vector<float>*, 4>{&notesLeft, &notesDown, &notesUp, &notesRight}.at(std::size_t(lane));
}
// Casting const away is harmless here because the other overload only selects a member, and the
// result is const again.
const std::vector<float>& Exported::notes(int lane) const { return const_cast<Exported*>(this)->notes(lane); }
std::vector<std::int32_t>& Exported::holds(int lane) {
  return *std::array<std::vector<std::int32_t>*, 4>{&holdNotesLeft, &holdNotesDown, &holdNotesUp, &holdNotesRight}.at(
      std::size_t(lane));
}
const std::vector<std::int32_t>& Exported::holds(int lane) const { return const_cast<Exported*>(this)->holds(lane); }

LaneArrayReadResult ReadLaneArrayChart(const std::string& text) {
  LaneArrayReadResult result;
  // Only white space is an empty chart; anything else (a NUL byte included) must be JSON.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return result;
  json doc;
  try {
    doc = engine::JsonDocument::Parse(text, "lane-array chart");
  } catch (const std::exception& e) {
    // Rethrown so that callers see one exception type for malformed JSON and for a wrong chart
    // shape.
    throw LaneArrayChartError(e.what());
  }
  if (!doc.is_object()) Fail("the document is not a JSON object");
  Exported& c = result.chart;

  if (auto it = doc.find("songName"); it != doc.end() && !it->is_null()) {
    if (!it->is_string()) Fail("\"songName\" is not a string");
    c.songName = it->get<std::string>();
  }
  if (auto it = doc.find("bpm"); it != doc.end() && !it->is_null()) {
    if (!WholeInt32(*it, c.bpm)) Fail("\"bpm\" is not a whole 32-bit number");
  }
  if (auto it = doc.find("scrollSpeed"); it != doc.end() && !it->is_null()) {
    if (!FiniteFloat(*it, c.scrollSpeed)) Fail("\"scrollSpeed\" is not a finite 32-bit number");
  }
  for (int lane = 0; lane < 4; ++lane) {
    ReadNotes(doc, kLaneArrayNotesKeys[std::size_t(lane)], c.notes(lane), result.problems);
    ReadHolds(doc, kLaneArrayHoldKeys[std::size_t(lane)], c.holds(lane));
  }
  return result;
}

std::string WriteLaneArrayChart(const Exported& c) {
  std::string out = "{\"songName\":";
  // The replace handler turns invalid UTF-8 in the name into U+FFFD; the default handler would
  // throw.
  out += json(c.songName).dump(-1, ' ', false, json::error_handler_t::replace);
  out += ",\"bpm\":" + std::to_string(c.bpm);
  out += ",\"scrollSpeed\":";
  AppendFloat(out, c.scrollSpeed);
  // Two separate loops put all four note arrays ahead of the hold arrays in the text.
  for (int lane = 0; lane < 4; ++lane) AppendArray(out, kLaneArrayNotesKeys[std::size_t(lane)], c.notes(lane));
  for (int lane = 0; lane < 4; ++lane) AppendArray(out, kLaneArrayHoldKeys[std::size_t(lane)], c.holds(lane));
  out += '}';
  return out;
}

// Page 1, step 2 gives -(2400 + 300) = -2700. Sixteen steps of 150 make one page, so page 0, step
// 16 equals page 1, step 0. The very first slot would come out as 0, the value ReadNotes stores
// for an empty step, so it gets 0.1 instead.
float LaneArrayPosition(int page, int step) {
  if (page == 0 && step == 0) return 0.1f;
  return static_cast<float>(-(2400 * page + 150 * step));
}

}  // namespace Gloamreel
