// Chart reading and saving on a 50,000-note chart, next to a bare JSON parse of the same
// text. The goal: building a VantrySong takes at most 1.5 times the bare parse.
//
// Run: bench_chart [google benchmark flags]; the last lines print the ratios of this run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>

#include "chart/chart_reader.h"
#include "chart/vantry_song.h"

namespace {

using Gloamreel::VantrySong;

constexpr int kSections = 3125;
constexpr int kNotesPerSection = 16;  // 50,000 notes

// A chart shaped like real ones: millisecond times with fractions, all eight lanes, some
// holds, a tempo change now and then, and the usual extra keys chart tools add.
const std::string& ChartText() {
  static const std::string text = [] {
    std::string s;
    s.reserve(3 << 20);
    s += R"({"song":{"player2":"dad","player1":"bf","speed":2,"needsVoices":true,"song":"Bench",)";
    s += R"("validScore":true,"stage":"stage","bpm":150,"sections":)" + std::to_string(kSections) + R"(,"notes":[)";
    const double step = 60000.0 / 150 / 4;
    char buf[96];
    for (int i = 0; i < kSections; ++i) {
      if (i) s += ',';
      s += R"({"mustHitSection":)";
      s += (i % 2) ? "true" : "false";
      s += R"(,"typeOfSection":0,"lengthInSteps":16,)";
      if (i % 64 == 0) s += R"("bpm":150,"changeBPM":true,)";
      s += R"("sectionNotes":[)";
      for (int j = 0; j < kNotesPerSection; ++j) {
        const double t = (i * 16 + j) * step + (j % 3) * 0.3333;
        const int lane = (i * 7 + j * 3) % 8;
        const double len = (j % 5 == 0) ? step * (1 + j % 3) : 0.0;
        std::snprintf(buf, sizeof buf, "%s[%.4f,%d,%.1f]", j ? "," : "", t, lane, len);
        s += buf;
      }
      s += "]}";
    }
    s += R"(]},"bpm":150,"sections":0,"notes":null})";
    return s;
  }();
  return text;
}

// Swallows the save's progress lines while still paying for formatting them.
class DiscardBuf : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_BareJsonParse(benchmark::State& state) {
  const std::string& text = ChartText();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_ReadChartRecords(benchmark::State& state) {
  const std::string& text = ChartText();
  for (auto _ : state) {
    auto root = Gloamreel::Json::ReadChart(text);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadChartRecords)->Unit(benchmark::kMillisecond);

void BM_ReadVantrySong(benchmark::State& state) {
  const std::string& text = ChartText();
  std::size_t notes = 0;
  for (auto _ : state) {
    VantrySong song(text, VantrySong::DataReadType::AsRawJson);
    notes = 0;
    for (const auto& s : song.Sections) notes += s->Notes.size();
    benchmark::DoNotOptimize(notes);
  }
  state.counters["notes"] = static_cast<double>(notes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadVantrySong)->Unit(benchmark::kMillisecond);

void BM_SaveSong(benchmark::State& state) {
  VantrySong song(ChartText(), VantrySong::DataReadType::AsRawJson);
  const std::string path =
      (std::filesystem::temp_directory_path() / "gloamreel-bench-chart.json").string();
  DiscardBuf discard;
  std::ostream progress(&discard);
  for (auto _ : state) song.SaveSong(path, progress);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveSong)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.error_message.empty())
        times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // One untimed round of each reader first, so neither pays for the heap's first growth.
  benchmark::DoNotOptimize(nlohmann::json::parse(ChartText()));
  { VantrySong warm(ChartText(), VantrySong::DataReadType::AsRawJson); }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto parse = reporter.times.find("BM_BareJsonParse");
  if (parse != reporter.times.end() && parse->second > 0) {
    std::printf("chart text: %zu bytes, %d notes\n", ChartText().size(), kSections * kNotesPerSection);
    for (const char* name : {"BM_ReadChartRecords", "BM_ReadVantrySong", "BM_SaveSong"}) {
      const auto it = reporter.times.find(name);
      if (it != reporter.times.end())
        std::printf("%s / BM_BareJsonParse = %.2f%s\n", name, it->second / parse->second,
                    std::string(name) == "BM_ReadVantrySong" ? "  (goal: at most 1.50)" : "");
    }
  }
  return 0;
}
