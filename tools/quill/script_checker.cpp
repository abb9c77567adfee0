#include "script_checker.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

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

Token ScriptChecker::next() {
  Token token = readToken(file_, &lines_);
  if (lines_.opener != 0 && !unclosed_) {
    const char* open = lines_.opener == '[' ? "[" : "\"";
    if (lines_.closer == 0) {
      unclosed_ = true;
      error(lines_.tokenLine,
            std::string("the ") + open +
                " opened here is never closed: the rest of the file is one text, and "
                "the script fails there");
    } else if ((lines_.opener == '[') != (lines_.closer == ']')) {
      warning(lines_.tokenLine,
              std::string("the text opened here with ") + open + " ends at the " +
                  (lines_.closer == ']' ? "]" : "\"") + " on line " + std::to_string(lines_.line) +
                  (lines_.opener == '['
                       ? ": a \" cannot stand in a text; what follows it is read as commands"
                       : ""));
    }
  }
  if (lines_.cut) {
    warning(lines_.tokenLine,
            "the token is longer than 255 characters; the game keeps the first 255");
  }
  return token;
}

bool ScriptChecker::onlyShowsText(int& line) const {
  if (firstTextLine_ == 0) return false;
  for (Command c : commands_) {
    switch (c) {
      case Command::FlagNeeded:
      case Command::CheckPosition:
      case Command::CheckItem:
      case Command::SetFlag:
      case Command::RemoveFlag:
      case Command::ScrollLeft:
      case Command::ScrollRight:
      case Command::ScrollUp:
      case Command::ScrollDown:
      case Command::Warp: return false;
      default: break;
    }
  }
  line = firstTextLine_;
  return true;
}

const CommandForm* ScriptChecker::nearestCommand(std::string_view token) {
  // Letters swapped, left out, added or changed, each counting one, without regard to case.
  auto distance = [](std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
      for (std::size_t j = 1; j <= m; ++j) {
        int cost = upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1;
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
        if (i > 1 && j > 1 && upperAscii(a[i - 1]) == upperAscii(b[j - 2]) &&
            upperAscii(a[i - 2]) == upperAscii(b[j - 1])) {
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
      }
    }
    return d[n][m];
  };
  if (token.size() > 40) return nullptr;
  const CommandForm* best = nullptr;
  int bestDistance = 3;
  for (const CommandForm& form : commandForms()) {
    int dist = distance(token, form.name);
    // Near enough: two slips at most, and fewer than a third of the name's letters.
    if (dist < bestDistance && dist * 3 < static_cast<int>(form.name.size())) {
      best = &form;
      bestDistance = dist;
    }
  }
  return best;
}

void ScriptChecker::checkText(const Token& text, int line, bool choice) {
  std::string blanks;
  std::set<unsigned char> unshown;
  bool ellipsis = false, hand = false;
  char breakMark = 0;
  const std::string_view t = text.view();
  for (std::size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::string_view("#$%&=@_").find(static_cast<char>(c)) != std::string_view::npos) {
      if (blanks.find(static_cast<char>(c)) == std::string::npos) blanks += static_cast<char>(c);
    } else if ((c < 32 && c != '\n' && c != '\t') || (c >= 142 && (c < 160 || !facts_.latin1))) {
      unshown.insert(c);  // no glyph at all: the game draws a space
    } else if (c >= '{' && c <= '~') {
      ellipsis = true;  // typed as a sign; the codes after them are the ellipsis meant
    } else if (c == '*') {
      hand = true;
    } else if (c == '+' || c == '^') {
      // A mark between digits or standing alone between blanks reads as arithmetic.
      const char before = i > 0 ? t[i - 1] : ' ', after = i + 1 < t.size() ? t[i + 1] : ' ';
      auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
      if (digit(before) || digit(after) || (before == ' ' && after == ' '))
        breakMark = static_cast<char>(c);
    }
  }
  if (!blanks.empty()) {
    std::string shown;
    for (char c : blanks) shown += std::string(shown.empty() ? "" : " ") + c;
    warning(line, "the text has " + shown + ", which the font draws as blank space; spell it out");
  }
  if (!unshown.empty()) {
    std::string codes;
    for (unsigned char c : unshown) {
      char code[8];
      std::snprintf(code, sizeof code, "%s0x%02X", codes.empty() ? "" : " ", c);
      codes += code;
    }
    warning(line,
            "the text has the bytes " + codes +
                ", which the font has no letter for and draws as blank space" +
                (facts_.latin1 ? "" : " (Latin-1 letters need Letters Latin1 in the game's file)"));
  }
  if (ellipsis) warning(line, "the text has { | } or ~, which the font draws as an ellipsis");
  for (const char* sign : {"(c)", "(C)", "(r)", "(R)"}) {
    if (t.find(sign) != std::string_view::npos) {
      warning(
          line,
          std::string("the text has ") + sign +
              ", which the font draws as a letter in curly quotes; write the word out (Copyright)");
      break;
    }
  }
  if (breakMark != 0) {
    warning(line, std::string("the ") + breakMark + " in the text starts a new line " +
                      (breakMark == '+' ? "8" : "32") +
                      " pixels in and is not drawn; spell the sign out if it is meant");
  }
  if (hand) {
    warning(line, choice ? "the * in the text puts a second place for the hand; the choice window "
                           "places the hand itself"
                         : "the * in the text marks where a choice's hand stands and draws nothing "
                           "in a message");
  }
}

