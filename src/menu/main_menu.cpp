#include "menu/main_menu.h"

#include "frame/game.h"

MainMenu::MainMenu(Game& game) : game_(game) {}

void MainMenu::setTarget(Color16* /*target*/, int /*pitch*/) {}

void MainMenu::run() {}
