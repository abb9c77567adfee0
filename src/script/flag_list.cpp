#include "script/flag_list.h"

#include "frame/game.h"

FlagList::FlagList(Game& game) : game_(game) {}
