/*
 * Reads a chart into an editable song, keeps its edits and writes it back. Each section holds the
 * chart record it came from, shared with the record list, beside its own note objects. Adding,
 * modifying and removing notes changes both sides at once, while direct changes to a note or
 * replaced lists reach the records only through CompileSong. Saving therefore compiles first and
 * serializes the records afterwards. The section constructor ensures a record with a note list,
 * which the later methods dereference without checking.
 */
#include "chart/vantry_song.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "chart/chart_file.h"
#include "chart/chart_reader.h"
#include "chart/chart_writer.h"

namespace Gloamreel {

using VantryNote = VantrySong::VantryNote;
using VantrySection = VantrySong::VantrySection;

namespace {

// Cuts the fraction towards zero, so 5.7 gives 5 and -0.5 gives 0. The exception is rethrown to
// put the lane's own text in the message.
std::int32_t LaneOf(const Decimal& noteType) {
  try {
    return noteType.TruncateToInt32();
  } catch (const std::overflow_error&) {
    throw std::overflow_error("Note lane " + noteType.ToString() +
                              " is outside the 32-bit integer range.");
  }
}

}  // namespace

// ---- VantryNote ----

VantryNote::VantryNote(Decimal time, Decimal noteType, Decimal length)
    : Time(time), Type(static_cast<NoteType>(LaneOf(noteType))), Length(length) {}

std::vector<Decimal> VantryNote::ConvertToNote() const {
  return {Time, Decimal(static_cast<std::int32_t>(Type)), Length};
}

// ---- VantrySection ----

VantrySection::VantrySection(std::shared_ptr<Json::Note> prvDataNote)
    : VantrySection(std::move(prvDataNote), "Section") {}

VantrySection::VantrySection(std::shared_ptr<Json::Note> prvDataNote, const std::string& where) {
  if (!prvDataNote) throw std::runtime_error("Song Root is null.");
  if (!prvDataNote->sectionNotes)
    throw std::runtime_error(where + " has no \"sectionNotes\" array.");
  const auto& triples = *prvDataNote->sectionNotes;
  Notes.reserve(triples.size());
  for (std::size_t j = 0; j < triples.size(); ++j) {
    const auto& t = triples[j];
    if (t.size() < 3)
      throw std::runtime_error(where + ", note " + std::to_string(j) +
                               ": a note needs three numbers (time, lane, length), found " +
                               std::to_string(t.size()) + ".");
    try {
      Notes.push_back(std::make_shared<VantryNote>(t[0], t[1], t[2]));
    } catch (const std::overflow_error& e) {
      // Adds the position to LaneOf's message, since the note constructor does not know where the
      // note stands.
      throw std::overflow_error(where + ", note " + std::to_string(j) + ": " + e.what());
    }
  }
  dataNote = std::move(prvDataNote);
}

void VantrySection::AddNote(const std::shared_ptr<VantryNote>& newNote) {
  if (!newNote) throw std::runtime_error("NewNote is null.");
  // Appending to both lists keeps a note and its triple at the same index, which ModifyNote relies
  // on.
  dataNote->sectionNotes->push_back(newNote->ConvertToNote());
  Notes.push_back(newNote);
}

std::shared_ptr<VantryNote> VantrySection::ModifyNote(const std::shared_ptr<VantryNote>& toModify,
                                                      const std::shared_ptr<VantryNote>& newProperties) {
  if (!toModify) throw std::runtime_error("ToModify is null.");
  if (!newProperties) throw std::runtime_error("NewProperties is null.");
  const auto it = std::find(Notes.begin(), Notes.end(), toModify);
  auto& triples = *dataNote->sectionNotes;
  const auto index = static_cast<std::size_t>(it - Notes.begin());
  // A missing note gives index Notes.size(), and the second test covers a replaced Notes list
  // longer than the record. Both tests come before any write.
  if (it == Notes.end() || index >= triples.size())
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
  triples[index] = newProperties->ConvertToNote();
  Notes[index] = newProperties;
  return newProperties;
}

void VantrySection::RemoveNote(const std::shared_ptr<VantryNote>& removeNote) {
  if (!removeNote) throw std::runtime_error("RemoveNote is null.");
  const std::vector<Decimal> key = removeNote->ConvertToNote();
  auto& triples = *dataNote->sectionNotes;
  // The last match wins. A triple's lane is compared as the note reads it (fraction cut off),
  // so a note read from a lane like 5.7 can be removed before the chart is saved again.
  std::size_t found = triples.size();
  for (std::size_t k = 0; k < triples.size(); ++k) {
    const auto& t = triples[k];
    // With a key lane of 5, a triple at the same time and lane 5.7 matches, because 5.7 truncates
    // to 5. Decimal comparison ignores trailing zeros, so times 100.0 and 100 are equal.
    if (t.size() >= 2 && t[0] == key[0] && t[1].Truncate() == key[1]) found = k;
  }
  if (found == triples.size()) throw std::runtime_error("Note not found!");
  triples.erase(triples.begin() + static_cast<std::ptrdiff_t>(found));
  const auto it = std::find(Notes.begin(), Notes.end(), removeNote);
  // The caller may pass an equal note that is not itself in Notes, and erasing end() would be
  // undefined.
  if (it != Notes.end()) Notes.erase(it);
}

// ---- VantrySong ----

VantrySong::VantrySong(const std::string& data, DataReadType dataReadType) {
  switch (dataReadType) {
    case DataReadType::AsLocalFile:
      dataRoot = Json::ReadChart(Json::ReadChartFile(data));
      break;
    case DataReadType::AsRawJson:
      dataRoot = Json::ReadChart(data);
      break;
    default:
      throw std::runtime_error("Unknown chart data read type.");
  }
  // The property accessors and CompileSong dereference the song and its Notes unchecked, so a
  // chart without them must fail here.
  if (!dataRoot.song) throw std::runtime_error("The chart has no \"song\" object.");
  if (!dataRoot.song->Notes) throw std::runtime_error("The chart's song has no \"notes\" array.");
  const auto& records = *dataRoot.song->Notes;
  Sections.reserve(records.size());
  // The constructor that takes a label is private, so make_shared could not call it, while new
  // inside this class can.
  for (std::size_t i = 0; i < records.size(); ++i)
    Sections.push_back(std::shared_ptr<VantrySection>(
        new VantrySection(records[i], "Section " + std::to_string(i))));
}

void VantrySong::CompileSong(std::ostream& progress) {
  // Check everything first, so a model that cannot be written leaves the records untouched.
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    if (!Sections[i]) throw std::runtime_error("Section " + std::to_string(i) + " is null.");
    const auto& notes = Sections[i]->Notes;
    for (std::size_t j = 0; j < notes.size(); ++j)
      if (!notes[j])
        throw std::runtime_error("Section " + std::to_string(i) + ", note " + std::to_string(j) +
                                 " is null.");
  }
  progress << "Compiling song...\n";
  // The song's sections become exactly the model's sections, and each section's triples
  // exactly its notes: a list replaced through Sections or Notes is saved as the model shows it.
  Json::SectionList& records = *dataRoot.song->Notes;
  // Added slots are null until the loop assigns them, and surplus records are dropped.
  records.resize(Sections.size());
  for (std::size_t i = 0; i < Sections.size(); ++i) {
    progress << "Section " << i << '\n';
    VantrySection& section = *Sections[i];
    // Reassigning the pointer makes the records follow sections that were reordered.
    records[i] = section.dataNote;
    auto& triples = *section.dataNote->sectionNotes;
    // With two triples and three notes, the third triple starts empty and the resize to 3 below
    // gives it its elements.
    triples.resize(section.Notes.size());
    for (std::size_t j = 0; j < section.Notes.size(); ++j) {
      progress << "Compiling note " << j << '\n';
      const VantryNote& note = *section.Notes[j];
      auto& t = triples[j];
      t.resize(3);  // extra numbers read with the note are not written back
      t[0] = note.Time;
      t[1] = Decimal(static_cast<std::int32_t>(note.Type));
      t[2] = note.Length;
    }
  }
}

// A change made directly to a note's Time is absent from this text until CompileSong has run.
std::string VantrySong::SerializeSong() const { return Json::WriteChart(dataRoot); }

void VantrySong::SaveSong(const std::string& savePath) {
  SaveSong(savePath, std::cout);
  std::cout.flush();
}

void VantrySong::SaveSong(const std::string& savePath, std::ostream& progress) {
  CompileSong(progress);
  progress << "Compiled! Saving to " << savePath << '\n';
  // Serializing finishes before WriteChartFile is called, so an exception from compiling or
  // serializing leaves the file at savePath untouched.
  Json::WriteChartFile(savePath, SerializeSong());
}

}  // namespace Gloamreel
