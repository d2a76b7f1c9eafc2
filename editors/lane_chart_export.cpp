#include "editors/lane_chart_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "chart/chart_writer.h"
#include "chart/decimal.h"
#include "chart/song.h"
#include "play/load_song.h"

namespace Gloamreel {
namespace {

// Milliseconds to three places, as the stock charts hold them ("845.07", "0").
Decimal Ms(double ms) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", ms);
  std::string text = buf;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return Decimal::Parse(text);
}

}  // namespace

LaneChartExport ExportLaneChart(const Exported& pages, double tempo, double speed, const std::string& title,
                                const std::string& opponent) {
  if (!(tempo > 0) || !std::isfinite(tempo)) throw std::runtime_error("the tempo must be above 0 beats per minute");
  const std::int64_t chartBpm = std::max<std::int64_t>(1, std::llround(tempo));
  const std::int64_t chartSpeed = std::isfinite(speed) ? std::max<std::int64_t>(1, std::llround(speed)) : 1;
  // A step of the editor's tempo places the notes; a step of the chart's tempo (what the play
  // scene's beat clock runs at, in its single precision) measures the holds.
  const double noteStep = 60000.0 / tempo / 4.0;
  const double holdStep = double(60.f / float(chartBpm) * 1000.f * 0.25f);

  struct Placed {
    int page, step, lane, hold;
  };
  std::vector<Placed> placed;
  int lastPage = -1;
  for (int lane = 0; lane < 4; ++lane) {
    const std::vector<float>& n = pages.notes(lane);
    const std::vector<std::int32_t>& h = pages.holds(lane);
    for (std::size_t i = 0; i < n.size(); ++i) {
      if (n[i] == 0) continue;
      const int page = int(i / 16), step = int(i % 16);
      placed.push_back({page, step, lane, i < h.size() ? std::max(0, int(h[i])) : 0});
      lastPage = std::max(lastPage, page);
    }
  }
  if (placed.empty()) throw std::runtime_error("the pages hold no notes");
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.page != b.page ? a.page < b.page : a.step != b.step ? a.step < b.step : a.lane < b.lane;
  });

  Json::SectionList sections;
  for (int s = 0; s <= lastPage; ++s) {
    auto section = std::make_shared<Json::Note>();
    section->MustHitSection = true;
    section->TypeOfSection = 0;
    section->LengthInSteps = 16;
    section->sectionNotes.emplace();
    sections.push_back(section);
  }
  // The play scene refuses a chart whose notes lie beyond the longest a song can be: such pages
  // are not exported (and a time past it never has to be written out as a decimal).
  const Decimal limit(LoadSong::kMaxNoteMilliseconds);
  for (const Placed& p : placed) {
    const double time = double(16 * p.page + p.step) * noteStep;
    const double length = p.hold > 0 ? (double(p.hold) + 0.5) * holdStep : 0.0;
    const bool within = time <= double(LoadSong::kMaxNoteMilliseconds) + 1 &&
                        length <= double(LoadSong::kMaxNoteMilliseconds) + 1 && Ms(time) <= limit && Ms(length) <= limit;
    if (!within) {
      char at[96];
      std::snprintf(at, sizeof at, "%.0f ms, holding %.0f ms", time, length);
      throw std::runtime_error("the " + std::string(kLaneArrayNotesKeys[std::size_t(p.lane)] + 5) + " lane's note on step " +
                               std::to_string(p.step) + " of page " + std::to_string(p.page) + " is at " + at +
                               ": a chart's notes must lie within " + std::to_string(LoadSong::kMaxNoteMilliseconds) +
                               " ms (30 minutes) of its start, the longest a song's music can be");
    }
    sections[std::size_t(p.page)]->sectionNotes->push_back({Ms(time), Decimal(p.lane), Ms(length)});
  }

  Json::Song::Root root;
  root.song = std::make_shared<Json::Song>(opponent.empty() ? std::string("dad") : opponent, std::string("bf"),
                                           chartSpeed, true, title, chartBpm);
  root.song->SectionLengths = "[]";
  root.song->Notes = std::move(sections);
  root.song->Sections = lastPage + 1;
  root.bpm = std::int32_t(std::min<std::int64_t>(chartBpm, INT32_MAX));
  root.sections = lastPage + 1;
  LaneChartExport out;
  out.text = Json::WriteChart(root);
  out.sections = lastPage + 1;
  out.notes = int(placed.size());
  return out;
}

}  // namespace Gloamreel
