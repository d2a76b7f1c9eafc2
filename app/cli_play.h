#pragma once
// Headless play from the command line:
//   gloamreel --headless --autoplay TITLE --difficulty easy|normal|hard
//       the bot plays a stock song through; prints its statistics as one JSON object.
//   gloamreel --headless --play-chart CHART.json [--inst FILE] [--voices FILE] [--inputs FILE] [--step-ms N]
//       plays any chart on the test stage with keys timed on the song stopwatch; prints one
//       JSON line per judgement and a last line with the statistics and health.
#include "app/command_line.h"

namespace gloamreel_app {

int RunAutoplay(const Options& o);
int RunPlayChart(const Options& o);

}  // namespace gloamreel_app
