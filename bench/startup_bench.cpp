// Start-up's tile cutting and packing (the four tile sets and the person sprites, from
// the demo game's pictures) beside the five image loads alone.

#include <benchmark/benchmark.h>

#include "bench_pairs.h"
#include "display/raw_image.h"
#include "support/test_game.h"

namespace {

TestGame& demoGame() {
  static auto* g = [] {
    auto* game = new TestGame(BRIGHTQUILL_DEMO_GAME);
    game->openScreen();
    return game;
  }();
  return *g;
}

void BM_StartUpTiles(benchmark::State& state) {
  Game& g = *demoGame().game;
  for (auto _ : state) {
    g.loadMapPictures();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StartUpTiles)->Unit(benchmark::kMillisecond);

void BM_StartUpLoadsAlone(benchmark::State& state) {
  Game& g = *demoGame().game;
  Color16* scratch = g.pixels.loadScratch;
  for (auto _ : state) {
    loadRawImage(g.host, ".\\data\\tiles.raw", scratch, 307200);
    loadRawImage(g.host, ".\\data\\otiles.raw", scratch, 76800);
    loadRawImage(g.host, ".\\data\\ftiles.raw", scratch, 76800);
    loadRawImage(g.host, ".\\data\\atiles.raw", scratch, 76800);
    loadRawImage(g.host, ".\\data\\gfx.raw", scratch, 76800);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StartUpLoadsAlone)->Unit(benchmark::kMillisecond);

BENCH_PAIR("start-up tiles and sprites / the image loads alone", "BM_StartUpTiles",
           "BM_StartUpLoadsAlone");

}  // namespace
