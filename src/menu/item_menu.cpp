#include "menu/item_menu.h"

#include "frame/game.h"

ItemMenu::ItemMenu(Game& game) : game_(game) {}

void ItemMenu::setTarget(Color16* /*target*/, int /*pitch*/) {}

void ItemMenu::run() {}
