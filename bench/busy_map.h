#pragma once

// A busy map for the benchmarks: every layer of every cell filled, persons standing in
// view (30 unless told) and a backdrop, over tile pictures whose packed tiles are half
// transparent in runs, as drawn art is.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "support/world_fixture.h"

namespace benchmap {

using namespace worldfixture;

inline void writeBenchImages(const TempGameFolder& folder) {
  folder.write("data/tiles.raw", tileImage(60, [](int n, int c, int r) {
                 return static_cast<Color16>(1 + n + c + r);
               }));
  folder.write("data/atiles.raw",
               tileImage(15, [](int n, int c, int) { return static_cast<Color16>(2000 + n + c); }));
  auto half = [](int n, int c, int r) {
    return (c + r + n) % 16 < 8 ? static_cast<Color16>(3000 + n + c) : Color16{0};
  };
  folder.write("data/otiles.raw", tileImage(15, half));
  folder.write("data/ftiles.raw", tileImage(15, half));
  // Persons: a figure in the middle ten columns of every sprite.
  folder.write("data/gfx.raw", tileImage(15, [](int n, int c, int) {
                 return c >= 3 && c < 13 ? static_cast<Color16>(5000 + n) : Color16{0};
               }));
}

// Each person's automatic script in the benchmarks: it walks the person at random.
constexpr char kAutomaticScript[] =
    "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\n\nFlagNeeded NONE\n  MoveRandomly\nend\n";

constexpr int kPersonsInView = 30;
// The most persons a map holds.
constexpr int kMostPersons = 99;
// The 320x240 picture, 16 bits a pixel: the copy out of the canvas, and the present copy.
constexpr std::size_t kPictureBytes = 320 * 240 * 2;

struct BusyMap {
  explicit BusyMap(bool backdrop = true, int personsInView = kPersonsInView)
      : persons(personsInView) {
    writeBenchImages(w.folder);
    Game& g = *w.game;
    g.loadMapPictures();
    WorldMap& map = g.worldMap;
    for (int i = 0; i < 65536; ++i) {
      map.backgroundLayer[i] = static_cast<std::int16_t>(1 + i % 1100);
      map.animatedLayer[i] = static_cast<std::int16_t>(1 + 4 * (i % 70));
      map.objectLayer[i] = static_cast<std::int16_t>(1 + i % 299);
      map.foregroundLayer[i] = static_cast<std::int16_t>(1 + (i * 7) % 299);
      std::snprintf(map.cellEvents[i], sizeof map.cellEvents[i], "No Event");
    }
    map.viewX = 100;
    map.viewY = 100;
    map.presentAfterDraw = 0;
    map.autoScriptsEnabled = 0;
    std::snprintf(g.mapGlobals.scriptFolder, sizeof g.mapGlobals.scriptFolder, "busy");
    w.folder.write("scripts/busy/busy.bqs", "!Brightquill\nHeaderList\nend\n");

    // Persons 1.. on the cells of rows 2, 5, 8, 11 and 14 of the view (not on the party's
    // cell), standing, each with its own look.
    PersonSet& set = g.personSet;
    int p = 1;
    for (int i = 2; i <= 14 && p <= persons; i += 3) {
      for (int j = 0; j < 22 && p <= persons; ++j) {
        if (i == 8 && j == 10) continue;
        set.personX[p] = map.viewX + j;
        set.personY[p] = map.viewY + i;
        set.personLook[p] = static_cast<std::uint8_t>(p % 15);
        set.personFacing[p] = FacingDown;
        map.occupancyLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)] =
            static_cast<std::uint8_t>(p++);
      }
    }
    map.occupancyLayer[WorldMap::cellIndex(map.viewX + 10, map.viewY + 8)] = WorldMap::kPartyMark;

