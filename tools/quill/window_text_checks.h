#pragma once

#include <string>
#include <string_view>
#include <vector>

// What in a text for the dialogue window is probably not meant: characters the font draws
// as blanks or as something else, line break marks that read as arithmetic, the hand's
// mark. Each finding is a sentence for a warning. `latin1`: the game's font has the
// Latin-1 letters.
std::vector<std::string> windowTextFindings(std::string_view text, bool choice, bool latin1);
