#include "menu/inventory.h"

#include "frame/game.h"

Inventory::Inventory(Game& game) : game_(game) {}
