#pragma once

#include <string>
#include <string_view>

class Game;

// A map file is untrusted: after loading, every value the game cannot handle is brought
// within bounds, and what was wrong is returned as one line per kind of fault (empty when
// the map is sound), for the game maker.
std::string repairLoadedMap(Game& game, std::string_view path);
