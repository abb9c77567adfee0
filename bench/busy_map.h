#pragma once

// A busy map for the benchmarks: every layer of every cell filled, 30 persons standing in
// view and a backdrop, over tile pictures whose packed tiles are half transparent in runs,
// as drawn art is.

#include <cstdio>
#include <cstring>
#include <string>

#include "support/world_fixture.h"

namespace benchmap {

using namespace worldfixture;

inline void writeBenchImages(const TempGameFolder& folder) {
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
  // Persons: a figure in the middle ten columns of every sprite.
  folder.write("data/gfx.raw", tileImage(15, [](int n, int c, int) {
                 return c >= 3 && c < 13 ? static_cast<Color16>(5000 + n) : Color16{0};
               }));
}

constexpr int kPersonsInView = 30;

struct BusyMap {
  explicit BusyMap(bool backdrop = true) {
    writeBenchImages(w.folder);
    Game& g = *w.game;
    g.tileBank.loadBackgroundTiles();
    g.tileBank.loadObjectTiles();
    g.tileBank.loadForegroundTiles();
    g.tileBank.loadAnimatedTiles();
    g.personSet.loadPersonSprites();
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

    // Persons 1..30 on every other cell of rows 2, 6, 10 and 14 of the view (not on the
    // party's cell), standing, each with its own look.
    PersonSet& persons = g.personSet;
    int p = 1;
    for (int i = 2; i <= 14 && p <= kPersonsInView; i += 4) {
      for (int j = 1; j <= 20 && p <= kPersonsInView; j += 2, ++p) {
        persons.personX[p] = map.viewX + j;
        persons.personY[p] = map.viewY + i;
        persons.personLook[p] = static_cast<std::uint8_t>(p % 15);
        persons.personFacing[p] = FacingDown;
        map.occupancyLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)] =
            static_cast<std::uint8_t>(p);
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
    frameBytes = countFrameBytes(backdrop);
  }

  // Writes the automatic script of every person in view (or removes them all).
  void writeAutomaticScripts(bool present) const {
    for (int p = 1; p <= kPersonsInView; ++p) {
      char name[40];
      std::snprintf(name, sizeof name, "scripts/busy/a%02d.bqs", p);
      if (present) {
        w.folder.write(name,
                       "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\n\n"
                       "FlagNeeded NONE\n  MoveRandomly\nend\n");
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

  // What one idle pass writes, as the composition is described: the backdrop's 24x19
  // tiles and its 352x272 window, the 374 background and animated tiles of 512 bytes,
  // the opaque pixels of the object tiles, persons and foreground tiles, the 320x240
  // copy, the leader and the five overlays.
  std::size_t countFrameBytes(bool backdrop) const {
    const Game& g = *w.game;
    const WorldMap& map = g.worldMap;
    std::size_t bytes = 320 * 240 * 2;
    if (backdrop) bytes += 24 * 19 * 512 + 352 * 272 * 2;
    for (int i = 0; i < 17; ++i) {
      for (int j = 0; j < 22; ++j) {
        const int cell = WorldMap::cellIndex(map.viewX + j, map.viewY + i);
        bytes += 512 + 512;
        bytes += opaqueBytes(g.tileBank.objectTiles[map.objectLayer[cell]]);
        bytes += opaqueBytes(g.tileBank.foregroundTiles[map.foregroundLayer[cell]]);
        const int p = map.occupancyLayer[cell];
        if (p >= 1 && p < PersonSet::kPersons) {
          const PersonSet& s = g.personSet;
          bytes += opaqueBytes(s.personSprites[s.personLook[p] * 20 + s.personFacing[p]]);
        }
      }
    }
    bytes += opaqueBytes(g.personSet.personSprites[g.personSet.leaderFacing]);
    for (int k = 0; k < 5; ++k) bytes += opaqueBytes(g.tileBank.foregroundTiles[1 + k]);
    return bytes;
  }

  WorldGame w{false};
  std::size_t frameBytes = 0;
};

}  // namespace benchmap
