#include "menu/item_catalog.h"

#include "frame/game.h"

ItemCatalog::ItemCatalog(Game& game) : game_(game) {}

void ItemCatalog::load() {}
