#pragma once

#include <string>
#include <string_view>

// The game keeps its texts one byte a character; a game with Latin-1 letters hands them
// to the world outside (a terminal, a window's title bar), which reads UTF-8.
std::string latin1ToUtf8(std::string_view bytes);
