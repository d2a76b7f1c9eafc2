/*
 * Loads a chart by handing the file's text straight to the parser.
 */
#include "chart/song.h"

#include "chart/chart_file.h"
#include "chart/chart_reader.h"

namespace Gloamreel::Json {

// Notes and SectionLengths start null and Sections starts at 0, since no parameter sets them.
Song::Song(std::optional<std::string> player2, std::optional<std::string> player1, std::int64_t speed,
           bool voices, std::optional<std::string> songName, std::int64_t bpm)
    : Player2(std::move(player2)),
      Player1(std::move(player1)),
      Speed(speed),
      NeedsVoices(voices),
      SongSong(std::move(songName)),
      Bpm(bpm) {}

Song::Root Song::LoadSong(const std::string& filePath) { return ReadChart(ReadChartFile(filePath)); }

}  // namespace Gloamreel::Json
