// One idle pass of the map view (redrawMap: the view composed with its window written
// into the picture as it goes, then finishFrame, nothing presented) on a busy map, and
// the whole idle frame as played (with the automatic pass and the present copy), each
// beside the least work it needs: the bytes that reach the picture, copied in cache.
// Then the growth curve: whole frames with 0, 30 and 99 persons in view, with and
// without their automatic scripts.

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
  g.worldMap.presentAfterDraw = 0;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::DoNotOptimize(g.pixels.backBuffer[0]);
    benchmark::ClobberMemory();
  }
  state.counters["picture_bytes"] = static_cast<double>(f.pictureBytes);
}
BENCHMARK(BM_IdlePass);

// The idle frame as the main loop draws it: the automatic pass over the 30 persons in
// view (who have no script files), the pass, and the present copy to the screen.
void BM_IdleFrame(benchmark::State& state) {
  benchmap::BusyMap& f = busyMap();
  Game& g = *f.w.game;
  g.worldMap.autoScriptsEnabled = 1;
  g.worldMap.presentAfterDraw = 1;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::ClobberMemory();
  }
  g.worldMap.autoScriptsEnabled = 0;
  g.worldMap.presentAfterDraw = 0;
}
BENCHMARK(BM_IdleFrame);

// The least work of those: the layer bytes copied in pieces of one tile from a source
// that stays in the first-level cache into a buffer the size of the map canvas, the
// 320x240 copy out of it, and for a frame the present copy too.
void pictureFloor(benchmark::State& state, bool present) {
  const std::size_t layerBytes = busyMap().pictureBytes - benchmap::kPictureBytes;
  std::vector<std::uint8_t> tile(8192, 1), canvas(352 * 272 * 2), picture(benchmap::kPictureBytes),
      screen(benchmap::kPictureBytes);
  std::size_t piece = 512;
  benchmark::DoNotOptimize(piece);  // a size the compiler cannot see: the library's memcpy
  for (auto _ : state) {
    std::size_t at = 0, from = 0;
    for (std::size_t left = layerBytes; left > 0;) {
      const std::size_t n = std::min(left, piece);
      if (at + n > canvas.size()) at = 0;
      std::memcpy(canvas.data() + at, tile.data() + from, n);
      at += n;
      from = (from + n) % (tile.size() - piece);
      left -= n;
    }
    std::memcpy(picture.data(), canvas.data(), picture.size());
    if (present) std::memcpy(screen.data(), picture.data(), screen.size());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.counters["picture_bytes"] =
      static_cast<double>(busyMap().pictureBytes + (present ? benchmap::kPictureBytes : 0));
}

void BM_IdlePassFloor(benchmark::State& state) { pictureFloor(state, false); }
BENCHMARK(BM_IdlePassFloor);

void BM_IdleFrameFloor(benchmark::State& state) { pictureFloor(state, true); }
BENCHMARK(BM_IdleFrameFloor);

BENCH_PAIR("idle pass, busy map / its picture bytes copied in cache", "BM_IdlePass",
           "BM_IdlePassFloor");
BENCH_PAIR("idle frame (automatic pass, present) / the same and the present copy", "BM_IdleFrame",
           "BM_IdleFrameFloor");
BENCH_COUNTER("idle pass, bytes that reach the picture", "BM_IdlePass", "picture_bytes");

// --- the growth curve --------------------------------------------------------------------

// Whole frames as played (automatic pass, pass, present) with this many persons in view,
// each with an automatic script or none.
void BM_Frame(benchmark::State& state) {
  const int persons = static_cast<int>(state.range(0));
  const bool scripts = state.range(1) != 0;
  benchmap::BusyMap& f = benchmap::mapWithScripts(persons, scripts);
  Game& g = *f.w.game;
  g.worldMap.autoScriptsEnabled = 1;
  g.worldMap.presentAfterDraw = 1;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"persons", "scripts"})
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({99, 0})
    ->Args({99, 1});

BENCH_COUNTER("frames a second headless, no persons", "BM_Frame/persons:0/scripts:0",
              "frames_per_second");
BENCH_COUNTER("frames a second headless, 30 persons without scripts",
              "BM_Frame/persons:30/scripts:0", "frames_per_second");
BENCH_COUNTER("frames a second headless, 30 persons with scripts", "BM_Frame/persons:30/scripts:1",
              "frames_per_second");
BENCH_COUNTER("frames a second headless, 99 persons without scripts",
              "BM_Frame/persons:99/scripts:0", "frames_per_second");
BENCH_COUNTER("frames a second headless, 99 persons with scripts", "BM_Frame/persons:99/scripts:1",
              "frames_per_second");

}  // namespace
