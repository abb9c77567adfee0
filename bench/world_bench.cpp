// One composed frame of a full map against a plain memcpy of the bytes that frame writes.
//   build/bench/bench --benchmark_filter=World

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/world_fixture.h"

using namespace worldfixture;

namespace {

// Tile sets with solid opaque tiles and object and foreground tiles that are half
// transparent in runs, like drawn art.
void writeBenchTiles(const TempGameFolder& folder) {
  folder.write("data/tiles.raw", tileImage(60, [](int n, int c, int r) {
                 return static_cast<Color16>(1 + n + c + r);
               }));
  folder.write("data/atiles.raw", tileImage(15, [](int n, int c, int) {
                 return static_cast<Color16>(2000 + n + c);
               }));
  auto half = [](int n, int c, int r) {
    return (c + r + n) % 16 < 8 ? static_cast<Color16>(3000 + n + c) : Color16{0};
  };
  folder.write("data/otiles.raw", tileImage(15, half));
  folder.write("data/ftiles.raw", tileImage(15, half));
}

struct FullMap {
  FullMap() {
    writeBenchTiles(w.folder);
    Game& g = *w.game;
    g.tileBank.loadBackgroundTiles();
    g.tileBank.loadObjectTiles();
    g.tileBank.loadForegroundTiles();
    g.tileBank.loadAnimatedTiles();
    WorldMap& map = g.worldMap;
    // Every cell has all four layers.
    for (int i = 0; i < 65536; ++i) {
      map.backgroundLayer[i] = static_cast<std::int16_t>(1 + i % 1100);
      map.animatedLayer[i] = static_cast<std::int16_t>(1 + 4 * (i % 70));
      map.objectLayer[i] = static_cast<std::int16_t>(1 + i % 299);
      map.foregroundLayer[i] = static_cast<std::int16_t>(1 + (i * 7) % 299);
    }
    map.viewX = 100;
    map.viewY = 100;
    map.presentAfterDraw = 0;
    frameBytes = countFrameBytes();
  }

  // What one redraw writes: 374 background and animated tiles of 512 bytes, the opaque
  // pixels of 374 object and foreground tiles, the 320x240 copy and the five overlays.
  std::size_t countFrameBytes() const {
    const Game& g = *w.game;
    const WorldMap& map = g.worldMap;
    auto opaqueBytes = [](const PackedSprite& s) {
      std::size_t pixels = 0;
      const std::int16_t* word = s.words.data() + 1;
      for (int r = 0; r < s.words[0]; ++r) {
        pixels += static_cast<std::size_t>(word[1]);
        word += 2 + word[1];
      }
      return pixels * 2;
    };
    std::size_t bytes = 320 * 240 * 2;
    for (int i = 0; i < 17; ++i) {
      for (int j = 0; j < 22; ++j) {
        const int cell = WorldMap::cellIndex(map.viewX + j, map.viewY + i);
        bytes += 512 + 512;
        bytes += opaqueBytes(g.tileBank.objectTiles[map.objectLayer[cell]]);
        bytes += opaqueBytes(g.tileBank.foregroundTiles[map.foregroundLayer[cell]]);
      }
    }
    return bytes + 5 * opaqueBytes(g.tileBank.foregroundTiles[1]);
  }

  WorldGame w{false};
  std::size_t frameBytes = 0;
};

FullMap& fullMap() {
  static auto* map = new FullMap;
  return *map;
}

void BM_WorldRedrawMap(benchmark::State& state) {
  FullMap& f = fullMap();
  for (auto _ : state) {
    f.w.game->mapView.redrawMap();
    benchmark::DoNotOptimize(f.w.game->pixels.backBuffer[0]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.frameBytes));
  state.counters["frame_bytes"] = static_cast<double>(f.frameBytes);
}
BENCHMARK(BM_WorldRedrawMap);

void BM_WorldMemcpyOfAFramesBytes(benchmark::State& state) {
  const std::size_t bytes = fullMap().frameBytes;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WorldMemcpyOfAFramesBytes);

}  // namespace
