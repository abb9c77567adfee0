#pragma once

#include <cstdint>
#include <string_view>

#include "script/script_status.h"

class Game;
class GameFile;

// The commands of the event scripts. Each reads its own arguments from the open script
// file; the block commands run or skip the block that follows them. No state of its own.
class ScriptCommands {
 public:
  // A "ChoiceWindow" keeps this many answers; any further ones are read and dropped.
  static constexpr int kMaxAnswers = 10;

  explicit ScriptCommands(Game& game);

  // Carries out the command named by `token` (compared without regard to case). A token
  // that names no command fails with a message.
  ScriptStatus runCommand(std::string_view token, GameFile& file);
  // Reads past the end of a block whose opening tokens have been read, nested blocks
  // included; `token` is the last token the caller read, so a flag or item named "end"
  // ends the skip before anything is read.
  void skipBlock(std::string_view token, GameFile& file);

 private:
  ScriptStatus flagNeeded(GameFile& file);
  ScriptStatus checkPosition(GameFile& file);
  ScriptStatus textWindow(GameFile& file);
  ScriptStatus setFlag(GameFile& file);
  ScriptStatus removeFlag(GameFile& file);
  ScriptStatus moveRandomly(GameFile& file);
  ScriptStatus laugh(GameFile& file);
  ScriptStatus sayNo(GameFile& file);
  ScriptStatus scrollLeft(GameFile& file);
  ScriptStatus scrollRight(GameFile& file);
  ScriptStatus scrollUp(GameFile& file);
  ScriptStatus scrollDown(GameFile& file);
  ScriptStatus warp(GameFile& file);
  ScriptStatus counter(GameFile& file);
  ScriptStatus backgroundTile(GameFile& file);
  ScriptStatus choiceWindow(GameFile& file);
  ScriptStatus choice1(GameFile& file);
  ScriptStatus choice2(GameFile& file);
  ScriptStatus choice3(GameFile& file);
  ScriptStatus addItem(GameFile& file);
  ScriptStatus checkItem(GameFile& file);
  ScriptStatus addPlayer(GameFile& file);
  ScriptStatus movePersonLeft(GameFile& file);
  ScriptStatus movePersonRight(GameFile& file);
  ScriptStatus movePersonUp(GameFile& file);
  ScriptStatus movePersonDown(GameFile& file);
  ScriptStatus lookLeft(GameFile& file);
  ScriptStatus lookRight(GameFile& file);
  ScriptStatus lookUp(GameFile& file);
  ScriptStatus lookDown(GameFile& file);
  ScriptStatus showLook(GameFile& file);
  ScriptStatus move(GameFile& file);
  ScriptStatus playMusic(GameFile& file);
  ScriptStatus stopMusic(GameFile& file);
  ScriptStatus playSound(GameFile& file);

  ScriptStatus choiceBlock(int answer, const char* keyword, GameFile& file);
  // Runs the block that follows when `condition` holds, else skips it from `lastToken`.
  void runOrSkip(bool condition, std::string_view lastToken, GameFile& file);
  void showItemMissing(std::string_view name);
  void showNotImplemented(std::string_view token);

  Game& game_;
};

// A number argument as a 32-bit integer: the decimal conversion of the next token, held
// within the 32-bit range.
std::int32_t readNumber(GameFile& file);
