#pragma once
// Reader of .NET binary-formatter streams (MS-NRBF): the records the formatter writes for
// classes, strings, primitive and object arrays and generic collections, read into a tree.
//
// Every input is treated as hostile: a truncated stream, a length beyond the input, records
// nested deeper than kMaxDepth, a reference to an id that never appears, objects that refer back
// to themselves, an id defined twice or an unknown record all end in a FormatError whose message
// says what is wrong and at which byte. Nothing is allocated that the input's size does not
// justify: counts are checked against the bytes left before anything is reserved.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/io/nrbf_value.h"

namespace engine::nrbf {

struct Document {
  Value root;
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  // Every record of the stream in order, the header and the end record included.
  std::vector<RecordType> records;
};

// Reads one whole stream, from the header record to the end-of-message record; bytes after that
// record are an error. Throws FormatError.
Document Read(std::span<const std::uint8_t> bytes);
Document Read(std::string_view bytes);

}  // namespace engine::nrbf
