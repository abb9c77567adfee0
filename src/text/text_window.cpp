#include "text/text_window.h"

#include "frame/game.h"

TextWindow::TextWindow(Game& game) : game_(game) {}

void TextWindow::setTarget(Color16* /*target*/, int /*pitch*/) {}

void TextWindow::showMessage(char* /*text*/) {}
