// One step of the fade beside one pass over the 76,800 pixels of the back buffer that
// reads and writes each of them; one pass of the scatter's gathering beside a pass over
// records of the same size in the same scattered order, each writing its pixel.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_pairs.h"
#include "frame/random_generator.h"
#include "support/test_game.h"

namespace {

struct EffectsGame {
  EffectsGame() {
    game.openScreen();
    fillPicture();
  }
  void fillPicture() {
    Color16* pixels = game.game->pixels.backBuffer;
    for (int i = 0; i < 76800; ++i) pixels[i] = static_cast<Color16>(i * 2654435761u >> 16);
  }
  TempGameFolder folder;
  TestGame game{folder.root()};
};

EffectsGame& effectsGame() {
  static auto* g = new EffectsGame;
  return *g;
}

void BM_FadeStep(benchmark::State& state) {
  EffectsGame& e = effectsGame();
  ScreenEffects& effects = e.game.game->screenEffects;
  int steps = 0;
  for (auto _ : state) {
    effects.fadeStep();
    benchmark::ClobberMemory();
    // Sixteen steps take any picture to black; start again from a full one.
    if (++steps == 16) {
      state.PauseTiming();
      e.fillPicture();
      steps = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FadeStep);

void BM_ScatterPass(benchmark::State& state) {
  EffectsGame& e = effectsGame();
  ScreenEffects& effects = e.game.game->screenEffects;
  e.fillPicture();
  effects.scatter();
  for (auto _ : state) {
    if (effects.gatherPass()) {
      state.PauseTiming();
      e.fillPicture();
      effects.scatter();
      state.ResumeTiming();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScatterPass);

void BM_PixelPass(benchmark::State& state) {
  Color16* pixels = effectsGame().game.game->pixels.backBuffer;
  for (auto _ : state) {
    for (int i = 0; i < 76800; ++i) pixels[i] = static_cast<Color16>(pixels[i] + 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PixelPass);

// The least work of a gathering pass: every record read in order (76,800 of them, 1.5 MB)
// and its colour written where it stands, scattered as the first pass finds them.
void BM_ScatterFloor(benchmark::State& state) {
  using Cell = ScreenEffects::ScatterCell;
  std::vector<Cell> cells;
  cells.reserve(76800);
  RandomGenerator random;
  random.seed(1);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int dx = random.next() % 30 - 15;
      const int dy = random.next() % 30 - 15;
      cells.push_back({x + dx, y + dy, x, y, static_cast<Color16>(x ^ y)});
    }
  }
  Color16* pixels = effectsGame().game.game->pixels.backBuffer;
  for (auto _ : state) {
    for (const Cell& c : cells) {
      if (static_cast<unsigned>(c.x) < 320 && static_cast<unsigned>(c.y) < 240)
        pixels[c.y * 320 + c.x] = c.colour;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScatterFloor);

BENCH_PAIR("fadeOut, one step / a pass over 76,800 pixels", "BM_FadeStep", "BM_PixelPass");
BENCH_PAIR("scatterIn, one gathering pass / its records' pixels written in order", "BM_ScatterPass",
           "BM_ScatterFloor");

}  // namespace
