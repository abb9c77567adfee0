// The map loader over any map file: a blank map patched by the input is warped to, then
// drawn, walked on and talked in. Nothing may read or write outside an array or loop
// without end, whatever the file holds.
//
// Input: records of [kind][offset: 3 bytes][length][bytes]; kind bit 0 aims the offset at
// the tail of the file (walking tables, persons, names, backdrop), where a uniform offset
// would seldom land. A first record of kind 0xFF instead cuts the file short there.
#include <cstring>
#include <memory>
#include <vector>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "world/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<std::uint8_t> file(mapfile::kFileSize);
  std::fill(file.begin(), file.end(), 0);
  const std::size_t tail = mapfile::fieldOffset(mapfile::BackgroundBlocks);
  std::size_t fileSize = mapfile::kFileSize;
  std::size_t i = 0;
  while (i + 5 <= size) {
    const std::uint8_t kind = data[i];
    std::size_t offset = data[i + 1] | (data[i + 2] << 8) | (data[i + 3] << 16);
    const std::size_t length = data[i + 4];
    i += 5;
    if (kind == 0xFF) {
      fileSize = (offset * 4) % (mapfile::kFileSize + 1);
      continue;
    }
    offset = (kind & 1) ? tail + offset % (mapfile::kFileSize - tail) : offset % mapfile::kFileSize;
    std::size_t n = length;
    if (n > size - i) n = size - i;
    if (n > mapfile::kFileSize - offset) n = mapfile::kFileSize - offset;
    std::memcpy(file.data() + offset, data + i, n);
    i += n;
  }
  writeFuzzFile("maps/f.map", file.data(), fileSize);

  Game& game = fuzzGame();
  const int x = size > 0 ? data[0] : 30;
  const int y = size > 1 ? data[1] : 30;
  game.walking.warp(x, y, "f.map", FacingDown);
  Walking& walking = game.walking;
  walking.canPartyMoveRight() ? walking.stepPartyRight() : walking.stepPartyLeft();
  walking.canPartyMoveDown() ? walking.stepPartyDown() : walking.stepPartyUp();
  walking.talkToFacing();
  walking.talkAcrossCounter(game.worldMap.viewX + 10, game.worldMap.viewY + 8);
  for (int p = 0; p < PersonSet::kPersons; ++p) {
    const int px = game.personSet.personX[p];
    const int py = game.personSet.personY[p];
    walking.canPersonMoveRight(px, py);
    walking.canPersonMoveLeft(px, py);
    walking.canPersonMoveUp(px, py);
    walking.canPersonMoveDown(px, py);
  }
  for (int frame = 0; frame < 6; ++frame) game.mapView.redrawMap();
  return 0;
}
