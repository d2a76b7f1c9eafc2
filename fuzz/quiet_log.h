#pragma once
// The fuzz targets keep the game's log off the terminal and out of any file: a run reads
// millions of inputs, most of which the readers refuse and log.
#include "engine/platform/log.h"

namespace fuzz {

// Silences the log once per process; the targets call it first thing for every input.
inline void QuietLog() {
  static const bool quiet = [] {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetFile("");
    return true;
  }();
  (void)quiet;
}

}  // namespace fuzz
