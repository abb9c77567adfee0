// One step of the fade and one pass of the scatter's gathering, beside one pass over the
// 76,800 pixels of the back buffer that reads and writes each of them.

#include <benchmark/benchmark.h>

#include "bench_pairs.h"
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

BENCH_PAIR("fadeOut, one step / a pass over 76,800 pixels", "BM_FadeStep", "BM_PixelPass");
BENCH_PAIR("scatterIn, one gathering pass / a pass over 76,800 pixels", "BM_ScatterPass",
           "BM_PixelPass");

}  // namespace
