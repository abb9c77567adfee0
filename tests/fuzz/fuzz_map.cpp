// The map loader over any map file: a blank map patched by the input is warped to, then
// drawn, walked on and talked in. Nothing may read or write outside an array or loop
// without end, whatever the file holds.
//
// Input: records of [kind][offset: 3 bytes][length][bytes]; kind bit 0 aims the offset at
// the tail of the file (walking tables, persons, names, backdrop), where a uniform offset
// would seldom land. A first record of kind 0xFF instead cuts the file short there.
#include <fcntl.h>
#include <unistd.h>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "world/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file is made afresh in place: emptied, the patches written where they go (the
  // gaps read as zero bytes), then cut to its size; nothing of it is copied.
  static const int fd = [] {
    // The start script of a map without a script name, which most inputs leave unnamed:
    // without it every warp would end in the message "Script failed!".
    static const char kStart[] =
        "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\nend\n";
    writeFuzzFile("scripts/.bqs", reinterpret_cast<const std::uint8_t*>(kStart), sizeof kStart - 1);
    writeFuzzFile("maps/f.map", nullptr, 0);
    return open((fuzzGameFolder() / "maps" / "f.map").c_str(), O_RDWR);
  }();
  if (fd < 0 || ftruncate(fd, 0) != 0) __builtin_trap();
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
    if (n > 0 && pwrite(fd, data + i, n, static_cast<off_t>(offset)) != static_cast<ssize_t>(n))
      __builtin_trap();
    i += n;
  }
  if (ftruncate(fd, static_cast<off_t>(fileSize)) != 0) __builtin_trap();

  Game& game = fuzzGame();
  const int x = size > 0 ? data[0] : 30;
  const int y = size > 1 ? data[1] : 30;
  game.walking.warp(x, y, "f.map", FacingDown);
  Walking& walking = game.walking;
  // Every input asks where the party may go; one in four takes a step (sideways or up
  // and down, as the input's size says), whose eight frames draw the map as any frame does.
  const bool right = walking.canPartyMoveRight(), down = walking.canPartyMoveDown();
  if (size % 8 == 0) right ? walking.stepPartyRight() : walking.stepPartyLeft();
  if (size % 8 == 1) down ? walking.stepPartyDown() : walking.stepPartyUp();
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
  // The step has drawn frames of its own; one more lets the persons in view wander.
  game.mapView.redrawMap();
  return 0;
}
