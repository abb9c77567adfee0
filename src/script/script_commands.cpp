/*
 * Carries out one script command at a time: runCommand looks the word up in the command table and
 * hands the open file to a handler, which reads its own arguments from it and acts on the game's
 * parts. A handler must read exactly the arguments its command has, since the next token is taken
 * from where it stopped. Conditional commands end in runOrSkip, which runs the block that follows
 * or passes over it. An unknown command, or an item the catalogue lacks, is shown to the player
 * and gives Failed.
 */
#include "script/script_commands.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "base/ascii_case.h"
#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "script/command_table.h"
#include "script/script_runner.h"
#include "script/token_reader.h"

namespace {

// A person number: the low 8 bits of the number argument.
int readPerson(GameFile& file) { return static_cast<std::uint8_t>(readNumber(file)); }

}  // namespace

// The token's value comes as 64 bits and is held to the 32-bit range, so 3000000000 gives
// 2147483647; a plain cast would turn it into -1294967296.
std::int32_t readNumber(GameFile& file) {
  Token token = readToken(file);
  std::int64_t value = tokenNumber(token.view());
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

ScriptCommands::ScriptCommands(Game& game) : game_(game) {}

// The token is the command word, already read; the file stands at its first argument. A new
// Command needs a case here as well as its row in the table.
ScriptStatus ScriptCommands::runCommand(std::string_view token, GameFile& file) {
  const CommandForm* form = findCommand(token);
  if (form == nullptr) {
    showNotImplemented(token);
    return ScriptStatus::Failed;
  }
  switch (form->command) {
    case Command::FlagNeeded: return flagNeeded(file);
    case Command::CheckPosition: return checkPosition(file);
    case Command::TextWindow: return textWindow(file);
    case Command::SetFlag: return setFlag(file);
    case Command::RemoveFlag: return removeFlag(file);
    case Command::MoveRandomly: return moveRandomly(file);
    case Command::Laugh: return laugh(file);
    case Command::SayNo: return sayNo(file);
    case Command::ScrollLeft: return scrollLeft(file);
    case Command::ScrollRight: return scrollRight(file);
    case Command::ScrollUp: return scrollUp(file);
    case Command::ScrollDown: return scrollDown(file);
    case Command::Warp: return warp(file);
    case Command::Counter: return counter(file);
    case Command::BackgroundTile: return backgroundTile(file);
    case Command::ChoiceWindow: return choiceWindow(file);
    case Command::Choice1: return choice1(file);
    case Command::Choice2: return choice2(file);
    case Command::Choice3: return choice3(file);
    case Command::AddItem: return addItem(file);
    case Command::CheckItem: return checkItem(file);
    case Command::AddPlayer: return addPlayer(file);
    case Command::MovePersonLeft: return movePersonLeft(file);
    case Command::MovePersonRight: return movePersonRight(file);
    case Command::MovePersonUp: return movePersonUp(file);
    case Command::MovePersonDown: return movePersonDown(file);
    case Command::LookLeft: return lookLeft(file);
    case Command::LookRight: return lookRight(file);
    case Command::LookUp: return lookUp(file);
    case Command::LookDown: return lookDown(file);
    case Command::ShowLook: return showLook(file);
    case Command::Move: return move(file);
    case Command::PlayMusic: return playMusic(file);
    case Command::StopMusic: return stopMusic(file);
    case Command::PlaySound: return playSound(file);
  }
  // Each case above returns, so this is reached only by a value that is none of the enumerators.
  return ScriptStatus::Failed;
}

// Iterative, so that a file of nested blocks costs no stack: the depth is a count of the
// blocks opened and not yet closed. Each "end" closes the innermost one; every token equal
// to a block keyword opens one, whatever it stands for in the script.
void ScriptCommands::skipBlock(std::string_view token, GameFile& file) {
  // The caller's last argument may itself have been the "end", as in a FlagNeeded without a name.
  // The block is then closed already, and reading on would swallow commands that lie after it.
  if (equalsNoCase(token, "end")) return;
  // Starts at 1 for the block the caller's command opened, whose keyword is not met here. With one
  // CheckItem inside, the count goes 1, 2, 1, 0 and the file is left just after the outer "end".
  std::uint64_t open = 1;
  for (;;) {
    Token next = readToken(file);
    // An empty token stops the skip too, so a block that is never closed does not loop at the end
    // of the file.
    if (next.empty()) return;
    if (equalsNoCase(next.view(), "end")) {
      if (--open == 0) return;
    } else if (opensBlock(next.view())) {
      ++open;
    }
  }
}

// `lastToken` is the last argument the command read, or its keyword when no argument could be an
// "end"; only the skip looks at it.
void ScriptCommands::runOrSkip(bool condition, std::string_view lastToken, GameFile& file) {
  if (condition) {
    game_.scriptRunner.runBlock(file);
  } else {
    skipBlock(lastToken, file);
  }
}

void ScriptCommands::showItemMissing(std::string_view name) {
  // The fixed words, the full stop and the zero byte take 49 of the 64 extra bytes, so a name of
  // full token length fits.
  char message[Token::kMaxLength + 64];
  std::snprintf(message, sizeof message, "The item you are trying to use does not exist!`%.*s.",
                static_cast<int>(name.size()), name.data());
  game_.scriptTrace.fault(message);
  game_.textWindow.showMessage(message);
}

void ScriptCommands::showNotImplemented(std::string_view token) {
  char message[Token::kMaxLength + 64];
  // The precision is capped at the token limit, so the closing bracket still fits in the buffer
  // whatever length is passed in.
  int length =
      token.size() < Token::kMaxLength ? static_cast<int>(token.size()) : Token::kMaxLength;
  std::snprintf(message, sizeof message, "Error! Action not implemented:`Action: (%.*s)", length,
                token.data());
  game_.scriptTrace.fault(message);
  game_.textWindow.showMessage(message);
}

ScriptStatus ScriptCommands::flagNeeded(GameFile& file) {
  Token name = readToken(file);
  const bool set = game_.flagList.testFlag(name.view());
  // The strings are built only when the trace is on; the test itself was made above and is the one
  // that decides the block.
  if (game_.scriptTrace.enabled)
    game_.scriptTrace.condition("FlagNeeded " + std::string(name.view()), set ? "set" : "not set",
                                set);
  runOrSkip(set, name.view(), file);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::checkPosition(GameFile& file) {
  std::int64_t x = readNumber(file);
  std::int64_t y = readNumber(file);
  // The party's cell is the view's corner plus 10 columns and 8 rows: a view at (21, 32) puts it
  // on (31, 40). The sum is made in 64 bits so that it cannot overflow.
  const std::int64_t partyX = game_.worldMap.viewX + std::int64_t{10};
  const std::int64_t partyY = game_.worldMap.viewY + std::int64_t{8};
  const bool here = partyX == x && partyY == y;
  if (game_.scriptTrace.enabled) {
    game_.scriptTrace.condition(
        "CheckPosition " + std::to_string(x) + " " + std::to_string(y),
        "the party is on (" + std::to_string(partyX) + ", " + std::to_string(partyY) + ")", here);
  }
  // The keyword stands in for the last token because the arguments were read as numbers; it never
  // equals "end", so a skip always reads on to the block's own.
  runOrSkip(here, "CheckPosition", file);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::textWindow(GameFile& file) {
  Token text = readToken(file);
  game_.textWindow.showMessage(text.text);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::setFlag(GameFile& file) {
  Token name = readToken(file);
  // Asked before the list changes, since afterwards the flag would be found whether or not this
  // command set it. With the trace off the lookup is spared.
  const bool wasSet = game_.scriptTrace.enabled && game_.flagList.testFlag(name.view());
  game_.flagList.setFlag(name.view());
  game_.scriptTrace.flag(name.view(), true, !wasSet);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::removeFlag(GameFile& file) {
  Token name = readToken(file);
  // As in setFlag, the old state has to be read first; here the trace counts a change only when
  // the flag was set.
  const bool wasSet = game_.scriptTrace.enabled && game_.flagList.testFlag(name.view());
  game_.flagList.removeFlag(name.view());
  game_.scriptTrace.flag(name.view(), false, wasSet);
  return ScriptStatus::Done;
}

// Reads no argument: the person is whoever currentPerson names, which runAutomaticScripts sets for
// the script of each person in view. Laugh and SayNo work the same way.
ScriptStatus ScriptCommands::moveRandomly(GameFile&) {
  game_.personSet.moveRandomly(game_.personSet.currentPerson);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::laugh(GameFile&) {
  game_.personSet.laugh(game_.personSet.currentPerson);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::sayNo(GameFile&) {
  game_.personSet.sayNo(game_.personSet.currentPerson);
  return ScriptStatus::Done;
}

// The four Scroll commands move the party through the walking code by one call each, and take no
// arguments.
ScriptStatus ScriptCommands::scrollLeft(GameFile&) {
  game_.walking.stepPartyLeft();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::scrollRight(GameFile&) {
  game_.walking.stepPartyRight();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::scrollUp(GameFile&) {
  game_.walking.stepPartyUp();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::scrollDown(GameFile&) {
  game_.walking.stepPartyDown();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::warp(GameFile& file) {
  std::int32_t x = readNumber(file);
  std::int32_t y = readNumber(file);
  Token mapName = readToken(file);
  Token direction = readToken(file);
  // Left is the fallback: "left" itself, a misspelt word and a missing one all end up here.
  std::uint8_t facing = FacingLeft;
  if (equalsNoCase(direction.view(), "up")) {
    facing = FacingUp;
  } else if (equalsNoCase(direction.view(), "down")) {
    facing = FacingDown;
  } else if (equalsNoCase(direction.view(), "right")) {
    facing = FacingRight;
  }
  // The position goes on as read, held only to 32 bits; no test against the map's 0..255 is made
  // here.
  game_.walking.warp(x, y, mapName.view(), facing);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::counter(GameFile&) {
  int x = 0;
  int y = 0;
  game_.walking.cellAhead(x, y);
  game_.walking.talkAcrossCounter(x, y);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::backgroundTile(GameFile& file) {
  std::int32_t x = readNumber(file);
  std::int32_t y = readNumber(file);
  // All three arguments are read before the cell is tested, so that an ignored command still
  // leaves the file at the next one.
  std::int32_t tile = readNumber(file);
  if (x < 0 || x > 255 || y < 0 || y > 255) {
    // A cell off the map has no entry to change: the command is passed over.
    game_.scriptTrace.tell("BackgroundTile: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") is not on the map; the command is ignored");
    return ScriptStatus::Done;
  }
  // Narrowed before the range test, so that the test sees the number the layer will hold: 65537 is
  // tested and stored as 1, while the trace names the number as read.
  const auto stored = static_cast<std::int16_t>(tile);
  if (stored < 0 || stored >= TileBank::kBackgroundTiles) {
    // Drawn as background tile 0, as the map loader treats such numbers; the number itself
    // is kept, so the cell blocks (never) as before.
    game_.scriptTrace.tell(
        "BackgroundTile: tile " + std::to_string(tile) + " is not in the set 0.." +
        std::to_string(TileBank::kBackgroundTiles - 1) + "; background tile 0 is drawn there");
  }
  game_.worldMap.backgroundLayer[WorldMap::cellIndex(x, y)] = stored;
  return ScriptStatus::Done;
}

// Builds one string for the text window: the question "Go?" with the answers Yes and No gives
// "Go?^*Yes^No" and a count of 2.
ScriptStatus ScriptCommands::choiceWindow(GameFile& file) {
  // The question, "^*" and the first answer, then "^" and each further answer: at most
  // 255 characters each, so this holds the question and ten answers.
  char text[(Token::kMaxLength + 2) * (kMaxAnswers + 1) + 1];
  Token question = readToken(file);
  std::size_t length = 0;
  auto append = [&text, &length](std::string_view part) {
    // One byte is held back for the zero written after the loop; a part that does not fit is cut
    // to the room left.
    std::size_t room = sizeof text - 1 - length;
    std::size_t n = part.size() < room ? part.size() : room;
    std::memcpy(text + length, part.data(), n);
    length += n;
  };
  append(question.view());
  int answers = 0;
  for (;;) {
    Token answer = readToken(file);
    if (answer.empty() || equalsNoCase(answer.view(), "end")) {
      // Without any answer the token that ended the list stands on the answer line.
      if (answers == 0) {
        append("^*");
        append(answer.view());
      }
      break;
    }
    // Answers past the limit are dropped but still read up to the "end"; stopping early would
    // leave them in the file to be taken for commands.
    if (answers < kMaxAnswers) {
      append(answers == 0 ? "^*" : "^");
      append(answer.view());
      ++answers;
    }
  }
  text[length] = '\0';
  // Counts only the answers kept, so it is 0 when the list was empty, and is set before the window
  // is shown.
  game_.handCursor.count = static_cast<std::uint8_t>(answers);
  game_.textWindow.showChoice(text);
  return ScriptStatus::Done;
}

// Shared by the three $Choice commands; `answer` counts from 0, so $Choice2 looks at
// choiceFlags[1].
ScriptStatus ScriptCommands::choiceBlock(int answer, const char* keyword, GameFile& file) {
  bool chosen = game_.handCursor.choiceFlags[answer] == 1;
  if (game_.scriptTrace.enabled) {
    // For the trace only: finds the highest flag that is set and tells it counted from 1, so index
    // 1 reads as answer 2.
    int last = -1;
    for (int k = 0; k < HandCursor::kChoiceFlagCount; ++k) {
      if (game_.handCursor.choiceFlags[k] == 1) last = k;
    }
    game_.scriptTrace.condition(keyword,
                                last < 0 ? std::string("no choice is remembered")
                                         : "the last choice was answer " + std::to_string(last + 1),
                                chosen);
  }
  // Cleared before the block runs, so that a $Choice inside or after it does not answer to the
  // same choice again. A command that does not match leaves the flags alone: after the second
  // answer, $Choice1 skips its block and $Choice2 still finds the flag.
  if (chosen) game_.handCursor.clearChoiceFlags();
  runOrSkip(chosen, keyword, file);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::choice1(GameFile& file) { return choiceBlock(0, "$Choice1", file); }

ScriptStatus ScriptCommands::choice2(GameFile& file) { return choiceBlock(1, "$Choice2", file); }

ScriptStatus ScriptCommands::choice3(GameFile& file) { return choiceBlock(2, "$Choice3", file); }

ScriptStatus ScriptCommands::addItem(GameFile& file) {
  Token name = readToken(file);
  // The catalogue is asked first, so a name it does not know never reaches the inventory.
  if (!game_.itemCatalog.contains(name.view())) {
    showItemMissing(name.view());
    return ScriptStatus::Failed;
  }
  game_.inventory.add(name.view());
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::checkItem(GameFile& file) {
  Token name = readToken(file);
  if (!game_.itemCatalog.contains(name.view())) {
    showItemMissing(name.view());
    // Returns before runOrSkip, so the block is neither run nor passed over and the file still
    // stands in front of it; Failed tells the caller so.
    return ScriptStatus::Failed;
  }
  const bool carried = game_.inventory.contains(name.view());
  if (game_.scriptTrace.enabled) {
    game_.scriptTrace.condition("CheckItem " + std::string(name.view()),
                                carried ? "carried" : "not carried", carried);
  }
  runOrSkip(carried, name.view(), file);
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::addPlayer(GameFile& file) {
  // The token is a temporary that lasts to the end of this statement, long enough for the call;
  // its view must not be kept beyond that.
  game_.party.addPlayer(readToken(file).view());
  return ScriptStatus::Done;
}

// For the MovePerson and Look commands readPerson keeps the low 8 bits, so 257 means person 1 and
// -1 person 255. A 0 is handed on unchanged.
ScriptStatus ScriptCommands::movePersonLeft(GameFile& file) {
  game_.personSet.movePersonLeft(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::movePersonRight(GameFile& file) {
  game_.personSet.movePersonRight(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::movePersonUp(GameFile& file) {
  game_.personSet.movePersonUp(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::movePersonDown(GameFile& file) {
  game_.personSet.movePersonDown(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::lookLeft(GameFile& file) {
  game_.personSet.lookPersonLeft(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::lookRight(GameFile& file) {
  game_.personSet.lookPersonRight(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::lookUp(GameFile& file) {
  game_.personSet.lookPersonUp(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::lookDown(GameFile& file) {
  game_.personSet.lookPersonDown(readPerson(file));
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::showLook(GameFile&) {
  game_.personSet.showLook();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::move(GameFile&) {
  // Automatic scripts may run during this wait, nested inside the present one. runAutomaticScripts
  // puts currentPerson back, so the commands after Move act on the same person as those before it.
  game_.walking.waitForMoves();
  return ScriptStatus::Done;
}

// A sound that cannot be played is told on standard error; the script goes on.
ScriptStatus ScriptCommands::playMusic(GameFile& file) {
  game_.soundPlayer.playMusic(readToken(file).view());
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::stopMusic(GameFile&) {
  game_.soundPlayer.stopMusic();
  return ScriptStatus::Done;
}

ScriptStatus ScriptCommands::playSound(GameFile& file) {
  // The name is read whether or not the sound can be played, which keeps the next token a command.
  game_.soundPlayer.playSound(readToken(file).view());
  return ScriptStatus::Done;
}
