#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "flag_uses.h"
#include "game_facts.h"
#include "host/game_file.h"
#include "script/command_table.h"
#include "script/token_reader.h"

// The persons of the maps a script can run on, and those maps' names.
struct MapPersons {
  std::set<int> persons;
  std::vector<std::string> maps;
};

// Reads one event script as the script runner will (header, header list, sections, blocks)
// and checks each command against the game's command table and the game's folder.
class ScriptChecker {
 public:
  ScriptChecker(GameFacts& facts, Diagnostics& report, FlagUses& flags)
      : facts_(facts), report_(report), flags_(flags) {}

  // `gamePath` is how the game names the file (".\scripts\town\p03.bqs"); `maps` are the
  // maps the script runs on, null when that is not known (the game's start script).
  void check(const std::string& gamePath, const MapPersons* maps = nullptr);

  // Whether the script last checked shows text (then `line` is where) and does nothing
  // that would keep it from showing it again when it runs again: no flag set or removed,
  // no block that tests something, the party not moved.
  bool onlyShowsText(int& line) const;
  // For the game's start script: whether the section the game runs at the start warps;
  // when it does not, `why` says what runs instead and `line` where.
  bool startWarps(std::string& why, int& line) const;
  // The file last checked, as reports name it.
  const std::string& shown() const { return shown_; }

 private:
  // A place where the game's search for a section can start one: a section's own
  // "FlagNeeded <label>", or a FlagNeeded block inside one.
  struct Mark {
    std::string label;
    int line;
    bool inBlock;
    int pastEmpty;  // the line of an empty quoted token the search meets first, or 0
    bool warps = false;
  };
  struct Listed {
    std::string flag;
    int line;
    int column;
  };
  struct Open {
    int line;
    int column;
  };

  Token next();
  bool ended(const Token& token) const { return token.empty() && file_.atEnd(); }
  // Reads the HeaderList up to its end; false when the file cannot run past it. When
  // the list's end is missing before a section, `pending` holds the section's first
  // command, so that the file is still read as written.
  bool readHeaderList(Token& pending, Listed& pendingSection);
  bool readSection();
  // A section or a block: its commands up to its "end" (`first` already read); false
  // when the file ended first.
  bool readBlock(Open opener, const Token* first);
  void noteEnd(int column);
  void reportUnclosed(const Open& opener);
  // A command and its arguments, each checked by what it stands for.
  void readCommand(const Token& command);
  void checkArgument(const CommandForm& form, Argument kind, const Token& command,
                     const Token& value);
  void checkPerson(const Token& command, const Token& value);
  void readAnswers(int line, const std::string& question);
  void checkText(const Token& text, int line, bool choice);
  // The command whose name is nearest a misspelt one, if one is near enough.
  static const CommandForm* nearestCommand(std::string_view token);
  // One argument; false (after saying so) when the file ended instead.
  bool argument(const Token& command, Token& value);
  void checkWarp(const Token& x, const Token& y, const Token& mapName, const Token& direction);
  void checkNumber(const Token& value, const Token& command, long long low, long long high,
                   const std::string& what, bool outsideIsError);
  void checkLabels();
  const Mark* firstMark(std::string_view label) const;
  int depth() const { return static_cast<int>(open_.size()) - 1; }

  void error(int line, const std::string& message) { report_.error(shown_, line, message); }
  void warning(int line, const std::string& message) { report_.warning(shown_, line, message); }

  GameFacts& facts_;
  Diagnostics& report_;
  FlagUses& flags_;
  GameFile file_;
  TokenLines lines_;
  std::string shown_;
  int listLine_ = 0;
  std::vector<Listed> listed_;
  std::vector<Mark> marks_;
  std::vector<std::size_t> openMarks_;
  std::vector<Open> open_;
  std::vector<Command> commands_;
  int firstTextLine_ = 0;
  // The last token read was an empty quoted token ([] or ""), not the end of the file.
  bool emptyQuoted_ = false;
  // Past the HeaderList, the game's search for a section reads every token: an empty one
  // ends it, one after "FlagNeeded" is a label.
  bool searching_ = false;
  bool searchWantsLabel_ = false;
  int firstEmptyLine_ = 0;
  // A block whose "end" stood left of it, where an enclosing block's end belongs: the
  // block that probably lacks its end (0 when none was met in this section).
  int suspectBlockLine_ = 0;
  int suspectEndLine_ = 0;
  // The persons of the maps the script runs on (growing with its warps), when known.
  bool personsKnown_ = false;
  MapPersons maps_;
  // An unknown command was reported: the tokens after it, up to a known command, are
  // taken as its arguments, not as further unknown commands.
  bool afterUnknown_ = false;
  // A quoted text ran to the end of the file: what ends there is not reported again.
  bool unclosed_ = false;
};
