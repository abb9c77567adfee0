#include "menu/hand_cursor.h"

#include "frame/game.h"

HandCursor::HandCursor(Game& game) : game_(game) {}
