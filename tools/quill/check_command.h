#pragma once

#include <ostream>
#include <string>
#include <vector>

// `quill check [GAME_DIR]`: reads a whole game folder as the game will and reports what
// would go wrong in play.
class CheckCommand {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
