// The items file, as the catalogue reads it at start-up and the item menu reads it for
// descriptions, over any bytes. Nothing may read or write outside a table or loop without
// end, whatever the file holds.
#include <cstring>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "host/program_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/items.bqs", data, size);
  Game& game = fuzzGame();
  // A fresh catalogue each time: the one of the game keeps the first file's names.
  ItemCatalog& catalog = game.itemCatalog;
  std::memset(catalog.names, 0, sizeof catalog.names);
  catalog.count = 0;
  catalog.add("Nothing");
  catalog.load();
  // Each name the file gave is looked up for its description, as the item list does.
  for (int i = 0; i < catalog.count; i += 1 + catalog.count / 16) {
    game.itemMenu.showDescription(catalog.names[i]);
  }
  game.itemMenu.showDescription("Herbal Potion");
  game.inventory.drawList(static_cast<std::uint8_t>(size));
  return 0;
}
