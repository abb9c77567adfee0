/*
 * Gives a menu its panel picture, read from a file or copied from another menu's panel, and ties
 * the panel to the back buffer and the display.
 */
#include "menu/menu_screen.h"

#include <cstring>

#include "display/raw_image.h"
#include "frame/game.h"

MenuScreen::MenuScreen(Game& game, std::string_view imagePath) : game_(game) {
  loadRawImage(game_.host, imagePath, panel.panelImage, MenuPanel::kPixels);
  panel.target = game_.pixels.backBuffer;
}

MenuScreen::MenuScreen(Game& game, const MenuPanel& pictureOf) : game_(game) {
  // Copies the pixels, so the other menu must already have its picture.
  std::memcpy(panel.panelImage, pictureOf.panelImage, sizeof panel.panelImage);
  panel.target = game_.pixels.backBuffer;
}

void MenuScreen::setTarget(Color16* target, int pitch) {
  panel.target = target;
  panel.targetPitch = static_cast<std::int16_t>(pitch);
}

void MenuScreen::playOpening() { panel.playOpening(game_.display); }

void MenuScreen::playClosing() { panel.playClosing(game_.display); }
