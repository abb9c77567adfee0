#pragma once

// A busy map for the benchmarks and for the tests that compare the builds of the blends:
// every layer of every cell filled, persons standing in view (30 unless told) and a
// backdrop, over tile pictures whose packed tiles are half transparent in runs, as drawn
// art is.

#include <cstdio>
#include <cstring>
#include <filesystem>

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
// The 320x240 picture, 16 bits a pixel (the present copy is one more of it).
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

  // A long game clock: a benchmark presents far more frames than an hour holds.
  WorldGame w{false, std::int64_t{1} << 40};
  int persons;
};

}  // namespace benchmap
