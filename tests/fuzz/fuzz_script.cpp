// The script runner over any bytes, as a map's script: whatever the file holds, the run
// ends (the game clock is bounded, messages are answered), nothing is read or written out
// of bounds, and nesting never overflows the stack. The same bytes are also the automatic
// and the talk script of a person in view, so "Move" and "Counter" re-enter them.
//
// One game serves every input: before each, the objects a script can change are put back
// byte for byte as they stood before the first (the world, the persons, the party, the
// flags, the items, the runner, which so forgets the scripts an earlier input made it
// stop). Copying them is far cheaper than building a game.
#include <cstring>
#include <type_traits>
#include <vector>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/program_exit.h"

namespace {

struct Region {
  void* at;
  std::size_t size;
  std::vector<unsigned char> kept;
};

template <typename T>
Region whole(T& object) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {&object, sizeof object, {}};
}

Game& resetGame() {
  Game& game = fuzzGame();
  static std::vector<Region> regions = [&game] {
    std::snprintf(game.mapGlobals.scriptFolder, sizeof game.mapGlobals.scriptFolder, "fuzz");
    game.worldMap.occupancyLayer[WorldMap::cellIndex(15, 16)] = 1;  // below the party
    game.personSet.personX[1] = 15;
    game.personSet.personY[1] = 16;
    PersonSet& persons = game.personSet;
    // The persons' sprites stay as loaded; everything after them is state.
    auto* personState = reinterpret_cast<unsigned char*>(&persons.personFacing);
    std::vector<Region> list = {
        whole(game.random),
        whole(game.display),
        whole(game.mapGlobals),
        whole(game.partyGlobals),
        whole(game.textPen),
        whole(game.textWindow),
        whole(game.flagList),
        whole(game.scriptRunner),
        whole(game.scriptCommands),
        whole(game.worldMap),
        whole(game.party),
        whole(game.handCursor),
        whole(game.inventory),
        whole(game.walking),
        {personState,
         static_cast<std::size_t>(reinterpret_cast<unsigned char*>(&persons + 1) - personState),
         {}}};
    for (Region& r : list)
      r.kept.assign(static_cast<unsigned char*>(r.at), static_cast<unsigned char*>(r.at) + r.size);
    return list;
  }();
  for (const Region& r : regions) std::memcpy(r.at, r.kept.data(), r.size);
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/fuzz.bqs", data, size);
  writeFuzzFile("scripts/fuzz/a01.bqs", data, size);
  writeFuzzFile("scripts/fuzz/p01.bqs", data, size);
  Game& game = resetGame();
  fuzzHost().setDeadlineAfter(20000);
  try {
    game.scriptRunner.runScript(".\\scripts\\fuzz.bqs");
  } catch (const ProgramExit&) {
    // A warp to a map that is not there, or the clock's end: the program would end here.
  }
  return 0;
}
