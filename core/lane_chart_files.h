#pragma once
// LaneChartFiles: where the chart editor keeps its lane-array charts and the lane-array player
// finds them: one file per song title, "lanecharts/<title>.json" in the data folder. A folder
// of their own keeps a song called "settings.json" or "songdata" from overwriting the game's
// own files, and the extension lets the file browser offer them.
#include <string>

#include "core/lane_array_chart.h"
#include "engine/platform/file_browser.h"

namespace Gloamreel {

class LaneChartFiles {
 public:
  static constexpr const char* kFolderName = "lanecharts";

  // <data folder>/lanecharts (not created by asking).
  static std::string Folder();
  // "<title>.json", with what a file name cannot hold (separators, control characters) turned
  // into "_", cut to a length every file system takes; "Untitled.json" for an empty title.
  static std::string FileNameFor(const std::string& title);
  static std::string PathFor(const std::string& title);

  // Writes the chart under its songName, atomically, never through a link planted in the data
  // folder. Returns the path. Throws std::runtime_error with the reason.
  static std::string Save(const Exported& chart);
  // The text of a chart file, or "" when there is none. Logs "trying to find shit at <path>",
  // then "Shit not found, u sure it even exists?" or "Loaded shit succesfully, the extracted json
  // is <text>". Only a regular file is read; a read error throws std::runtime_error.
  static std::string ReadText(const std::string& path);
  // The file browser's question for a chart to open: the ".json" files of Folder(), under
  // `title`, the pick confirmed by `button`.
  static engine::FileBrowserRequest OpenRequest(const std::string& title, const std::string& button);
  // The chart saved last (the newest ".json" in the folder), or "" when there is none.
  static std::string LastSaved();
};

}  // namespace Gloamreel
