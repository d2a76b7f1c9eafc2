/*
 * Inspects or rewrites one chart file, with results on standard output and failures on standard
 * error. RunChartCommand picks Check or Resave from its words. Both read the file into text, build
 * a VantrySong from it, and turn an exception into exit code 1 through Report. The text therefore
 * lives outside the try block: Report needs it to turn a byte offset into a line and column.
 */
#include "app/cli_chart.h"

#include <exception>
#include <iostream>
#include <optional>

#include "chart/chart_file.h"
#include "chart/chart_reader.h"
#include "chart/chart_summary.h"
#include "chart/vantry_song.h"
#include "engine/base/printable.h"

using Gloamreel::ChartSummary;
using Gloamreel::VantrySong;

namespace {

int Usage() {
  std::cerr << "usage: gloamreel chart check FILE\n"
               "       gloamreel chart resave IN OUT\n";
  return 2;
}

// Chart strings come from anyone: control characters in them are printed as escapes, never
// sent to the terminal.
std::string Shown(const std::optional<std::string>& s) { return s ? '"' + engine::PrintableText(*s) + '"' : "(none)"; }

// The error with where it happened; reader messages already name their line and column.
void Report(const char* command, const std::string& file, const std::string& text,
            const std::exception& e) {
  // Both the file name and the message are escaped, since the message may quote bytes of the
  // chart.
  std::cerr << "chart " << command << ": " << engine::PrintableText(file) << ": " << engine::PrintableText(e.what());
  // A position is added only when the error carries a byte offset and its message has no " line "
  // in it, so that the place is not given twice.
  if (const auto* r = dynamic_cast<const Gloamreel::Json::ChartReadError*>(&e)) {
    if (r->byte() != Gloamreel::Json::ChartReadError::npos &&
        std::string_view(e.what()).find(" line ") == std::string_view::npos) {
      const auto pos = Gloamreel::Json::PositionOf(text, r->byte());
      std::cerr << " (line " << pos.line << ", column " << pos.column << ", byte " << r->byte() << ")";
    }
  }
  std::cerr << '\n';
}

// Lane indexes run 0 left, 1 down, 2 up, 3 right; the caller's array must keep that order.
void PrintRow(const char* name, const std::array<std::size_t, 4>& lanes) {
  std::cout << "  " << name << ": left " << lanes[0] << ", down " << lanes[1] << ", up " << lanes[2]
            << ", right " << lanes[3] << '\n';
}

int Check(const std::string& file) {
  // Still empty in the handler when reading the file is what failed.
  std::string text;
  try {
    text = Gloamreel::Json::ReadChartFile(file);
    const VantrySong song(text, VantrySong::DataReadType::AsRawJson);
    // Parsing and counting both finish before the first line is printed, so a chart that fails in
    // either leaves no half report.
    const ChartSummary s = Gloamreel::SummarizeChart(song);

    std::cout << "Chart " << engine::PrintableText(file) << '\n'
              << "  song " << Shown(song.SongName()) << ", player one " << Shown(song.Player1())
              << ", player two " << Shown(song.Player2()) << '\n'
              << "  tempo " << song.Bpm() << " bpm, speed " << song.Speed() << ", separate voices "
              << (song.NeedVoices() ? "yes" : "no") << '\n'
              << "Sections: " << s.sections << '\n'
              << "Notes: " << s.notes << " (" << s.holds << " held)\n";
    PrintRow("player one", s.byRowLane[0]);
    PrintRow("player two", s.byRowLane[1]);
    std::cout << "Tempo changes: " << s.tempoChanges.size() << '\n';
    for (const auto& t : s.tempoChanges) {
      std::cout << "  section " << t.section << ": ";
      if (t.bpm)
        std::cout << *t.bpm << " bpm\n";
      else
        std::cout << "no \"bpm\" value\n";
    }
    // A second pass over the same list keeps the warnings below the complete table. A tempo of 0
    // or -5 is warned about, while 0.5 passes.
    for (const auto& t : s.tempoChanges) {
      if (!t.bpm)
        std::cout << "Warning: section " << t.section
                  << " changes tempo without a \"bpm\" value; the game stops loading notes there.\n";
      else if (*t.bpm <= 0)
        std::cout << "Warning: section " << t.section << " changes to a tempo of " << *t.bpm
                  << ", which the beat clock cannot run at.\n";
    }
    for (const auto& b : s.badLanes)
      std::cout << "Warning: section " << b.section << ", note " << b.note << " has lane " << b.lane
                << ", which the game cannot place; no notes after it are made.\n";
    // Warnings do not change the exit code: 1 is kept for charts that throw.
    return 0;
  } catch (const std::exception& e) {
    Report("check", file, text, e);
    return 1;
  }
}

int Resave(const std::string& in, const std::string& out) {
  std::string text;
  try {
    text = Gloamreel::Json::ReadChartFile(in);
    VantrySong song(text, VantrySong::DataReadType::AsRawJson);
    // Written from the parsed song, not from the text, so the layout of the input file is not
    // carried over.
    song.SaveSong(out);
    return 0;
  } catch (const std::exception& e) {
    Report("resave", in, text, e);
    return 1;
  }
}

}  // namespace

int RunChartCommand(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  // Dropping the leading word first lets the exact counts below serve both forms: "chart check
  // a.json" and "check a.json" each end as two words.
  if (!args.empty() && args[0] == "chart") args.erase(args.begin());
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  if (args.size() == 3 && args[0] == "resave") return Resave(args[1], args[2]);
  return Usage();
}
