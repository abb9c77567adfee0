#include "world/map_view.h"

#include "frame/game.h"

MapView::MapView(Game& game) : game_(game) {}

void MapView::redrawMap() { game_.display.presentFrame(); }
