/*
 * Parses chart text with a streaming JSON parser and fills the chart records directly, without
 * building a JSON tree first. ReadChart gives the parser a cursor whose running position ChartSax
 * can also see, and the parser calls ChartSax back for keys, values and brackets. ChartSax keeps a
 * stack of frames; the top frame and its latest key decide whether a value is stored, skipped or
 * refused. A callback that returns false stops the parse with the error stored, and ReadChart
 * throws it once the parser has returned.
 */
#include "chart/chart_reader.h"

#include <clocale>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

namespace Gloamreel::Json {
namespace {

// Hands the JSON parser one byte at a time while every copy shares one read position, so the
// reader can tell how far the parser has got whenever it reports a value.
struct SharedCursor {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char** live = nullptr;  // the running position, shared by the begin iterator's copies
  const char* fixed = nullptr;  // the end position

  // The end iterator has no live pointer, so comparing it with a begin iterator sets the shared
  // running position against the fixed end of the text.
  const char* Pos() const { return live ? *live : fixed; }
  reference operator*() const { return **live; }
  SharedCursor& operator++() {
    ++*live;
    return *this;
  }
  SharedCursor operator++(int) {
    SharedCursor old = *this;
    ++*live;
    return old;
  }
  friend bool operator==(const SharedCursor& a, const SharedCursor& b) { return a.Pos() == b.Pos(); }
};

// Where the reader is: one frame per open JSON container.
enum class Kind : std::uint8_t { Top, RootObj, SongObj, SectionList, SectionObj, TripleList, Triple, Skip, Raw };

// The keys the chart format knows. `SongName` is the song object's "song" string.
enum class Key : std::uint8_t {
  // None means that no key has arrived in the object yet; Ignore marks a key the format does not
  // list, whose value is passed over without a type check.
  None, Ignore, Song, Bpm, Sections, Notes, Player2, Player1, Speed, NeedsVoices,
  SectionLengths, SongName, MustHit, TypeOfSection, LengthInSteps, SectionNotes, ChangeBpm
};

const char* KeyName(Key k) {
  switch (k) {
    case Key::Song: case Key::SongName: return "song";
    case Key::Bpm: return "bpm";
    case Key::Sections: return "sections";
    case Key::Notes: return "notes";
    case Key::Player2: return "player2";
    case Key::Player1: return "player1";
    case Key::Speed: return "speed";
    case Key::NeedsVoices: return "needsVoices";
    case Key::SectionLengths: return "sectionLengths";
    case Key::MustHit: return "mustHitSection";
    case Key::TypeOfSection: return "typeOfSection";
    case Key::LengthInSteps: return "lengthInSteps";
    case Key::SectionNotes: return "sectionNotes";
    case Key::ChangeBpm: return "changeBPM";
    default: return "?";
  }
}

// One word can mean different things by container: "song" is an object at the root but a string
// inside that object. Matching is exact and case-sensitive, and unlisted words become Ignore.
Key LookUp(Kind kind, const std::string& k) {
  switch (kind) {
    case Kind::RootObj:
      if (k == "song") return Key::Song;
      if (k == "bpm") return Key::Bpm;
      if (k == "sections") return Key::Sections;
      if (k == "notes") return Key::Notes;
      break;
    case Kind::SongObj:
      if (k == "player2") return Key::Player2;
      if (k == "player1") return Key::Player1;
      if (k == "speed") return Key::Speed;
      if (k == "needsVoices") return Key::NeedsVoices;
      if (k == "sectionLengths") return Key::SectionLengths;
      if (k == "song") return Key::SongName;
      if (k == "notes") return Key::Notes;
      if (k == "bpm") return Key::Bpm;
      if (k == "sections") return Key::Sections;
      break;
    case Kind::SectionObj:
      if (k == "mustHitSection") return Key::MustHit;
      if (k == "typeOfSection") return Key::TypeOfSection;
      if (k == "lengthInSteps") return Key::LengthInSteps;
      if (k == "sectionNotes") return Key::SectionNotes;
      if (k == "bpm") return Key::Bpm;
      if (k == "changeBPM") return Key::ChangeBpm;
      break;
    default:
      break;
  }
  return Key::Ignore;
}

struct Frame {
  Kind kind;
  Key key = Key::None;      // object frames: the key whose value comes next
  std::uint32_t count = 0;  // list frames: elements begun so far
};

// A number as the parser hands it over: exact integers, or the text of anything else.
struct Number {
  // Tells which of the three fields below holds the value. The text form borrows the parser's
  // string, so a Number must not outlive the callback that made it.
  enum { Signed, Unsigned, Text } form;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  const std::string* text = nullptr;

