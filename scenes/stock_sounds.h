#pragma once
// The content build's sound effects ("sounds/<name>.ogg" under the asset root) for scene
// builders. A sound that is not there (tests, a build without content) is replaced by a short
// silence, and one line in the log names it, so the scene still works and times the same.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace Gloamreel {

// `name` without folder or extension, e.g. "countdown_three". `silenceSeconds`: the length of
// the stand-in.
std::shared_ptr<engine::AudioClip> StockSound(const std::string& name, double silenceSeconds = 0.3);
// The same for a file under the asset root given with its folder ("music/game_over_loop.ogg").
// Null when it is missing (logged).
std::shared_ptr<engine::AudioClip> StockAudioFile(const std::string& relativePath);

}  // namespace Gloamreel
