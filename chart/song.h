#pragma once
// The records of a chart file, field for field as the JSON holds them.
//
// A chart is one object: the root record (Song::Root) carrying the song record (Song), whose
// "notes" list the sections (Note) in play order; each section lists its notes as
// [time, lane, length] triples of exact decimals. Records are plain data; nullable JSON
// values are optional<> (strings, lists) or shared_ptr (objects), so a record written back
// holds null exactly where the file did.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/decimal.h"

namespace Gloamreel::Json {

// One section of the song: sixteen steps owned by one of the two singers.
struct Note {
  bool MustHitSection = false;  // true: the player's section; false: the opponent's
  std::int64_t TypeOfSection = 0;
  std::int64_t LengthInSteps = 0;
  // [time ms, lane, hold length ms] per note; a read triple may carry extra numbers.
  std::optional<std::vector<std::vector<Decimal>>> sectionNotes;
  std::optional<std::int64_t> Bpm;  // new tempo from this section on, when ChangeBpm
  std::optional<bool> ChangeBpm;
};

using SectionList = std::vector<std::shared_ptr<Note>>;  // elements may be null

struct Song {
  struct Root;

  Song(std::optional<std::string> player2, std::optional<std::string> player1, std::int64_t speed,
       bool voices, std::optional<std::string> songName, std::int64_t bpm);

  std::optional<std::string> Player2;  // the opponent character
  std::optional<std::string> Player1;  // the player character
  std::int64_t Speed = 0;              // scroll speed factor
  bool NeedsVoices = false;
  // The "sectionLengths" array exactly as read (compact JSON text), or null.
  std::optional<std::string> SectionLengths;
  std::optional<std::string> SongSong;  // the song's name
  std::optional<SectionList> Notes;     // the sections in play order
  std::int64_t Bpm = 0;                 // starting tempo, beats per minute
  std::int64_t Sections = 0;

  // Reads and parses a whole chart file (no editing model). Throws std::filesystem_error
  // when the file cannot be read and ChartReadError when its text is not a chart.
  static Root LoadSong(const std::string& filePath);
};

struct Song::Root {
  std::shared_ptr<Song> song;  // the chart proper; null when the file has none
  std::int32_t bpm = 0;
  std::int32_t sections = 0;
  std::optional<SectionList> notes;
};

}  // namespace Gloamreel::Json
