// The script runner over any bytes, as a map's script: whatever the file holds, the run
// ends (the game clock is bounded, messages are answered), nothing is read or written out
// of bounds, and nesting never overflows the stack. The same bytes are also the automatic
// and the talk script of a person in view, so "Move" and "Counter" re-enter them.
#include <memory>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "host/program_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/fuzz.bqs", data, size);
  writeFuzzFile("scripts/fuzz/a01.bqs", data, size);
  writeFuzzFile("scripts/fuzz/p01.bqs", data, size);
  HostOptions options;
  options.gameRoot = fuzzGameFolder();
  options.maxTimeMs = 20000;
  HeadlessHost host(options);
  Replay replay;
  for (std::int64_t t = 20; t < options.maxTimeMs; t += 40) {
    replay.events.push_back({t, ReplayEvent::Kind::Press, 57, {}});
    replay.events.push_back({t + 20, ReplayEvent::Kind::Release, 57, {}});
  }
  host.queueReplay(replay);
  GameOptions gameOptions;
  gameOptions.seed = 1;
  auto game = std::make_unique<Game>(host, gameOptions);
  try {
    game->allocateBuffers();
    game->vbeScreen.chooseDisplayMode(1);
    game->keyboard.installKeyboard();
    std::snprintf(game->mapGlobals.scriptFolder, sizeof game->mapGlobals.scriptFolder, "fuzz");
    game->worldMap.occupancyLayer[WorldMap::cellIndex(15, 16)] = 1;  // below the party
    game->personSet.personX[1] = 15;
    game->personSet.personY[1] = 16;
    game->scriptRunner.runScript(".\\scripts\\fuzz.bqs");
  } catch (const ProgramExit&) {
    // A warp to a map that is not there, or the clock's end: the program would end here.
  }
  return 0;
}
