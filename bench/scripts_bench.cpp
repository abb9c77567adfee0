// The automatic pass over the busy map's 30 persons in view, without and with their
// script files, beside what the C library alone takes for the same 30 files.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "bench_pairs.h"
#include "busy_map.h"

namespace {

benchmap::BusyMap& scriptMap() {
  static auto* map = new benchmap::BusyMap(true);
  return *map;
}

std::vector<std::string> automaticPaths() {
  std::vector<std::string> paths;
  for (int p = 1; p <= benchmap::kPersonsInView; ++p) {
    char name[40];
    std::snprintf(name, sizeof name, "/scripts/busy/a%02d.bqs", p);
    paths.push_back(scriptMap().w.folder.root().string() + name);
  }
  return paths;
}

void automaticPass(benchmark::State& state, bool withFiles) {
  benchmap::BusyMap& f = scriptMap();
  static int written = -1;
  if (written != static_cast<int>(withFiles)) {
    written = static_cast<int>(withFiles);
    f.writeAutomaticScripts(withFiles);
    // A game's folders were written long before it runs; the lookup trusts a folder's
    // listing once its last change is two seconds old.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  for (auto _ : state) {
    f.w.game->eventTriggers.runAutomaticScripts();
    benchmark::ClobberMemory();
  }
}

void BM_AutomaticPassNoFiles(benchmark::State& state) { automaticPass(state, false); }
BENCHMARK(BM_AutomaticPassNoFiles);

void BM_AutomaticPassWithFiles(benchmark::State& state) { automaticPass(state, true); }
BENCHMARK(BM_AutomaticPassWithFiles);

// 30 opens that fail.
void BM_AutomaticPassNoFilesFloor(benchmark::State& state) {
  scriptMap().writeAutomaticScripts(false);
  const std::vector<std::string> paths = automaticPaths();
  for (auto _ : state) {
    for (const std::string& path : paths) benchmark::DoNotOptimize(std::fopen(path.c_str(), "rb"));
  }
}
BENCHMARK(BM_AutomaticPassNoFilesFloor);

// 30 opens, reads and closes.
void BM_AutomaticPassWithFilesFloor(benchmark::State& state) {
  scriptMap().writeAutomaticScripts(true);
  const std::vector<std::string> paths = automaticPaths();
  char bytes[256];
  for (auto _ : state) {
    for (const std::string& path : paths) {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) continue;
      benchmark::DoNotOptimize(std::fread(bytes, 1, sizeof bytes, file));
      std::fclose(file);
    }
  }
}
BENCHMARK(BM_AutomaticPassWithFilesFloor);

BENCH_PAIR("automatic pass, 30 persons, no script files / 30 failed fopen",
           "BM_AutomaticPassNoFiles", "BM_AutomaticPassNoFilesFloor");
BENCH_PAIR("automatic pass, 30 persons with script files / 30 fopen+fread+fclose",
           "BM_AutomaticPassWithFiles", "BM_AutomaticPassWithFilesFloor");

}  // namespace
