#pragma once
// Portrait cards: a character's head and shoulders on a card of its own colours, 380 by 380.
// The dialogue sheet holds one per character (its built-in portraits); the stock dialogues
// (assets/dialogue/*.json) bring more, in the moods their lines need, drawn here as PNG files
// into each song's "portraits" folder.
#include <cstdint>
#include <string>

#include "characters.h"
#include "draw.h"

namespace artgen {

constexpr int kPortraitSize = 380;

// The face a built-in portrait wears: the character's idle face, grinning.
Face PortraitFace(const CharacterDef& def);
// Draws the card onto a kPortraitSize square canvas.
void DrawPortraitCard(Canvas& c, const CharacterDef& def, const Face& face);

// Draws every portrait of every recipe in `dialogueDir` into songsOut/<folder>/portraits/
// <name>.png, skipping those whose stamp (in stampDir) shows them unchanged. One progress line
// per portrait drawn. Throws std::runtime_error naming the recipe and the fault.
void WriteSongPortraits(const std::string& dialogueDir, const std::string& songsOut, const std::string& stampDir,
                        std::uint64_t selfHash, bool force);

}  // namespace artgen
