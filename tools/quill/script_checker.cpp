#include "script_checker.h"

#include <iterator>

#include "base/ascii_case.h"
#include "base/screen_geometry.h"
#include "persons/person_set.h"
#include "script/command_table.h"
#include "script/flag_list.h"
#include "world/tile_bank.h"
#include "world/world_map.h"

namespace {

bool isNumber(std::string_view token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t')) ++i;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  return i < token.size() && token[i] >= '0' && token[i] <= '9';
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (equalsNoCase(n, name)) return true;
  }
  return false;
}

std::string quoted(const Token& token) { return "\"" + std::string(token.view()) + "\""; }

}  // namespace

Token ScriptChecker::next() { return readToken(file_, &lines_); }

void ScriptChecker::check(const std::string& gamePath) {
  auto path = facts_.resolve(gamePath);
  if (!path || !file_.open(facts_.host(), gamePath, GameFile::Mode::Text)) return;
  shown_ = facts_.shown(*path);
  lines_ = TokenLines{};
  listed_.clear();
  sections_.clear();

  Token header = next();
  if (!equalsNoCase(header.view(), "!Brightquill")) {
    error(lines_.tokenLine, header.empty() ? "the script is empty: it never runs"
                                           : "the first token is " + quoted(header) +
                                                 ", not !Brightquill: the script never runs");
    file_.close();
    return;
  }
  Token t;
  do {
    t = next();
  } while (!t.empty() && !equalsNoCase(t.view(), "HeaderList"));
  if (t.empty()) {
    error(1, "no HeaderList: the script never runs");
    file_.close();
    return;
  }
  int listLine = lines_.tokenLine;
  for (;;) {
    t = next();
    if (t.empty()) {
      error(listLine, "the HeaderList has no end: the script never runs");
      file_.close();
      return;
    }
    if (equalsNoCase(t.view(), "end")) break;
    if (equalsNoCase(t.view(), "FlagNeeded")) {
      Token flag = next();
      if (flag.empty()) continue;
      listed_.emplace_back(flag.view());
    } else {
      warning(lines_.tokenLine, quoted(t) + " in the HeaderList is passed over; an entry is FlagNeeded and a flag");
    }
  }
  if (listed_.empty()) {
    warning(listLine, "the HeaderList names no flag: the section is the one the previous script chose");
  }
  while (readSection()) {
  }
  for (const std::string& flag : listed_) {
    if (!contains(sections_, flag)) {
      error(listLine, "the HeaderList names " + flag + " but no section FlagNeeded " + flag +
                          " follows: the script fails when that flag chooses it");
    }
  }
  file_.close();
}

bool ScriptChecker::readSection() {
  Token t = next();
  if (t.empty()) return false;
  if (!equalsNoCase(t.view(), "FlagNeeded")) {
    warning(lines_.tokenLine, quoted(t) + " between sections is passed over; a section starts with FlagNeeded");
    return true;
  }
  int openLine = lines_.tokenLine;
  Token label = next();
  if (label.empty()) {
    error(openLine, "the file ends where the section's label belongs");
    return false;
  }
  sections_.emplace_back(label.view());
  return readBlock(0, openLine);
}

bool ScriptChecker::readBlock(int depth, int openLine) {
  for (;;) {
    Token t = next();
    if (t.empty()) {
      error(openLine, std::string(depth == 0 ? "the section" : "the block") +
                          " opened here has no end (or an empty quoted token stands in it): the script fails there");
      return false;
    }
    if (equalsNoCase(t.view(), "end")) return true;
    readCommand(t, depth);
  }
}

bool ScriptChecker::argument(const Token& command, int depth, Token& value) {
  value = next();
  if (value.empty()) {
    error(lines_.tokenLine, std::string(command.view()) + " needs more arguments: the file ends first");
    return false;
  }
  // A block that is passed over is read token by token: these words would end or open one.
  if (depth > 0 && (equalsNoCase(value.view(), "end") || opensBlock(value.view()))) {
    warning(lines_.tokenLine, "the argument " + quoted(value) + " of " + std::string(command.view()) +
                                  " inside a block would " +
                                  (equalsNoCase(value.view(), "end") ? "end" : "open") +
                                  " a block when the block is passed over");
  }
  return true;
}

