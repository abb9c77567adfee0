#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "token_spans.h"

// The texts of a game that a player reads, found among a script file's tokens: what the
// text window and the choice window show, the names and descriptions of items, the names
// and classes of players, and what the game's own file says of the game.
namespace playertexts {

// What kind of text it is, as translations tell names apart from the same words in a
// sentence: an item's name must be translated alike wherever it stands, so that the
// scripts still find the item.
inline constexpr char kDialogue[] = "";
inline constexpr char kItem[] = "item";
inline constexpr char kPlayer[] = "player";
inline constexpr char kClass[] = "class";
inline constexpr char kGameName[] = "game name";
// The engine's own words (its menus, panels and questions), named by no script: marked
// "engine: " and the place they are shown in, as the same English word may need two
// translations in two places; each entry's reference is "engine:" and the word's name.
inline constexpr char kEngine[] = "engine: ";

struct Found {
  std::size_t token = 0;  // its index among the file's tokens
  std::string context;    // one of the kinds above
  // A choice window's question or answer: the choice's whole page must stay one page.
  int choice = -1;  // the index of the choice's question token, or -1
};

// The file under scripts/ this is: the game's own file, the items or the players file,
// or an event script.
enum class FileKind { Script, Items, Players, GameFile };
FileKind kindOf(const std::filesystem::path& relative);

std::vector<Found> find(FileKind kind, const std::vector<TokenSpan>& tokens);

}  // namespace playertexts