  std::string Show() const {
    if (form == Signed) return std::to_string(i);
    if (form == Unsigned) return std::to_string(u);
    return *text;
  }
};

// Drops whitespace outside strings, so [ 16, "a b" ] becomes [16,"a b"]. The escaped flag keeps a
// quote after a backslash from ending the string early. Nothing is validated here, because the
// parser has already accepted the text by the time Close passes it in.
std::string Minify(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool inString = false, escaped = false;
  for (const char c : s) {
    if (inString) {
      out.push_back(c);
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      out.push_back(c);
      inString = c == '"';
    }
  }
  return out;
}

// Turns parser events into records. The raw pointers below always follow the container being
// filled and point into root_, so they are set when a container opens and used only while its
// frame is on the stack.
class ChartSax {
 public:
  ChartSax(std::string_view text, const char* const* live, char localePoint)
      : text_(text), live_(live), point_(localePoint) {
    // The deepest path, down to a number inside a note, takes seven frames, and skipped nesting is
    // counted in depth_ instead of pushed, so the stack does not regrow.
    frames_.reserve(16);
    frames_.push_back({Kind::Top});
  }

  Song::Root& Result() { return root_; }
  std::optional<ChartReadError>& Error() { return error_; }
  std::size_t SongBpmByte() const { return songBpmByte_; }

  // --- the parser's callbacks ---
  bool null() {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::RootObj:
        // The comma form clears the field and returns true to let the parser go on. When a key
        // repeats, a later null therefore discards the earlier value.
        if (f.key == Key::Song) return root_.song.reset(), true;
        if (f.key == Key::Notes) return root_.notes.reset(), true;
        break;
      case Kind::SongObj:
        switch (f.key) {
          case Key::Player2: return song_->Player2.reset(), true;
          case Key::Player1: return song_->Player1.reset(), true;
          case Key::SongName: return song_->SongSong.reset(), true;
          case Key::SectionLengths: return song_->SectionLengths.reset(), true;
          case Key::Notes: return song_->Notes.reset(), true;
          default: break;
        }
        break;
      case Kind::SectionObj:
        switch (f.key) {
          case Key::SectionNotes: return section_->sectionNotes.reset(), true;
          case Key::Bpm: return section_->Bpm.reset(), true;
          case Key::ChangeBpm: return section_->ChangeBpm.reset(), true;
          default: break;
        }
        break;
      case Kind::SectionList:
        // An empty slot is kept for a null section so that the sections after it hold the same
        // index as in the text.
        list_->push_back(nullptr);
        ++f.count;
        return true;
      default:
        break;
    }
    return Accepts(f) || TypeError("null");
  }

  bool boolean(bool v) {
    Frame& f = frames_.back();
    if (f.kind == Kind::SongObj && f.key == Key::NeedsVoices) return song_->NeedsVoices = v, true;
    if (f.kind == Kind::SectionObj && f.key == Key::MustHit) return section_->MustHitSection = v, true;
    if (f.kind == Kind::SectionObj && f.key == Key::ChangeBpm) return section_->ChangeBpm = v, true;
    return Accepts(f) || TypeError("a boolean");
  }

  bool number_integer(std::int64_t v) { return OnNumber({Number::Signed, v, 0, nullptr}); }
  bool number_unsigned(std::uint64_t v) { return OnNumber({Number::Unsigned, 0, v, nullptr}); }
  // Fractions, exponents and integers too big for 64 bits arrive here. The double is ignored
  // because it may already have lost digits; the text still has them all.
  bool number_float(double, const std::string& s) { return OnNumber({Number::Text, 0, 0, &s}); }

  bool string(std::string& v) {
    Frame& f = frames_.back();
    if (f.kind == Kind::SongObj) {
      if (f.key == Key::Player2) return song_->Player2 = v, true;
      if (f.key == Key::Player1) return song_->Player1 = v, true;
      if (f.key == Key::SongName) return song_->SongSong = v, true;
    }
    return Accepts(f) || TypeError("a string");
  }

  // The parser's interface requires this callback, though JSON text has no binary values to
  // report.
  bool binary(nlohmann::json::binary_t&) { return TypeError("binary data"); }