    if (backdrop) {
      MapGlobals& globals = g.mapGlobals;
      globals.backdropEnabled = 1;
      globals.backdropTile = 40;
      globals.backdropStepX = 1;
      globals.backdropWrapX = 16;
    }
    pictureBytes = countPictureBytes();
  }

  // Writes the automatic script of every person in view (or removes them all).
  void writeAutomaticScripts(bool present) const {
    for (int p = 1; p <= persons; ++p) {
      char name[40];
      std::snprintf(name, sizeof name, "scripts/busy/a%02d.bqs", p);
      if (present) {
        w.folder.write(name, kAutomaticScript);
      } else {
        std::filesystem::remove(w.folder.root() / name);
      }
    }
  }

  static std::size_t opaqueBytes(const PackedSprite& s) {
    if (s.words.empty()) return 0;
    std::size_t pixels = 0;
    const std::int16_t* word = s.words.data() + 1;
    for (int r = 0; r < s.words[0]; ++r) {
      pixels += static_cast<std::size_t>(word[1]);
      word += 2 + word[1];
    }
    return pixels * 2;
  }

  // The bytes that reach the picture in one idle pass as the composition is described:
  // each canvas pixel written once for every layer that shows there (the lowest opaque
  // one of background, animated tile or backdrop window, then the opaque pixels of the
  // object tile, the person and the foreground tile), the 320x240 copy, and the leader's
  // and the five overlays' opaque pixels. What an opaque layer drawn later covers whole
  // is not counted, nor the backdrop canvas, which is drawn again only when its tile
  // changes. The present copy comes on top of this (kPictureBytes).
  std::size_t countPictureBytes() const {
    const Game& g = *w.game;
    const WorldMap& map = g.worldMap;
    const TileBank& tiles = g.tileBank;
    std::size_t bytes = kPictureBytes;
    for (int i = 0; i < 17; ++i) {
      for (int j = 0; j < 22; ++j) {
        const int cell = WorldMap::cellIndex(map.viewX + j, map.viewY + i);
        // The lowest opaque layer: an animated tile, else the background tile (tile 0 for
        // a number outside the set), else the backdrop's window.
        bytes += 512;
        bytes += opaqueBytes(tiles.objectTiles[map.objectLayer[cell]]);
        bytes += opaqueBytes(tiles.foregroundTiles[map.foregroundLayer[cell]]);
        const int p = map.occupancyLayer[cell];
        if (p >= 1 && p < PersonSet::kPersons) {
          const PersonSet& s = g.personSet;
          bytes += opaqueBytes(s.personSprites[s.personLook[p] * 20 + s.personFacing[p]]);
        }
      }
    }
    bytes += opaqueBytes(g.personSet.personSprites[g.personSet.leaderFacing]);
    static constexpr int kAround[5][2] = {{10, 7}, {9, 8}, {10, 8}, {11, 8}, {10, 9}};
    for (const auto& [column, row] : kAround) {
      const int cell = WorldMap::cellIndex(map.viewX + column, map.viewY + row);
      bytes += opaqueBytes(tiles.foregroundTiles[map.foregroundLayer[cell]]);
    }
    return bytes;
  }

  // A long game clock: a benchmark presents far more frames than an hour holds.
  WorldGame w{false, std::int64_t{1} << 40};
  int persons;
  std::size_t pictureBytes = 0;
};

// A busy map with this many persons in view, each with an automatic script file or none,
// made once for each choice and kept: benchmarks run interleaved, and one map switched back
// and forth would wait for its files to settle again at every switch.
inline BusyMap& mapWithScripts(int persons, bool scripts) {
  static auto* maps = new std::map<std::pair<int, bool>, BusyMap*>;
  BusyMap*& map = (*maps)[{persons, scripts}];
  if (map == nullptr) {
    map = new BusyMap(true, persons);
    map->writeAutomaticScripts(scripts);
    // A game's files were written long before it runs: where folders are checked by
    // their times, a listing or a file is trusted once it is two seconds old.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  return *map;
}

}  // namespace benchmap
