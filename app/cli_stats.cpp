/*
 * Decodes one statistics file and prints its counters as JSON, with exit code 1 and a reason when
 * the file is absent or decoding throws.
 */
#include "app/cli_stats.h"

#include <cstdio>
#include <exception>

#include "core/player_stat.h"
#include "engine/base/printable.h"
#include "engine/io/files.h"

int RunStatsCommand(const std::vector<std::string>& args) {
  // Index of the word "show". With "stats show F" it is 1 and three words are needed; with "show
  // F" it is 0 and two are.
  std::size_t first = !args.empty() && args[0] == "stats" ? 1 : 0;
  if (args.size() != first + 2 || args[first] != "show") {
    std::fprintf(stderr, "usage: gloamreel stats show FILE\n");
    return 2;
  }
  const std::string& path = args[first + 1];
  if (!engine::Files::IsFile(path)) {
    std::fprintf(stderr, "gloamreel stats: %s: no such file\n", engine::PrintableText(path).c_str());
    return 1;
  }
  try {
    Gloamreel::PlayerStat stat = Gloamreel::DecodeStatsFile(engine::Files::ReadAllBytes(path));
    std::printf("%s\n", Gloamreel::PlayerStatToJson(stat).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloamreel stats: %s: %s\n", engine::PrintableText(path).c_str(),
                 engine::PrintableText(e.what()).c_str());
    return 1;
  }
}
