#include "script/script_commands.h"

#include "frame/game.h"

ScriptCommands::ScriptCommands(Game& game) : game_(game) {}
