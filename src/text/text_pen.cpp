#include "text/text_pen.h"

#include "frame/game.h"

TextPen::TextPen(Game& game) : game_(game) {}

void TextPen::setColor(Color16 /*color*/) {}

void TextPen::setSpacing(std::uint8_t /*spacing*/) {}

void TextPen::setPresentEachGlyph(std::uint8_t /*on*/) {}

void TextPen::setTarget(Color16* /*target*/, int /*pitch*/) {}

int TextPen::drawText(int /*x*/, int /*y*/, const char* /*text*/) { return 0; }

int TextPen::drawTextRight(int /*right*/, int /*y*/, const char* /*text*/) { return 0; }
