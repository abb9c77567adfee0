#include "world/world_map.h"

#include "frame/game.h"

WorldMap::WorldMap(Game& game) : game_(game) {}

void WorldMap::loadMap(std::string_view /*path*/) {}