void ScriptChecker::check(const std::string& gamePath) {
  auto path = facts_.resolve(gamePath);
  if (!path || !file_.open(facts_.host(), gamePath, GameFile::Mode::Text)) return;
  shown_ = facts_.shown(*path);
  lines_ = TokenLines{};
  listed_.clear();
  sections_.clear();
  commands_.clear();
  firstTextLine_ = 0;
  afterUnknown_ = false;
  unclosed_ = false;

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
      warning(lines_.tokenLine,
              quoted(t) + " in the HeaderList is passed over; an entry is FlagNeeded and a flag");
    }
  }
  if (listed_.empty()) {
    warning(listLine,
            "the HeaderList names no flag: the section is the one the previous script chose");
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
    warning(lines_.tokenLine,
            quoted(t) + " between sections is passed over; a section starts with FlagNeeded");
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
      if (unclosed_) return false;
      error(openLine, std::string(depth == 0 ? "the section" : "the block") +
                          " opened here has no end (or an empty quoted token stands in it): the "
                          "script fails there");
      return false;
    }
    if (equalsNoCase(t.view(), "end")) return true;
    readCommand(t, depth);
  }
}

bool ScriptChecker::argument(const Token& command, int depth, Token& value) {
  value = next();
  if (value.empty()) {
    error(lines_.tokenLine,
          std::string(command.view()) + " needs more arguments: the file ends first");
    return false;
  }
  // A block that is passed over is read token by token: these words would end or open one.
  if (depth > 0 && (equalsNoCase(value.view(), "end") || opensBlock(value.view()))) {
    warning(lines_.tokenLine, "the argument " + quoted(value) + " of " +
                                  std::string(command.view()) + " inside a block would " +
                                  (equalsNoCase(value.view(), "end") ? "end" : "open") +
                                  " a block when the block is passed over");
  }
  return true;
}

void ScriptChecker::checkNumber(const Token& value, const Token& command, long long low,
                                long long high, const std::string& what, bool outsideIsError) {
  if (!isNumber(value.view())) {
    warning(lines_.tokenLine, std::string(command.view()) + ": " + quoted(value) +
                                  " is not a number; it counts as 0");
    return;
  }
  long long n = tokenNumber(value.view());
  if (n < low || n > high) {
    std::string message = std::string(command.view()) + ": " + what + " " + std::to_string(n) +
                          " is outside " + std::to_string(low) + " to " + std::to_string(high);
    if (outsideIsError) {
      error(lines_.tokenLine, message);
    } else {
      warning(lines_.tokenLine, message + "; the block never runs");
    }
  }
}

