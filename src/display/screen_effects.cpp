#include "display/screen_effects.h"

#include "frame/game.h"

ScreenEffects::ScreenEffects(Game& game) : game_(game) {}

void ScreenEffects::fadeOut() {}

void ScreenEffects::scatterIn() {}