  bool start_object(std::size_t) {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Top:
        frames_.push_back({Kind::RootObj});
        return true;
      case Kind::RootObj:
        if (f.key == Key::Song) {
          // A fresh record each time, so a repeated "song" object replaces the earlier one whole
          // instead of merging with it.
          root_.song = std::make_shared<Song>(std::nullopt, std::nullopt, 0, false, std::nullopt, 0);
          song_ = root_.song.get();
          frames_.push_back({Kind::SongObj});
          return true;
        }
        break;
      case Kind::SectionList:
        // The Note lives on the heap behind its shared pointer, so section_ stays valid even if
        // the list moves its elements while growing.
        section_ = list_->emplace_back(std::make_shared<Note>()).get();
        ++f.count;
        frames_.push_back({Kind::SectionObj});
        return true;
      case Kind::Skip:
      case Kind::Raw:
        ++depth_;
        return true;
      default:
        break;
    }
    return Nest(f) || TypeError("an object");
  }

  bool start_array(std::size_t) {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::RootObj:
        if (f.key == Key::Notes) return OpenSectionList(root_.notes);
        break;
      case Kind::SongObj:
        if (f.key == Key::Notes) return OpenSectionList(song_->Notes);
        if (f.key == Key::SectionLengths) {
          rawStart_ = Offset() - 1;  // the parser has just read the '['
          depth_ = 1;
          frames_.push_back({Kind::Raw});
          return true;
        }
        break;
      case Kind::SectionObj:
        if (f.key == Key::SectionNotes) {
          // emplace makes an empty list at once, which keeps "sectionNotes": [] distinct from
          // null.
          triples_ = &section_->sectionNotes.emplace();
          frames_.push_back({Kind::TripleList});
          return true;
        }
        break;
      case Kind::TripleList:
        // A later emplace_back may move the inner vectors, but by then this note is closed and
        // triple_ is set anew. Three is only a size hint: notes with fewer or more numbers are
        // kept as they are.
        triple_ = &triples_->emplace_back();
        triple_->reserve(3);
        ++f.count;
        frames_.push_back({Kind::Triple});
        return true;
      case Kind::Skip:
      case Kind::Raw:
        ++depth_;
        return true;
      default:
        break;
    }
    return Nest(f) || TypeError("an array");
  }

  bool key(std::string& k) {
    Frame& f = frames_.back();
    // Keys inside skipped or raw containers are not looked up, since nothing in there is stored
    // key by key.
    if (f.kind == Kind::RootObj || f.kind == Kind::SongObj || f.kind == Kind::SectionObj)
      f.key = LookUp(f.kind, k);
    return true;
  }

  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
    error_.emplace(std::string("Chart is not valid JSON: ") + ex.what(), position);
    return false;
  }

 private:
  std::size_t Offset() const { return static_cast<std::size_t>(*live_ - text_.data()); }
  // The parser reads one byte past a number before handing it over, unless the text ends
  // there; a number always ends in a digit and the byte after it never is one.
  std::size_t NumberEnd() const {
    // In {"bpm":150} the parser has also read the closing brace, so Offset() is 11 and byte 10 is
    // no digit: the number ends at 10. If the text stopped after the last 0, that digit would show
    // that nothing extra was read.
    const std::size_t at = Offset();
    return (at > 0 && (text_[at - 1] < '0' || text_[at - 1] > '9')) ? at - 1 : at;
  }

  // A value for a key the format does not list, or inside such a value.
  static bool Accepts(const Frame& f) {
    return f.kind == Kind::Skip || f.kind == Kind::Raw ||
           ((f.kind == Kind::RootObj || f.kind == Kind::SongObj || f.kind == Kind::SectionObj) &&
            f.key == Key::Ignore);
  }

  // A container for a key the format does not list is skipped whole.
  bool Nest(const Frame& f) {
    // A false result sends the caller on to TypeError. The depth starts at 1 for the container
    // just opened; further nesting only changes depth_, which Skip and Raw can share because
    // neither is ever pushed on top of the other.
    if (!Accepts(f)) return false;
    depth_ = 1;
    frames_.push_back({Kind::Skip});
    return true;
  }

  bool OpenSectionList(std::optional<SectionList>& target) {
    // Serves both the root's "notes" and the song's. One list_ is enough because two section lists
    // are never open together, and emplace discards the list of an earlier repeated key.
    list_ = &target.emplace();
    frames_.push_back({Kind::SectionList});
    return true;
  }

  bool Close() {
    Frame& f = frames_.back();
    if (f.kind == Kind::Skip || f.kind == Kind::Raw) {
      // For [[1],[2]] the depth runs 1, 2, 1, 2, 1, 0, and only the last bracket gets past this
      // line. The parser has then just read that bracket, so Offset() is one past it and the slice
      // below includes it.
      if (--depth_ > 0) return true;
      if (f.kind == Kind::Raw)
        song_->SectionLengths = Minify(text_.substr(rawStart_, Offset() - rawStart_));
    }
    frames_.pop_back();
    return true;
  }

  bool OnNumber(const Number& n) {
    // Numbers need their own error position because the parser may have read a byte too far. It is
    // cleared afterwards so that errors on other values fall back to Offset().
    errorAt_ = NumberEnd();
    const bool ok = TakeNumber(n);
    errorAt_ = ChartReadError::npos;
    return ok;
  }

  bool TakeNumber(const Number& n) {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Triple: {
        Decimal d;
        if (n.form == Number::Signed) {
          d = Decimal(n.i);
        } else if (n.form == Number::Unsigned) {
          d = Decimal(n.u);
        } else if (Decimal::TryParse(*n.text, d, point_) != Decimal::ParseStatus::Ok) {
          return Fail("note number " + Shown(n) + " at " + Path() +
                      " is out of range (at most 79228162514264337593543950335 in size)");
        }
        triple_->push_back(d);
        // Counted only once the number is stored, so in the failure above Path() still gives this
        // number's own index.
        ++f.count;
        return true;
      }
      case Kind::RootObj:
        if (f.key == Key::Bpm) return Whole(n, root_.bpm);
        if (f.key == Key::Sections) return Whole(n, root_.sections);
        break;
      case Kind::SongObj:
        if (f.key == Key::Speed) return Whole(n, song_->Speed);
        if (f.key == Key::Bpm) {
          // Kept for ReadChart, which judges the tempo only after the whole parse, when the
          // parser's position no longer points at it.
          songBpmByte_ = errorAt_;
          return Whole(n, song_->Bpm);
        }
        if (f.key == Key::Sections) return Whole(n, song_->Sections);
        break;
      case Kind::SectionObj:
        if (f.key == Key::TypeOfSection) return Whole(n, section_->TypeOfSection);
        if (f.key == Key::LengthInSteps) return Whole(n, section_->LengthInSteps);
        if (f.key == Key::Bpm) return Whole(n, section_->Bpm.emplace());
        break;
      default:
        break;
    }
    return Accepts(f) || TypeError("a number");
  }

  std::string Shown(const Number& n) const {
    std::string s = n.Show();
    // The parser's text uses the C locale's decimal point; messages show a plain dot instead, as
    // in the chart.
    if (n.form == Number::Text && point_ != '.')
      for (char& c : s)
        if (c == point_) c = '.';
    return s;
  }

  // Whole-number keys take any number: fractions round to the nearest whole, halves away
  // from zero, and the result must fit the field.
  template <typename Int>
  bool Whole(const Number& n, Int& out) {
    constexpr std::int64_t lo = std::numeric_limits<Int>::min();
    constexpr std::int64_t hi = std::numeric_limits<Int>::max();
    std::int64_t v = 0;
    bool ok = true;
    if (n.form == Number::Signed) {
      v = n.i;
    } else if (n.form == Number::Unsigned) {
      // Compared before the cast, because a value above the 64-bit signed maximum would turn
      // negative and could slip past the range check below.
      ok = n.u <= static_cast<std::uint64_t>(hi);
      v = static_cast<std::int64_t>(n.u);
    } else {
      Decimal d;
      ok = Decimal::TryParse(*n.text, d, point_) == Decimal::ParseStatus::Ok;
      if (ok) {
        try {
          // Takes 2.5 to 3 and -2.5 to -3. The rounded value is then checked against the field's
          // own, possibly narrower, range.
          v = d.RoundToInt64();
        } catch (const std::overflow_error&) {
          ok = false;
        }
      }
    }
    if (!ok || v < lo || v > hi)
      return Fail(Path() + " is out of range: " + Shown(n) + " (must be " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ")");
    out = static_cast<Int>(v);
    return true;
  }

  std::string Expected() const {
    const Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Top: return "a JSON object";
      case Kind::SectionList: return "a section object or null";
      case Kind::TripleList: return "an array of numbers [time, lane, length]";
      case Kind::Triple: return "a number";
      default: break;
    }
    // Only object frames get this far, so the latest key decides. "bpm" is the one key whose
    // answer also depends on the container: a section's may be null, the others may not.
    switch (f.key) {
      case Key::Song: return "an object or null";
      case Key::Notes: return "an array of section objects or null";
      case Key::SectionLengths: return "an array or null";
      case Key::SectionNotes: return "an array of notes or null";
      case Key::Player1: case Key::Player2: case Key::SongName: return "a string or null";
      case Key::NeedsVoices: case Key::MustHit: return "true or false";
      case Key::ChangeBpm: return "true, false or null";
      case Key::Bpm: return f.kind == Kind::SectionObj ? "a number or null" : "a number";
      default: return "a number";
    }
  }

  // Where a value sits, written the way a modder would point at it: song.notes[3].sectionNotes[0][1]
  std::string Path() const {
    std::string p;
    for (std::size_t i = 1; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool last = i + 1 == frames_.size();
      switch (f.kind) {
        case Kind::RootObj: case Kind::SongObj: case Kind::SectionObj:
          if (f.key == Key::None || f.key == Key::Ignore) break;
          if (!p.empty()) p += '.';
          p += KeyName(f.key);
          break;
        case Kind::SectionList: case Kind::TripleList: case Kind::Triple:
          // An outer list has already counted the element being read, hence the minus one; the
          // innermost has not. For the second number of the first note in the fourth section the
          // counts are 4, 1 and 1, giving [3], [0] and [1].
          p += '[' + std::to_string(last ? f.count : f.count - 1) + ']';
          break;
        default:
          break;
      }
    }
    return p.empty() ? "the chart" : '"' + p + '"';
  }

  bool TypeError(const char* found) {
    return Fail(Path() + " must be " + Expected() + ", found " + found);
  }

  bool Fail(const std::string& what) {
    // For anything but a number this is the byte just after the offending token, or after its
    // opening bracket. The function always returns false so that callbacks can return its result
    // and stop the parser.
    const std::size_t at = errorAt_ != ChartReadError::npos ? errorAt_ : Offset();
    const TextPosition pos = PositionOf(text_, at);
    error_.emplace("Chart error at line " + std::to_string(pos.line) + ", column " +
                       std::to_string(pos.column) + " (byte " + std::to_string(at) + "): " + what + ".",
                   at);
    return false;
  }

  std::string_view text_;
  const char* const* live_;
  char point_;
  std::vector<Frame> frames_;
  Song::Root root_;
  Song* song_ = nullptr;
  SectionList* list_ = nullptr;
  Note* section_ = nullptr;
  std::vector<std::vector<Decimal>>* triples_ = nullptr;
  std::vector<Decimal>* triple_ = nullptr;
  // Open containers within the current Skip or Raw frame, counting the one that pushed it.
  int depth_ = 0;
  std::size_t rawStart_ = 0;
  std::size_t songBpmByte_ = ChartReadError::npos;
  std::size_t errorAt_ = ChartReadError::npos;  // set while a number is being taken
  std::optional<ChartReadError> error_;
};

}  // namespace

