/*
 * Turns text into a JSON value in two steps, a scan for NUL bytes and then the library's parser,
 * and reports either failure as std::runtime_error.
 */
#include "engine/io/json_document.h"

namespace engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& what) {
  if (const std::size_t nul = FindNul(text); nul != std::string_view::npos)
    throw std::runtime_error(what + ": a NUL byte at byte " + std::to_string(nul) + " (not JSON text)");
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(what + ": " + e.what());
  }
}

}  // namespace engine
