#pragma once

// The result of a script, a block or one command.
enum class ScriptStatus { Failed = 2, Done = 3 };
