#pragma once

#include <ostream>
#include <string>
#include <vector>

// `quill new DIR`: the sources of a small game that builds and plays at once, for a game
// maker to change piece by piece: placeholder pictures, the four tilesets, one map for
// Tiled with a person and two events, the scripts, and a Tiled project.
class NewCommand {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
