#include "world/walking.h"

#include "frame/game.h"

Walking::Walking(Game& game) : game_(game) {}

bool Walking::canPartyMoveRight() { return false; }

bool Walking::canPartyMoveLeft() { return false; }

bool Walking::canPartyMoveUp() { return false; }

bool Walking::canPartyMoveDown() { return false; }

void Walking::stepPartyRight() {}

void Walking::stepPartyLeft() {}

void Walking::stepPartyUp() {}

void Walking::stepPartyDown() {}

void Walking::talkToFacing() {}

bool Walking::canPersonMoveRight(int /*x*/, int /*y*/) { return false; }

bool Walking::canPersonMoveLeft(int /*x*/, int /*y*/) { return false; }

bool Walking::canPersonMoveUp(int /*x*/, int /*y*/) { return false; }

bool Walking::canPersonMoveDown(int /*x*/, int /*y*/) { return false; }
