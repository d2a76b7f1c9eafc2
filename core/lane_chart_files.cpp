/*
 * Maps a song title to one chart file in the lane-chart folder, and writes, reads, finds and
 * offers such files. Save and PathFor both take the name from FileNameFor, so a chart is found
 * again under the title it was saved with. The functions share no state but the folder itself, and
 * LastSaved looks at the disk afresh on each call.
 */
#include "core/lane_chart_files.h"

#include <filesystem>
#include <system_error>

#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

// Bytes of a file name before its ".json" (file systems take 255).
constexpr std::size_t kMaxNameBytes = 200;

// Letter case is ignored, so "Song.JSON" counts. The cast to unsigned char is needed because
// tolower is undefined for the negative values a plain char can hold.
bool EndsWithJson(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 5);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".json";
}

}  // namespace

std::string LaneChartFiles::Folder() { return engine::Files::Join(engine::Files::PersistentDataPath(), kFolderName); }

// Replacement comes first, so a title cannot add a folder level: "a/b" becomes "a_b.json". Bytes
// of 0x80 and above pass through, which keeps UTF-8 titles readable.
std::string LaneChartFiles::FileNameFor(const std::string& title) {
  std::string name;
  for (char c : title) {
    const unsigned char u = static_cast<unsigned char>(c);
    name += (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) ? '_' : c;
  }
  if (name.size() > kMaxNameBytes) {
    // Byte 200 is the first one dropped. If a three-byte character fills bytes 199 to 201, byte
    // 200 is a continuation byte, so the cut moves back to 199 and the whole character goes.
    std::size_t cut = kMaxNameBytes;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  if (name.empty()) name = "Untitled";
  if (name == "." || name == "..") name = std::string(name.size(), '_');
  return name + ".json";
}

std::string LaneChartFiles::PathFor(const std::string& title) { return engine::Files::Join(Folder(), FileNameFor(title)); }

std::string LaneChartFiles::Save(const Exported& chart) {
  const std::string name = FileNameFor(chart.songName);
  engine::AtomicFile::WriteInside(engine::Files::PersistentDataPath(), std::string(kFolderName) + "/" + name,
                                  WriteLaneArrayChart(chart));
  return engine::Files::Join(Folder(), name);
}

std::string LaneChartFiles::ReadText(const std::string& path) {
  engine::Log::Info("trying to find shit at " + path);
  if (!engine::Files::Exists(path)) {
    engine::Log::Error("Shit not found, u sure it even exists?");
    // A missing file gives the same result as an empty one, and ReadLaneArrayChart turns either
    // into a default chart.
    return "";
  }
  const std::vector<std::uint8_t> bytes = engine::Files::ReadRegularFile(path);
  std::string text(bytes.begin(), bytes.end());
  engine::Log::Info("Loaded shit succesfully, the extracted json is " + text);
  return text;
}

std::string LaneChartFiles::LastSaved() {
  const std::string folder = Folder();
  if (!engine::Files::IsDirectory(folder)) return "";
  std::string best;
  std::filesystem::file_time_type bestTime{};
  for (const std::string& path : engine::Files::ListFiles(folder)) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (!EndsWithJson(name) || !engine::Files::IsFile(path)) continue;
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    // A file whose time cannot be read, for instance one deleted since the listing, is passed over
    // instead of ending the search.
    if (ec) continue;
    // The newest; of two saved in the same instant, the later name.
    if (best.empty() || t > bestTime || (t == bestTime && path > best)) {
      best = path;
      bestTime = t;
    }
  }
  return best;
}

engine::FileBrowserRequest LaneChartFiles::OpenRequest(const std::string& title, const std::string& button) {
  engine::FileBrowserRequest ask;
  ask.mode = engine::FileBrowserMode::OpenFile;
  ask.title = title;
  ask.buttonText = button;
  ask.filters = {{"Lane-array chart", {".json"}}};
  ask.defaultFilter = ".json";
  ask.initialFolder = Folder();
  return ask;
}

}  // namespace Gloamreel
