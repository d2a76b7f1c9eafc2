#pragma once
// A check of an Ogg file's page structure before it is decoded: vorbisfile quietly plays what
// it can of a cut or damaged file, but a song that is missing a piece would play out of step
// with its chart, so such a file is refused with the reason.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// "" when every page is whole, its checksum matches and the last one ends its stream;
// otherwise what is wrong and where.
std::string CheckOggPages(const std::uint8_t* data, std::size_t size);

}  // namespace engine