TextPosition PositionOf(std::string_view text, std::size_t byte) {
  TextPosition p;
  const std::size_t end = std::min(byte, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

Song::Root ReadChart(std::string_view text) {
  // The JSON parser takes a NUL byte for the end of the text, so a chart with anything after one
  // would read as the part before it.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw ChartReadError("Chart is not valid JSON: a NUL byte at byte " + std::to_string(nul) + ".", nul);
  // The JSON library hands back number text with the C locale's decimal point.
  const char* dp = std::localeconv()->decimal_point;
  const char point = (dp && *dp) ? *dp : '.';

  // The cursor advances this variable and the reader watches it through the same address, so it
  // has to outlive both.
  const char* live = text.data();
  ChartSax sax(text, &live, point);
  SharedCursor first{&live, nullptr};
  SharedCursor last{nullptr, text.data() + text.size()};
  const bool ok = nlohmann::json::sax_parse(first, last, &sax);
  // Tested before ok because the stored error names the place and the cause; the general message
  // below is for a parse that failed without storing one.
  if (sax.Error()) throw *sax.Error();
  if (!ok) throw ChartReadError("Chart is not valid JSON.", static_cast<std::size_t>(live - text.data()));

  Song::Root& root = sax.Result();
  // Sees the rounded tempo: 0.4 has become 0 and is refused, while 0.5 has become 1 and passes. A
  // chart with no song object has no tempo to check.
  if (root.song && root.song->Bpm <= 0)
    throw ChartReadError("Chart tempo must be positive.", sax.SongBpmByte());
  // root is a reference into sax, so without the move the records would be copied.
  return std::move(root);
}

}  // namespace Gloamreel::Json