void ScriptChecker::checkNumber(const Token& value, const Token& command, long long low, long long high,
                                const std::string& what, bool outsideIsError) {
  if (!isNumber(value.view())) {
    warning(lines_.tokenLine, std::string(command.view()) + ": " + quoted(value) + " is not a number; it counts as 0");
    return;
  }
  long long n = tokenNumber(value.view());
  if (n < low || n > high) {
    std::string message = std::string(command.view()) + ": " + what + " " + std::to_string(n) + " is outside " +
                          std::to_string(low) + " to " + std::to_string(high);
    if (outsideIsError) {
      error(lines_.tokenLine, message);
    } else {
      warning(lines_.tokenLine, message + "; the block never runs");
    }
  }
}

void ScriptChecker::checkWarp(const Token& x, const Token& y, const Token& mapName, const Token& direction) {
  int line = lines_.tokenLine;
  static const char* kWords[] = {"up", "down", "left", "right"};
  bool knownWord = false;
  for (const char* w : kWords) knownWord |= equalsNoCase(direction.view(), w);
  if (!knownWord) {
    warning(line, "Warp: the direction " + quoted(direction) + " is none of up, down, left, right; it gives left");
  }
  const mapfile::MapData* map = facts_.map(std::string(mapName.view()));
  if (!map) {
    error(line, "Warp to " + quoted(mapName) + ": there is no such file in maps; the game ends there (File missing)");
    return;
  }
  long long cx = tokenNumber(x.view()), cy = tokenNumber(y.view());
  std::string cell = "cell (" + std::to_string(cx) + "," + std::to_string(cy) + ") of " + std::string(mapName.view());
  if (cx < 0 || cx > 255 || cy < 0 || cy > 255) {
    error(line, "Warp to " + cell + ": the cell is off the map");
    return;
  }
  const MapCell low = partyCell(0, 0);
  const MapCell high = partyCell(WorldMap::kMaxViewX, WorldMap::kMaxViewY);
  if (cx < low.x || cx > high.x || cy < low.y || cy > high.y) {
    warning(line, "Warp to " + cell + ": the view around the party would reach past the map's edge "
                                      "(the party's cell must be in " + std::to_string(low.x) + "-" +
                      std::to_string(high.x) + ", " + std::to_string(low.y) + "-" + std::to_string(high.y) + ")");
  }
  std::size_t i = static_cast<std::size_t>(cx) * 256 + static_cast<std::size_t>(cy);
  auto blocks = [](const std::uint8_t* table, int tile) {
    return tile >= 0 && tile < static_cast<int>(mapfile::kBlockTableBytes) && table[tile] != 0;
  };
  std::string why;
  if (blocks(map->backgroundBlocks, map->backgroundLayer[i])) {
    why = "its background tile " + std::to_string(map->backgroundLayer[i]) + " blocks";
  } else if (blocks(map->objectBlocks, map->objectLayer[i])) {
    why = "its object tile " + std::to_string(map->objectLayer[i]) + " blocks";
  } else if (blocks(map->animatedBlocks, map->animatedLayer[i])) {
    why = "its animated tile " + std::to_string(map->animatedLayer[i]) + " blocks";
  } else if (map->occupancyLayer[i] != 0) {
    why = "person " + std::to_string(map->occupancyLayer[i]) + " stands there";
  }
  if (!why.empty()) error(line, "Warp to " + cell + ": the party cannot stand there; " + why);
}

