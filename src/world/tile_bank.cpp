#include "world/tile_bank.h"

#include "frame/game.h"

TileBank::TileBank(Game& game) : game_(game) {}

void TileBank::loadBackgroundTiles() {}

void TileBank::loadObjectTiles() {}

void TileBank::loadForegroundTiles() {}

void TileBank::loadAnimatedTiles() {}