void ScriptChecker::checkWarp(const Token& x, const Token& y, const Token& mapName,
                              const Token& direction) {
  int line = lines_.tokenLine;
  static const char* kWords[] = {"up", "down", "left", "right"};
  bool knownWord = false;
  for (const char* w : kWords) knownWord |= equalsNoCase(direction.view(), w);
  if (!knownWord) {
    warning(line, "Warp: the direction " + quoted(direction) +
                      " is none of up, down, left, right; it gives left");
  }
  const mapfile::MapData* map = facts_.map(std::string(mapName.view()));
  if (!map) {
    error(line, "Warp to " + quoted(mapName) +
                    ": there is no such file in maps; the game ends there (File missing)");
    return;
  }
  long long cx = tokenNumber(x.view()), cy = tokenNumber(y.view());
  std::string cell = "cell (" + std::to_string(cx) + "," + std::to_string(cy) + ") of " +
                     std::string(mapName.view());
  if (cx < 0 || cx > 255 || cy < 0 || cy > 255) {
    error(line, "Warp to " + cell + ": the cell is off the map");
    return;
  }
  const MapCell low = partyCell(0, 0);
  const MapCell high = partyCell(WorldMap::kMaxViewX, WorldMap::kMaxViewY);
  if (cx < low.x || cx > high.x || cy < low.y || cy > high.y) {
    warning(line, "Warp to " + cell +
                      ": the view around the party would reach past the map's edge "
                      "(the party's cell must be in " +
                      std::to_string(low.x) + "-" + std::to_string(high.x) + ", " +
                      std::to_string(low.y) + "-" + std::to_string(high.y) + ")");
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
    const CommandForm* nearest = nearestCommand(command.view());
    if (afterUnknown_ && !nearest) return;
    error(line, "unknown command " + quoted(command) +
                    (nearest ? " (did you mean " + std::string(nearest->name) + "?)" : "") +
                    ": the game shows \"Error! Action not implemented\" and the script stops");
    if (!nearest) {
      afterUnknown_ = true;
      return;
    }
    // Read on as the command that was meant, so its arguments and block are not taken
    // for commands.
    form = nearest;
  }
  afterUnknown_ = false;
  commands_.push_back(form->command);
  if ((form->command == Command::TextWindow || form->command == Command::ChoiceWindow) &&
      firstTextLine_ == 0) {
    firstTextLine_ = line;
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
      checkNumber(value, command, 0, tile ? TileBank::kBackgroundTiles - 1 : 255,
                  tile                  ? "tile"
                  : kind == Argument::X ? "x"
                                        : "y",
                  !form.opensBlock());
      return;
    }
    case Argument::Person:
      if (!isNumber(value.view())) {
        warning(lines_.tokenLine,
                name + ": " + quoted(value) +
                    " is not a number; it counts as 0, the person last talked to");
      } else if ((tokenNumber(value.view()) & 255) >= PersonSet::kPersons) {
        error(lines_.tokenLine, name + ": person number " +
                                    std::to_string(tokenNumber(value.view()) & 255) +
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
                                      std::to_string(FlagList::kNameSize - 1) +
                                      " characters and is cut");
      }
      return;
    case Argument::Item:
      if (facts_.itemsKnown && !facts_.knowsItem(value.view())) {
        error(lines_.tokenLine,
              name + ": there is no item " + quoted(value) +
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
    case Argument::Text:
      checkText(value, lines_.tokenLine, form.command == Command::ChoiceWindow);
      return;
    default: return;  // a map name and a direction are checked with the command as a whole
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
    checkText(answer, lines_.tokenLine, true);
    if (depth > 0 && opensBlock(answer.view())) {
      warning(lines_.tokenLine,
              "the answer " + quoted(answer) +
                  " inside a block would open a block when the block is passed over");
    }
  }
  if (answers == 0)
    warning(line, "the ChoiceWindow has no answers: the word end is shown as the answer");
  if (answers > 3) {
    warning(line, "the ChoiceWindow has " + std::to_string(answers) +
                      " answers; only the first three can be tested ($Choice1 to $Choice3) and "
                      "three fit the window");
  }
}
