// The players file over any bytes: the templates are read, members join by the names the
// file gave and by others, and the status display draws them. Nothing may read or write
// outside a table, a field or the back buffer, or loop without end.
#include <cstring>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Long inputs only make more messages to answer.
  if (size > 4096) size = 4096;
  writeFuzzFile("scripts/players.bqs", data, size);
  Game& game = fuzzGame();
  // What the players file says is drawn into the back buffer as ever, and not copied to a
  // screen on every letter of a message: the copy does not depend on the file, and took
  // most of an input's time.
  if (game.host.screenOpen()) game.host.closeScreen();
  PartyGlobals& globals = game.partyGlobals;
  for (PlayerRecord& r : globals.playerTemplates) r = PlayerRecord{};
  for (PlayerRecord& r : globals.partyMembers) r = PlayerRecord{};
  globals.templateCount = 0;
  globals.partyCount = 0;
  game.party.loadPlayers();
  for (int i = 0; i < globals.templateCount && i < 6; ++i) {
    char name[sizeof(PlayerRecord::name) + 1] = {};
    std::memcpy(name, globals.playerTemplates[i].name, sizeof(PlayerRecord::name));
    game.party.addPlayer(name);
  }
  game.party.addPlayer("Nobody");
  game.mainMenu.drawStatus();
  return 0;
}
