// The bench program: Google Benchmark's own run and output, then a table of every figure
// beside its floor, each the median of the repetitions of this same run.
//   build/bench/bench                          all of it, five repetitions, interleaved
//   build/bench/bench --benchmark_filter=Idle  some of it (pairs whose halves ran)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_pairs.h"

namespace {

// Keeps the plain console output and remembers every repetition's time and counters.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The name as registered, with its arguments ("BM_Frame/persons:30/scripts:1").
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const double nanos =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      times_[name].push_back(nanos);
      for (const auto& [key, counter] : run.counters) counters_[name][key].push_back(counter.value);
    }
  }

  static double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  double time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? -1 : median(it->second);
  }
  double counter(const std::string& name, const std::string& key) const {
    auto it = counters_.find(name);
    if (it == counters_.end()) return -1;
    auto c = it->second.find(key);
    return c == it->second.end() ? -1 : median(c->second);
  }
  std::size_t repetitions(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second.size();
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters_;
};

std::string shownTime(double nanos) {
  char text[32];
  if (nanos >= 1e6) {
    std::snprintf(text, sizeof text, "%.2f ms", nanos / 1e6);
  } else if (nanos >= 1e3) {
    std::snprintf(text, sizeof text, "%.1f us", nanos / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", nanos);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions unless the command line says otherwise: the table quotes medians.
  // The repetitions of all benchmarks run interleaved in a random order unless told
  // otherwise, so that a figure and its floor meet the same load on a shared machine
  // (run one after the other, a busy minute can fall on one of them only).
  std::vector<char*> args(argv, argv + argc);
  auto given = [&](const char* option) {
    for (int i = 1; i < argc; ++i) {
      if (std::strncmp(argv[i], option, std::strlen(option)) == 0) return true;
    }
    return false;
  };
  static char defaultRepetitions[] = "--benchmark_repetitions=5";
  static char defaultInterleaving[] = "--benchmark_enable_random_interleaving=true";
  if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, defaultRepetitions);
  if (!given("--benchmark_enable_random_interleaving"))
    args.insert(args.begin() + 1, defaultInterleaving);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-58s %12s %12s %8s\n", "figure (medians of this run)", "time", "floor", "ratio");
  for (const benchfigures::Pair& pair : benchfigures::pairs()) {
    const double subject = reporter.time(pair.subject);
    const double floor = reporter.time(pair.floor);
    if (subject < 0 || floor < 0) continue;
    std::printf("%-58s %12s %12s %7.2fx\n", pair.figure, shownTime(subject).c_str(),
                shownTime(floor).c_str(), subject / floor);
  }
  for (const benchfigures::Time& t : benchfigures::times()) {
    const double time = reporter.time(t.benchmark);
    if (time < 0) continue;
    std::printf("%-58s %12s\n", t.figure, shownTime(time).c_str());
  }
  for (const benchfigures::Counter& c : benchfigures::counters()) {
    const double value = reporter.counter(c.benchmark, c.counter);
    if (value < 0) continue;
    std::printf("%-58s %12.0f\n", c.figure, value);
  }
  return 0;
}