void ScriptChecker::readCommand(const Token& command, int depth) {
  const CommandForm* form = findCommand(command.view());
  const int line = lines_.tokenLine;
  if (!form) {
    error(line, "unknown command " + quoted(command) +
                    ": the game shows \"Error! Action not implemented\" and the script stops");
    return;
  }
  Token values[std::tuple_size_v<decltype(form->arguments)>];
  for (std::size_t i = 0; i < form->arguments.size(); ++i) {
    const Argument kind = form->arguments[i];
    if (kind == Argument::None) break;
    if (kind == Argument::Block) {
      readBlock(depth + 1, line);
      return;
    }
    if (kind == Argument::Answers) {
      readAnswers(line, depth);
      return;
    }
    if (!argument(command, depth, values[i])) return;
    checkArgument(*form, kind, command, values[i], depth);
  }
  if (form->command == Command::Warp) {
    if (!isNumber(values[0].view()) || !isNumber(values[1].view())) {
      warning(line, "Warp: the cell " + quoted(values[0]) + " " + quoted(values[1]) +
                        " is not two numbers; they count as 0");
    }
    checkWarp(values[0], values[1], values[2], values[3]);
  }
}

void ScriptChecker::checkArgument(const CommandForm& form, Argument kind, const Token& command,
                                  const Token& value, int depth) {
  const std::string name(command.view());
  switch (kind) {
    case Argument::X:
    case Argument::Y:
    case Argument::Tile: {
      if (form.command == Command::Warp) return;  // the warp's cell is checked as a whole
      const bool tile = kind == Argument::Tile;
      // CheckPosition off the map only never matches; BackgroundTile would write there.
      checkNumber(value, command, 0, tile ? TileBank::kBackgroundTiles - 1 : 255, tile ? "tile" : kind == Argument::X ? "x" : "y",
                  !form.opensBlock());
      return;
    }
    case Argument::Person:
      if (!isNumber(value.view())) {
        warning(lines_.tokenLine, name + ": " + quoted(value) + " is not a number; it counts as 0, the person last talked to");
      } else if ((tokenNumber(value.view()) & 255) >= PersonSet::kPersons) {
        error(lines_.tokenLine, name + ": person number " + std::to_string(tokenNumber(value.view()) & 255) +
                                    " is outside 0 to " + std::to_string(PersonSet::kPersons - 1));
      }
      return;
    case Argument::Flag:
      // The runner looks for a section at every "FlagNeeded" and label after the
      // HeaderList, also one inside another section's block.
      if (form.opensBlock()) sections_.emplace_back(value.view());
      if (depth == 0 && form.opensBlock() && equalsNoCase(value.view(), "end")) {
        warning(lines_.tokenLine, "the flag named end makes the block be passed over at once");
      }
      if (value.length > FlagList::kNameSize - 1) {
        warning(lines_.tokenLine, "the flag name " + quoted(value) + " is longer than " +
                                      std::to_string(FlagList::kNameSize - 1) + " characters and is cut");
      }
      return;
    case Argument::Item:
      if (facts_.itemsKnown && !facts_.knowsItem(value.view())) {
        error(lines_.tokenLine, name + ": there is no item " + quoted(value) +
                                    " in scripts\\items.bqs: the game shows \"The item you are trying to use does "
                                    "not exist!\" and the script stops");
      }
      return;
    case Argument::Player:
      if (facts_.playersKnown && !facts_.knowsPlayer(value.view())) {
        error(lines_.tokenLine, "AddPlayer: there is no player " + quoted(value) +
                                    " in scripts\\players.bqs: an empty member joins the party");
      }
      return;
    default:
      return;  // text, a map name and a direction are checked with the command as a whole
  }
}

void ScriptChecker::readAnswers(int line, int depth) {
  int answers = 0;
  for (;;) {
    Token answer = next();
    if (answer.empty()) {
      error(line, "the ChoiceWindow's answers have no end: the file ends first");
      return;
    }
    if (equalsNoCase(answer.view(), "end")) break;
    ++answers;
    if (depth > 0 && opensBlock(answer.view())) {
      warning(lines_.tokenLine, "the answer " + quoted(answer) +
                                    " inside a block would open a block when the block is passed over");
    }
  }
  if (answers == 0) warning(line, "the ChoiceWindow has no answers: the word end is shown as the answer");
  if (answers > 3) {
    warning(line, "the ChoiceWindow has " + std::to_string(answers) +
                      " answers; only the first three can be tested ($Choice1 to $Choice3) and three fit the window");
  }
}
