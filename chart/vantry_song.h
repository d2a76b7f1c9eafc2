#pragma once
// The chart editing model: a song of sections of notes, kept in step with the chart records
// so that saving writes back exactly what the model holds.
//
// Sections and notes are shared objects, as callers find a note again by identity
// (ModifyNote, RemoveNote). A null shared_ptr stands for a missing note or record.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/decimal.h"
#include "chart/song.h"

namespace Gloamreel {

class VantrySong {
 public:
  // The lane of a note: 0-3 on the section owner's side, 4-7 the same lanes on the other side.
  // Charts may hold other values (the game reads 9 as lane 1 of the other side); any 32-bit
  // value is kept.
  enum class NoteType : std::int32_t {
    Left = 0, Down = 1, Up = 2, Right = 3, RLeft = 4, RDown = 5, RUp = 6, RRight = 7
  };

  // What the constructor's text is.
  enum class DataReadType { AsLocalFile = 0, AsRawJson = 1 };

  class VantryNote {
   public:
    // `noteType` loses its fraction (towards zero): 5.7 is RDown. A lane beyond the 32-bit
    // range throws std::overflow_error.
    VantryNote(Decimal time, Decimal noteType, Decimal length);
    VantryNote(Decimal time, NoteType type, Decimal length) : Time(time), Type(type), Length(length) {}

    Decimal Time;    // milliseconds from the start of the song's audio
    NoteType Type;   // lane
    Decimal Length;  // hold length in milliseconds; 0 is a tap

    // [Time, lane as a whole number, Length], the note's triple in the chart.
    std::vector<Decimal> ConvertToNote() const;
  };

  class VantrySection {
   public:
    // Wraps a section record (kept, not copied) and builds one note per triple. Throws
    // "Song Root is null." for a null record, and std::runtime_error for a record without
    // "sectionNotes" or a triple of fewer than three numbers.
    explicit VantrySection(std::shared_ptr<Json::Note> prvDataNote);

    // One per triple of the record, same order. Replacing the list wholesale leaves the
    // record alone until the song is saved.
    std::vector<std::shared_ptr<VantryNote>> Notes;

    bool MustHitSection() const { return dataNote->MustHitSection; }
    void MustHitSection(bool v) { dataNote->MustHitSection = v; }
    std::optional<bool> ChangeBpm() const { return dataNote->ChangeBpm; }
    void ChangeBpm(std::optional<bool> v) { dataNote->ChangeBpm = v; }
    std::optional<std::int64_t> NewBpm() const { return dataNote->Bpm; }
    void NewBpm(std::optional<std::int64_t> v) { dataNote->Bpm = v; }

    // Appends the note to the record and to Notes. Throws "NewNote is null.".
    void AddNote(const std::shared_ptr<VantryNote>& newNote);
    // Puts newProperties in the place of toModify (found by identity) in both the record and
    // Notes and returns it. Throws "ToModify is null."; a note not in this section throws
    // std::out_of_range and changes nothing.
    std::shared_ptr<VantryNote> ModifyNote(const std::shared_ptr<VantryNote>& toModify,
                                           const std::shared_ptr<VantryNote>& newProperties);
    // Removes the last triple of the record with the note's time and lane (length is not
    // compared), and the note itself (by identity) from Notes. Throws "RemoveNote is null.",
    // or "Note not found!" when no triple matches, changing nothing.
    void RemoveNote(const std::shared_ptr<VantryNote>& removeNote);

    // The wrapped record, for reading.
    const Json::Note& DataNote() const { return *dataNote; }

   private:
    friend class VantrySong;
    VantrySection(std::shared_ptr<Json::Note> prvDataNote, const std::string& where);

    std::shared_ptr<Json::Note> dataNote;
  };

  // Reads a chart from a file (AsLocalFile) or from the text itself (AsRawJson) and builds one
  // section per element of the song's "notes". Throws std::filesystem::filesystem_error when
  // the file cannot be read, Json::ChartReadError for text that is not a chart, and
  // std::runtime_error when the chart lacks its song or sections or holds a bad section.
  VantrySong(const std::string& data, DataReadType dataReadType);
  // A song owns its records; copies would share them behind each other's backs.
  VantrySong(const VantrySong&) = delete;
  VantrySong& operator=(const VantrySong&) = delete;
  VantrySong(VantrySong&&) = default;
  VantrySong& operator=(VantrySong&&) = default;

  // One per section of the song, in play order.
  std::vector<std::shared_ptr<VantrySection>> Sections;

  std::optional<std::string> SongName() const { return dataRoot.song->SongSong; }
  void SongName(std::optional<std::string> v) { dataRoot.song->SongSong = std::move(v); }
  std::int64_t Bpm() const { return dataRoot.song->Bpm; }
  void Bpm(std::int64_t v) { dataRoot.song->Bpm = v; }
  std::int64_t Speed() const { return dataRoot.song->Speed; }
  void Speed(std::int64_t v) { dataRoot.song->Speed = v; }
  bool NeedVoices() const { return dataRoot.song->NeedsVoices; }
  void NeedVoices(bool v) { dataRoot.song->NeedsVoices = v; }
  std::optional<std::string> Player1() const { return dataRoot.song->Player1; }
  void Player1(std::optional<std::string> v) { dataRoot.song->Player1 = std::move(v); }
  std::optional<std::string> Player2() const { return dataRoot.song->Player2; }
  void Player2(std::optional<std::string> v) { dataRoot.song->Player2 = std::move(v); }

  // Writes the song to savePath (created or replaced), reporting progress on standard output:
  // "Compiling song...", "Section i" and "Compiling note j" per section and note, then
  // "Compiled! Saving to <path>".
  void SaveSong(const std::string& savePath);
  // The same, with the progress lines going to `progress`.
  void SaveSong(const std::string& savePath, std::ostream& progress);

  // The first half of saving: brings the records in line with Sections and their Notes,
  // writing the "Compiling song...", "Section i" and "Compiling note j" lines.
  void CompileSong(std::ostream& progress);
  // The records as chart text, as SaveSong writes them after compiling.
  std::string SerializeSong() const;

  // The records read from the chart, for reading.
  const Json::Song::Root& DataRoot() const { return dataRoot; }

 private:
  Json::Song::Root dataRoot;
};

}  // namespace Gloamreel
