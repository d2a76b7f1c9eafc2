/*
 * Converts between file URLs and paths byte by byte. FileUrlToPath strips the scheme, then a host,
 * then decodes the escapes and only then checks the leading slashes; `path` is written on success
 * alone. PathToFileUrl does the reverse.
 */
#include "engine/audio/file_url.h"

#include <cctype>
#include <filesystem>

namespace engine {
namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Only `s` is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool FileUrlToPath(std::string_view url, std::string* path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!StartsWithNoCase(url, "file:")) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return fail("it is not a URL (only file:// URLs can be loaded)");
    return fail("only file:// URLs can be loaded, not " + std::string(url.substr(0, colon)) + " URLs");
  }
  std::string_view rest = url.substr(5);
  if (rest.substr(0, 2) == "//" && rest.substr(0, 3) != "///") {
    // An authority: only an empty one or "localhost" means this machine.
    const std::string_view afterSlashes = rest.substr(2);
    const auto slash = afterSlashes.find('/');
    const std::string_view host = afterSlashes.substr(0, slash);
    if (host.empty()) return fail("the URL names no file");
    std::string lower;
    for (char c : host) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "localhost") return fail("file URLs naming another computer (\"" + std::string(host) + "\") cannot be loaded");
    if (slash == std::string_view::npos) return fail("the URL names no file");
    rest = afterSlashes.substr(slash);
  }
  std::string out;
  out.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    // "%20" becomes 2 * 16 + 0 = 32, a space. A '%' with fewer than two characters after it is
    // copied, and decoded text is not decoded again: "%2541" gives "%41".
    if (c == '%' && i + 2 < rest.size()) {
      const int hi = Hex(rest[i + 1]), lo = Hex(rest[i + 2]);
      if (hi >= 0 && lo >= 0) {
        const char decoded = char(hi * 16 + lo);
        if (decoded == '\0') return fail("the URL's path holds a NUL character");
        out += decoded;
        i += 2;
        continue;
      }
    }
    out += c;
  }
  // "file:////home/x" (a slash too many, from "file:///" + an absolute path) is "/home/x".
  std::size_t slashes = 0;
  while (slashes < out.size() && out[slashes] == '/') ++slashes;
  // Counted after decoding, so a leading "%2F" is a slash too. Erasing all but one turns "///a"
  // into "/a", while "file:a" has none and is refused.
  if (slashes == 0) return fail("the URL's path is not absolute");
  out.erase(0, slashes - 1);
  if (out == "/") return fail("the URL names no file");
  if (path) *path = std::move(out);
  return true;
}

std::string PathToFileUrl(std::string_view path) {
  std::string absolute(path);
  if (absolute.empty() || absolute[0] != '/') {
    std::error_code ec;
    const auto full = std::filesystem::absolute(std::filesystem::path(absolute), ec);
    if (!ec) absolute = full.string();
  }
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolute) {
    // Unsigned, because a negative char would be invalid for isalnum and give a wrong index into
    // kHex; byte 0xE9 splits into 14 and 9, so "%E9".
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 15];
    }
  }
  return url;
}

}  // namespace engine
