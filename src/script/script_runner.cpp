#include "script/script_runner.h"

#include "frame/game.h"

ScriptRunner::ScriptRunner(Game& game) : game_(game) {}

ScriptStatus ScriptRunner::runScript(std::string_view /*path*/) { return ScriptStatus::Failed; }
