/*
 * Finds the tokens in a game's script files that hold words a player sees, and tags each with a
 * context such as dialogue or item. kindOf() chooses how a file is read, and find() then walks its
 * tokens by command or by keyword. Results are token positions in file order, not copies of the
 * text.
 */
#include "player_texts.h"

#include "base/ascii_case.h"
#include "script/command_table.h"

namespace playertexts {

namespace {

bool is(const TokenSpan& token, const char* word) { return equalsNoCase(token.text, word); }

void fromScript(const std::vector<TokenSpan>& tokens, std::vector<Found>& found) {
  // Every command reads its arguments after its name; a block's commands follow it, so
  // walking from command to command reaches every text however the blocks nest.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const CommandForm* form = findCommand(tokens[i].text);
    // A token that is no command is stepped over alone, and the walk goes on with the next.
    if (form == nullptr) continue;
    // The question's own token number, stored with the question and its answers alike; -1
    // elsewhere. With ChoiceWindow at 5, answers at 7 and 8 both carry 6.
    const int question = form->command == Command::ChoiceWindow ? static_cast<int>(i + 1) : -1;
    for (Argument argument : form->arguments) {
      if (argument == Argument::None || argument == Argument::Block) break;
      if (argument == Argument::Answers) {
        while (i + 1 < tokens.size() && !is(tokens[i + 1], "end"))
          found.push_back({++i, kDialogue, question});
        if (i + 1 < tokens.size()) ++i;  // the answers' end
        break;
      }
      // A file that ends in the middle of a command keeps what was found so far.
      if (++i >= tokens.size()) return;
      switch (argument) {
        case Argument::Text: found.push_back({i, kDialogue, question}); break;
        case Argument::Item: found.push_back({i, kItem}); break;
        case Argument::Player: found.push_back({i, kPlayer}); break;
        // Other arguments are still consumed by the ++i above, so a value spelled like a command
        // is not taken for one.
        default: break;
      }
    }
  }
}

// Record files and the game's file: a keyword, then its value (or a list up to "end").
struct Entry {
  const char* keyword;
  const char* context;
  bool list;
};

void fromEntries(const std::vector<TokenSpan>& tokens, std::initializer_list<Entry> entries,
                 std::vector<Found>& found) {
  // Stops one short of the end, so a keyword has a value after it.
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    for (const Entry& entry : entries) {
      if (!is(tokens[i], entry.keyword)) continue;
      if (!entry.list) {
        found.push_back({++i, entry.context});
      } else {
        while (i + 1 < tokens.size() && !is(tokens[i + 1], "end"))
          found.push_back({++i, entry.context});
      }
      // `i` now stands on a value, which must not be compared with the remaining keywords: an item
      // called Description would match.
      break;
    }
  }
}

}  // namespace

FileKind kindOf(const std::filesystem::path& relative) {
  // The special names count at the top level alone; items.bqs inside a folder is an ordinary
  // script.
  if (!relative.parent_path().empty()) return FileKind::Script;
  const std::string name = relative.filename().string();
  if (equalsNoCase(name, "game.bqs")) return FileKind::GameFile;
  if (equalsNoCase(name, "items.bqs")) return FileKind::Items;
  if (equalsNoCase(name, "players.bqs")) return FileKind::Players;
  return FileKind::Script;
}

std::vector<Found> find(FileKind kind, const std::vector<TokenSpan>& tokens) {
  std::vector<Found> found;
  // "Name" is a player in one file and the game in another, so each kind has its own keywords.
  switch (kind) {
    case FileKind::Script: fromScript(tokens, found); break;
    case FileKind::Items:
      fromEntries(tokens, {{"Item", kItem, false}, {"Description", kDialogue, false}}, found);
      break;
    case FileKind::Players:
      fromEntries(tokens, {{"Name", kPlayer, false}, {"Class", kClass, false}}, found);
      break;
    case FileKind::GameFile:
      fromEntries(tokens,
                  {{"Name", kGameName, false},
                   {"TitleMessage", kDialogue, false},
                   {"WindowTitle", kGameName, false},
                   {"Farewell", kDialogue, true},
                   {"Items", kItem, true}},
                  found);
      break;
  }
  return found;
}

}  // namespace playertexts
