#pragma once

#include <ostream>
#include <string>
#include <vector>

// `quill strings SRC -o FILE.pot`: every text of a game's sources that a player reads,
// each with the places it stands, as a template for translators (gettext's PO form).
class StringsCommand {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
