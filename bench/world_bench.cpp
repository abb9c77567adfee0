// One idle pass of the map view (composeView, showView, finishFrame, nothing presented)
// on a busy map, beside a plain memcpy of the bytes that pass writes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_pairs.h"
#include "busy_map.h"

namespace {

benchmap::BusyMap& busyMap() {
  static auto* map = new benchmap::BusyMap(true);
  return *map;
}

void BM_IdlePass(benchmark::State& state) {
  benchmap::BusyMap& f = busyMap();
  Game& g = *f.w.game;
  g.worldMap.autoScriptsEnabled = 0;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::DoNotOptimize(g.pixels.backBuffer[0]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.frameBytes));
  state.counters["frame_bytes"] = static_cast<double>(f.frameBytes);
}
BENCHMARK(BM_IdlePass);

void BM_IdlePassFloor(benchmark::State& state) {
  const std::size_t bytes = busyMap().frameBytes;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_IdlePassFloor);

BENCH_PAIR("idle pass, busy map / memcpy of its bytes", "BM_IdlePass", "BM_IdlePassFloor");

}  // namespace
