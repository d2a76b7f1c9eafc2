/*
 * Rewrites control characters as visible escapes in a single pass. PrintableText decodes code
 * points through Utf8::Next, while PrintableJson scans raw bytes and leaves everything but DEL and
 * the C1 range untouched.
 */
#include "engine/base/printable.h"

#include <cstdio>

#include "engine/base/utf8.h"

namespace engine {
namespace {
// The format must take exactly one unsigned value. Output past 15 characters would be cut; the
// formats used here give at most six.
void Hex(std::string& out, const char* format, unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, v);
  out += buf;
}
}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = Utf8::Next(text, i);
    if (cp == Utf8::kInvalid) {
      // Next has already moved i past the broken piece, so each of its bytes is shown: E2 82
      // before an "A" prints \xE2\x82, then the "A" reads normally.
      for (std::size_t k = at; k < i; ++k) Hex(out, "\\x%02X", static_cast<unsigned char>(text[k]));
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      Hex(out, "\\x%02X", static_cast<unsigned>(cp));
    } else if (cp >= 0x80 && cp <= 0x9F) {
      Hex(out, "\\u%04X", static_cast<unsigned>(cp));
    } else {
      out.append(text.substr(at, i - at));
    }
  }
  return out;
}

std::string PrintableJson(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(json[i]);
    if (c == 0x7F) {
      out += "\\u007f";
    } else if (c == 0xC2 && i + 1 < json.size() && static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
      Hex(out, "\\u%04x", static_cast<unsigned char>(json[++i]));
    } else {
      out += json[i];
    }
  }
  return out;
}

}  // namespace engine
