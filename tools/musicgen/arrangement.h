#pragma once
// Playing a composed score with the style's band: drums, bass, chords, arpeggios and, for
// music without singers, the tune on two lead instruments.

#include "composer.h"
#include "ogg_writer.h"

namespace musicgen {

// The instrumental track of a score, stereo at `rate`.
Audio RenderInstrumental(const Score& score, int rate, bool withTune);

}  // namespace musicgen
