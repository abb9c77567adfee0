#include "party/party.h"

#include "frame/game.h"

Party::Party(Game& game) : game_(game) {}

void Party::loadPlayers() {}

void Party::loadFaces() {}
