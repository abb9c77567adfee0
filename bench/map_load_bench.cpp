// loadMap of the demo's village (3,939,412 bytes, then its start script) beside reading
// the same file's bytes from the page cache.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_pairs.h"
#include "support/test_game.h"

namespace {

// Made on the first call and kept until the process ends; BM_LoadMap calls it before its loop, so
// opening the game is not timed.
TestGame& mapGame() {
  static auto* g = [] {
    auto* game = new TestGame(BRIGHTQUILL_DEMO_GAME);
    game->openScreen();
    return game;
  }();
  return *g;
}

void BM_LoadMap(benchmark::State& state) {
  Game& g = *mapGame().game;
  for (auto _ : state) {
    // Each iteration loads into the same Game, over the map left by the one before.
    g.worldMap.loadMap(".\\maps\\village.map");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMicrosecond);

void BM_LoadMapFloor(benchmark::State& state) {
  const std::string path = std::string(BRIGHTQUILL_DEMO_GAME) + "/maps/village.map";
  std::vector<unsigned char> bytes(3939412);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      // RecordingReporter keeps no time for a run with an error, so the table omits the pair.
      // SkipWithError does not leave the loop itself, hence the break.
      state.SkipWithError("the demo game is not built");
      break;
    }
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadMapFloor)->Unit(benchmark::kMicrosecond);

BENCH_PAIR("loadMap / reading its 3.9 MB from the page cache", "BM_LoadMap", "BM_LoadMapFloor");

}  // namespace
