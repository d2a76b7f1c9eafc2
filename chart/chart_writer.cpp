/*
 * Builds the chart's JSON by appending to one string, front to back. AppendChart writes the root
 * and calls down through song, sections and notes; each helper adds one complete value and leaves
 * commas and key names to its caller.
 */
#include "chart/chart_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace Gloamreel::Json {
namespace {

void Int(std::string& out, std::int64_t v) {
  // A 64-bit integer needs at most 20 characters, so the conversion cannot run out of room, and
  // to_chars ignores the locale.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Bool(std::string& out, bool v) { out += v ? "true" : "false"; }

// Invalid UTF-8 set into a record by code becomes U+FFFD instead of a broken file.
void String(std::string& out, const std::optional<std::string>& s) {
  if (!s) {
    out += "null";
    return;
  }
  // The JSON library adds the quotes and escapes; -1 asks for output without line breaks.
  out += nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Section(std::string& out, const Note& n) {
  out += "{\"mustHitSection\":";
  Bool(out, n.MustHitSection);
  out += ",\"typeOfSection\":";
  Int(out, n.TypeOfSection);
  out += ",\"lengthInSteps\":";
  Int(out, n.LengthInSteps);
  out += ",\"sectionNotes\":";
  if (!n.sectionNotes) {
    out += "null";
  } else {
    out += '[';
    bool firstNote = true;
    for (const auto& triple : *n.sectionNotes) {
      if (!firstNote) out += ',';
      firstNote = false;
      out += '[';
      // Writes however many numbers the note holds, not a fixed three.
      for (std::size_t k = 0; k < triple.size(); ++k) {
        if (k) out += ',';
        triple[k].AppendTo(out);
      }
      out += ']';
    }
    out += ']';
  }
  if (n.Bpm) {
    out += ",\"bpm\":";
    Int(out, *n.Bpm);
  }
  if (n.ChangeBpm) {
    out += ",\"changeBPM\":";
    Bool(out, *n.ChangeBpm);
  }
  out += '}';
}

void Sections(std::string& out, const std::optional<SectionList>& list) {
  if (!list) {
    out += "null";
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i) out += ',';
    if ((*list)[i])
      Section(out, *(*list)[i]);
    else
      out += "null";
  }
  out += ']';
}

void SongObject(std::string& out, const Song& s) {
  out += "{\"player2\":";
  String(out, s.Player2);
  out += ",\"player1\":";
  String(out, s.Player1);
  out += ",\"speed\":";
  Int(out, s.Speed);
  out += ",\"needsVoices\":";
  Bool(out, s.NeedsVoices);
  out += ",\"sectionLengths\":";
  // Inserted as it stands, so it must already be valid JSON, as the array text stored by the
  // reader is.
  out += s.SectionLengths ? *s.SectionLengths : std::string("null");
  out += ",\"song\":";
  String(out, s.SongSong);
  out += ",\"notes\":";
  Sections(out, s.Notes);
  out += ",\"bpm\":";
  Int(out, s.Bpm);
  out += ",\"sections\":";
  Int(out, s.Sections);
  out += '}';
}

}  // namespace

// Adds to what out already holds and does not clear it.
void AppendChart(std::string& out, const Song::Root& root) {
  out += "{\"song\":";
  if (root.song)
    SongObject(out, *root.song);
  else
    out += "null";
  out += ",\"bpm\":";
  Int(out, root.bpm);
  out += ",\"sections\":";
  Int(out, root.sections);
  out += ",\"notes\":";
  Sections(out, root.notes);
  out += '}';
}

std::string WriteChart(const Song::Root& root) {
  std::string out;
  AppendChart(out, root);
  return out;
}

}  // namespace Gloamreel::Json
