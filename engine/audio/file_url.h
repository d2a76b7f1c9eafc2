#pragma once
// File URLs ("file:///home/me/My%20Song/Inst.ogg") as the game builds them for its loads.
#include <string>
#include <string_view>

namespace engine {

// The local path a file URL names, percent-escapes decoded. Accepts "file:///path",
// "file://localhost/path" and "file:/path"; repeated leading slashes are one. Everything after
// the scheme is path: '?' and '#' are kept as the characters they are, since song folders may
// contain them unescaped, and a '%' not followed by two hex digits stays a '%'.
// False, with the reason in `error`, for other schemes, other hosts, or a path holding a NUL.
bool FileUrlToPath(std::string_view url, std::string* path, std::string* error);

// The file URL of a local path ("file:///home/me/My%20Song/Inst.ogg"): a relative path is made
// absolute first, and every byte but letters, digits, "-._~" and "/" is percent-escaped, so
// FileUrlToPath gives the same path back whatever the folder names hold.
std::string PathToFileUrl(std::string_view path);

}  // namespace engine
