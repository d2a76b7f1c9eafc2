#pragma once
// Reads chart text into the chart records, keeping every digit of every note number.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chart/song.h"

namespace Gloamreel::Json {

// The chart text is not JSON (a NUL byte anywhere included), has a value of the wrong type for
// a key, a number out of range, or a tempo of zero or less. byte() is the offset in the text where reading stopped
// (npos when the fault has no single place, such as a missing tempo).
class ChartReadError : public std::runtime_error {
 public:
  ChartReadError(const std::string& message, std::size_t byte)
      : std::runtime_error(message), byte_(byte) {}
  std::size_t byte() const noexcept { return byte_; }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::size_t byte_;
};

// Parses a chart. Keys the format does not list are skipped, missing keys keep their defaults,
// fractional whole-number keys ("speed", "bpm", ...) round to the nearest integer with halves
// away from zero, and a song tempo ("bpm" of the song object) of zero or less is refused with
// "Chart tempo must be positive.".
Song::Root ReadChart(std::string_view text);

// Line and column (both from 1) of a byte offset, for messages.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextPosition PositionOf(std::string_view text, std::size_t byte);

}  // namespace Gloamreel::Json
