/*
 * Walks through an event script once, token by token, and reports where the game would stop, skip
 * or do something other than what is written. check reads the header and the HeaderList, then
 * readSection and readBlock go down through the blocks while readCommand tests each command's
 * arguments. All of them draw tokens through next, which follows the game's own search for a
 * section at the same time. The labels met go into marks_, which checkLabels compares with the
 * list at the end. startWarps and onlyShowsText answer from what check left behind, so they come
 * after it.
 */
#include "script_checker.h"

#include <algorithm>
#include <iterator>

#include "base/ascii_case.h"
#include "base/screen_geometry.h"
#include "near_names.h"
#include "persons/person_set.h"
#include "script/command_table.h"
#include "script/flag_list.h"
#include "sound/sound_player.h"
#include "window_text_checks.h"
#include "world/tile_bank.h"
#include "world/world_map.h"

namespace {

// Accepts what has a number at its front: blanks, a sign, then a digit. " +5" and "12abc" pass,
// "-" and "x1" do not.
bool isNumber(std::string_view token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t')) ++i;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  return i < token.size() && token[i] >= '0' && token[i] <= '9';
}

// Labels and flags are known by what fits their field.
bool sameLabel(std::string_view a, std::string_view b) {
  // Both names are cut before they are compared, so labels that differ only past this length, or
  // only in case, are one label.
  constexpr std::size_t kKept = FlagList::kNameSize - 1;
  return equalsNoCase(a.substr(0, kKept), b.substr(0, kKept));
}

std::string quoted(const Token& token) { return "\"" + std::string(token.view()) + "\""; }

constexpr char kEmptyQuoted[] = "an empty quoted token ([] or \"\")";

}  // namespace

// The one place where the script's tokens are read, as the flags and reports below depend on
// seeing each of them exactly once and in order.
Token ScriptChecker::next() {
  Token token = readToken(file_, &lines_);
  // The game takes an empty token for the end of the file. This tells a quoted empty text in
  // mid-file from the real end, so that the check can report it and read on.
  emptyQuoted_ = token.empty() && !file_.atEnd();
  // Follows the game's search for a section, which reads FlagNeeded and then a label. A label is
  // passed over whatever it holds: in "FlagNeeded []" the empty token does not stop the search,
  // but in "TextWindow []" it does, and its line is kept. Only the first such line matters, as the
  // search gets no further.
  if (searching_) {
    if (searchWantsLabel_) {
      searchWantsLabel_ = false;
    } else if (emptyQuoted_) {
      if (firstEmptyLine_ == 0) firstEmptyLine_ = lines_.tokenLine;
    } else {
      searchWantsLabel_ = equalsNoCase(token.view(), "FlagNeeded");
    }
  }
  // `opener` is 0 for a plain word. An unclosed text swallows the rest of the file, so it is told
  // once, and unclosed_ also keeps readBlock from adding that the blocks around it have no end.
  if (lines_.opener != 0 && !unclosed_) {
    const char* open = lines_.opener == '[' ? "[" : "\"";
    if (lines_.closer == 0) {
      unclosed_ = true;
      error(lines_.tokenLine,
            std::string("the ") + open +
                " opened here is never closed: the rest of the file is one text, and "
                "the script fails there");
    } else if ((lines_.opener == '[') != (lines_.closer == ']')) {
      // tokenLine is where the text began and `line` where it ended, which may be many lines apart
      // when the closing mark belongs to another text.
      warning(lines_.tokenLine,
              std::string("the text opened here with ") + open + " ends at the " +
                  (lines_.closer == ']' ? "]" : "\"") + " on line " + std::to_string(lines_.line) +
                  (lines_.opener == '['
                       ? ": a \" cannot stand in a text; what follows it is read as commands"
                       : ""));
    }
  }
  // A cut text is still returned and checked, in the shortened form the game has too.
  if (lines_.cut) {
    warning(lines_.tokenLine,
            "the token is longer than 255 characters; the game keeps the first 255");
  }
  return token;
}

// True for a script that opens a window but has no command that tests or changes the game's state,
// scrolls or warps. Commands not listed here, such as those for music, do not count against it.
// `line` is set only when the answer is true.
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

// marks_ is in file order and holds FlagNeeded blocks as well as sections, so the first match is
// where the game's search stops. The pointer holds until marks_ grows.
const ScriptChecker::Mark* ScriptChecker::firstMark(std::string_view label) const {
  for (const Mark& mark : marks_) {
    if (sameLabel(mark.label, label)) return &mark;
  }
  return nullptr;
}

// Tells whether the script can take the player somewhere at the start of the game. It answers true
// as well when check has found faults that keep the section from running, so that one fault is not
// told twice; `why` and `line` are set only for false.
bool ScriptChecker::startWarps(std::string& why, int& line) const {
  // Faults that keep the file from running are reported as such.
  if (listLine_ == 0) return true;
  bool listsNone = false;
  for (const Listed& entry : listed_) listsNone |= equalsNoCase(entry.flag, "NONE");
  if (!listsNone) {
    why = "its HeaderList does not list NONE, the one flag set at the start, so no section runs";
    line = listLine_;
    return false;
  }
  const Mark* mark = firstMark("NONE");
  // A label that is missing or lies past an empty token has been reported by checkLabels.
  if (mark == nullptr || mark->pastEmpty != 0 || mark->warps) return true;
  why = std::string("the ") + (mark->inBlock ? "block" : "section") +
        " the game runs at the start, FlagNeeded NONE, has no Warp";
  line = mark->line;
  return false;
}

// Null when no command's name is close enough to the token for a typing error.
const CommandForm* ScriptChecker::nearestCommand(std::string_view token) {
  std::vector<std::string_view> names;
  for (const CommandForm& form : commandForms()) names.push_back(form.name);
  std::string_view near = nearestName(token, names);
  return near.empty() ? nullptr : findCommand(near);
}

void ScriptChecker::checkText(const Token& text, int line, bool choice) {
  for (const std::string& finding : windowTextFindings(text.view(), choice, facts_.latin1))
    warning(line, finding);
}

// Checks one script. `maps` names the maps it runs on with their persons, or is null when that is
// not known; person numbers are then compared with a map only after a Warp has named one. A file
// that cannot be opened is passed over without a report.
void ScriptChecker::check(const std::string& gamePath, const MapPersons* maps) {
  auto path = facts_.resolve(gamePath);
  if (!path || !file_.open(facts_.host(), gamePath, GameFile::Mode::Text)) return;
  shown_ = facts_.shown(*path);
  // One checker serves several scripts, so what the last one left is cleared here. A new member
  // that describes a single script has to be reset along with these.
  lines_ = TokenLines{};
  listLine_ = 0;
  listed_.clear();
  marks_.clear();
  openMarks_.clear();
  open_.clear();
  commands_.clear();
  firstTextLine_ = 0;
  emptyQuoted_ = searching_ = searchWantsLabel_ = false;
  firstEmptyLine_ = suspectBlockLine_ = suspectEndLine_ = 0;
  personsKnown_ = maps != nullptr;
  maps_ = maps ? *maps : MapPersons{};
  afterUnknown_ = false;
  unclosed_ = false;

  Token header = next();
  if (!equalsNoCase(header.view(), "!Brightquill")) {
    error(lines_.tokenLine, ended(header) ? "the script is empty: it never runs"
                                          : "the first token is " + quoted(header) +
                                                ", not !Brightquill: the script never runs");
    file_.close();
    return;
  }
  Token t;
  do {
    t = next();
    if (emptyQuoted_) {
      error(lines_.tokenLine, std::string(kEmptyQuoted) +
                                  " before the HeaderList reads as the end of the file: the "
                                  "script never runs");
      file_.close();
      return;
    }
  } while (!ended(t) && !equalsNoCase(t.view(), "HeaderList"));
  if (ended(t)) {
    error(1, "no HeaderList: the script never runs");
    file_.close();
    return;
  }
  Token pending;
  Listed pendingSection;
  if (!readHeaderList(pending, pendingSection)) {
    file_.close();
    return;
  }
  // The search is followed only from here on: the game looks for a section past the list, so the
  // list's own FlagNeeded entries must not count as sections.
  searching_ = true;
  // The list had no end, and readHeaderList has already read the first section's label and first
  // command. The section is entered by hand, with that command handed to readBlock, as the file
  // cannot be read backwards.
  if (!pending.empty()) {
    marks_.push_back({pendingSection.flag, pendingSection.line, false, 0});
    openMarks_.push_back(marks_.size() - 1);
    const bool closed = readBlock({pendingSection.line, pendingSection.column}, &pending);
    openMarks_.pop_back();
    // The file ended inside the section, so no others follow, but the labels met so far are still
    // compared with the list.
    if (!closed) {
      checkLabels();
      file_.close();
      return;
    }
  }
  while (readSection()) {
  }
  checkLabels();
  file_.close();
}

// Reads the list up to its end; false means that the script cannot run and the check stops. When
// the end was left out, the last entry is really the first section: in "HeaderList FlagNeeded A
// FlagNeeded B TextWindow" A stays listed, B goes to pendingSection and TextWindow to `pending`.
bool ScriptChecker::readHeaderList(Token& pending, Listed& pendingSection) {
  listLine_ = lines_.tokenLine;
  // The entry just read, while no other token has followed it.
  bool afterEntry = false;
  for (;;) {
    Token t = next();
    const int line = lines_.tokenLine;
    if (ended(t)) {
      error(listLine_, "the HeaderList has no end: the script never runs");
      return false;
    }
    if (emptyQuoted_) {
      error(line, std::string(kEmptyQuoted) +
                      " in the HeaderList reads as the end of the file: the script never runs");
      return false;
    }
    if (equalsNoCase(t.view(), "end")) break;
    // Tested before the lookup of commands, as FlagNeeded is itself a command and would otherwise
    // look like the sign of a missing end.
    if (equalsNoCase(t.view(), "FlagNeeded")) {
      const int column = lines_.tokenColumn;
      Token flag = next();
      afterEntry = false;
      // The next round meets the end of the file again and reports it there.
      if (ended(flag)) continue;
      if (emptyQuoted_) {
        warning(line, "the HeaderList's FlagNeeded names " + std::string(kEmptyQuoted) +
                          ": an empty flag is never set, so the entry never chooses");
        continue;
      }
      listed_.push_back({std::string(flag.view()), line, column});
      afterEntry = true;
      continue;
    }
    if (findCommand(t.view()) != nullptr) {
      // A command: the list's "end" was left out. The game reads on to the next "end",
      // taking in what stands before it; the file is read on here as it was written.
      if (!afterEntry) {
        error(listLine_, "the HeaderList has no end before the command " + quoted(t) + " on line " +
                             std::to_string(line) +
                             ": the game reads on to the next end, and the script does not "
                             "run as written");
        return false;
      }
      pendingSection = listed_.back();
      // Taken off the list, or checkLabels would treat the section's own label as one that the
      // list names.
      listed_.pop_back();
      error(listLine_, "the HeaderList has no end before the section FlagNeeded " +
                           pendingSection.flag + " on line " + std::to_string(pendingSection.line) +
                           ": the game reads that section into the list, up to the next end, "
                           "and the script does not run as written");
      pending = t;
      break;
    }
    afterEntry = false;
    warning(line,
            quoted(t) + " in the HeaderList is passed over; an entry is FlagNeeded and a flag");
  }
  // Noted only once the list has proved usable, so a list that never runs does not count as
  // testing its flags.
  for (const Listed& entry : listed_) flags_.tested(entry.flag, shown_, entry.line);
  if (listed_.empty() && pending.empty()) {
    warning(listLine_,
            "the HeaderList names no flag: the section is the one the previous script chose");
  }
  return true;
}

// Compares the list with the marks, after the whole file has been read. A label listed twice is
// judged once, by its first entry. For each one the game's search decides: it must find a mark,
// and no empty token may stand before it.
void ScriptChecker::checkLabels() {
  std::vector<std::string> seen;
  for (const Listed& entry : listed_) {
    const std::string& flag = entry.flag;
    if (std::any_of(seen.begin(), seen.end(),
                    [&flag](const std::string& s) { return sameLabel(s, flag); }))
      continue;
    seen.push_back(flag);
    const Mark* first = firstMark(flag);
    if (first == nullptr) {
      error(listLine_, "the HeaderList names " + flag + " but no section FlagNeeded " + flag +
                           " follows: the script fails when that flag chooses it");
      continue;
    }
    if (first->pastEmpty != 0) {
      error(listLine_, "the HeaderList names " + flag + ", but the game's search for its section " +
                           "(line " + std::to_string(first->line) + ") stops first at the " +
                           "empty quoted token on line " + std::to_string(first->pastEmpty) +
                           ", as at the end of the file: the script fails when that flag "
                           "chooses it");
      continue;
    }
    for (const Mark& later : marks_) {
      // Both pointers lead into marks_, so comparing them skips the first mark and what precedes
      // it. Blocks are skipped too: they run as part of their section and are no second section.
      // One later section is told for each label, then the loop ends.
      if (&later <= first || later.inBlock || !sameLabel(later.label, flag)) continue;
      if (first->inBlock) {
        warning(later.line, "the section FlagNeeded " + flag +
                                " never runs: the game's search for it stops at the "
                                "FlagNeeded " +
                                first->label + " on line " + std::to_string(first->line) +
                                ", inside an earlier section, and runs from there to that "
                                "block's end");
      } else {
        warning(later.line, "a second section FlagNeeded " + flag + ": the first, on line " +
                                std::to_string(first->line) + ", is the one that runs");
      }
      break;
    }
  }
}

// Reads one section, or one stray token between sections. True means that there may be more to
// read, false that the file has ended.
bool ScriptChecker::readSection() {
  Token t = next();
  if (ended(t)) return false;
  const int line = lines_.tokenLine, column = lines_.tokenColumn;
  if (emptyQuoted_) {
    error(line, std::string(kEmptyQuoted) +
                    " between sections reads as the end of the file: the game's search for a "
                    "section stops here, so no section after it ever runs");
    return true;
  }
  if (!equalsNoCase(t.view(), "FlagNeeded")) {
    warning(line, quoted(t) + " between sections is passed over; a section starts with FlagNeeded");
    return true;
  }
  Token label = next();
  if (ended(label)) {
    error(line, "the file ends where the section's label belongs");
    return false;
  }
  if (emptyQuoted_) {
    warning(line, "the section's label is " + std::string(kEmptyQuoted) +
                      ": it runs only while no script has chosen a section yet");
  }
  // A suspicious end explains a missing one only within the same section, so the suspicion starts
  // afresh.
  suspectBlockLine_ = suspectEndLine_ = 0;
  // Entered before its block is read, which keeps marks_ in file order when FlagNeeded blocks
  // inside add their own. firstEmptyLine_ at this moment tells whether the search would have
  // stopped earlier.
  marks_.push_back({std::string(label.view()), line, false, firstEmptyLine_});
  openMarks_.push_back(marks_.size() - 1);
  const bool closed = readBlock({line, column}, nullptr);
  openMarks_.pop_back();
  return closed;
}

// Reads commands up to the matching end, for sections and for the blocks within them, which come
// back here through readCommand. open_ grows by one on entry and shrinks on both ways out. `first`
// is a command already read, or null. False means that the file ended first.
bool ScriptChecker::readBlock(Open opener, const Token* first) {
  open_.push_back(opener);
  if (first != nullptr) readCommand(*first);
  for (;;) {
    Token t = next();
    if (ended(t)) {
      if (!unclosed_) reportUnclosed(opener);
      open_.pop_back();
      return false;
    }
    if (emptyQuoted_) {
      error(lines_.tokenLine,
            std::string(kEmptyQuoted) + " where a command belongs reads as the end of the file: " +
                (depth() == 0 ? "the script stops here"
                              : "a block that runs ends here and one passed over stops its "
                                "skip here; either way what follows runs as the section's "
                                "commands, and the block's end ends the section"));
      continue;
    }
    if (equalsNoCase(t.view(), "end")) {
      // Must come before the pop, as noteEnd compares the end with the block it closes.
      noteEnd(lines_.tokenColumn);
      open_.pop_back();
      return true;
    }
    readCommand(t);
  }
}

// Looks for a forgotten end by indentation. With a section at column 1, a block opened at column 3
// and an end at column 1, that end closes the block but was probably meant for the section. The
// block is remembered, and only the first one in a section. Nothing is reported yet, as odd
// indentation alone does no harm.
void ScriptChecker::noteEnd(int column) {
  if (suspectBlockLine_ != 0 || open_.size() < 2 || column >= open_.back().column) return;
  // Indented as an enclosing block's opener: probably that block's end, the inner
  // block's own end left out.
  for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
    if (open_[i].column == column) {
      suspectBlockLine_ = open_.back().line;
      suspectEndLine_ = lines_.tokenLine;
      return;
    }
  }
}

// Called when the file ends too early. Inside a block the block itself is blamed; for a section
// the block that noteEnd suspected, if there is one, because that is where the end is likely to be
// missing; otherwise the section.
void ScriptChecker::reportUnclosed(const Open& opener) {
  if (depth() > 0) {
    error(opener.line, "the block opened here has no end: the script fails at the end of the file");
    return;
  }
  if (suspectBlockLine_ != 0) {
    error(suspectBlockLine_,
          "the block opened here has no end: the end on line " + std::to_string(suspectEndLine_) +
              " closes it, and the section opened on line " + std::to_string(opener.line) +
              " then has none: the script fails at the end of the file");
    return;
  }
  error(opener.line, "the section opened here has no end: the script fails at the end of the file");
}

// Reads one argument and reports what it would do inside a skipped block. False means that the
// file has ended and the command should be given up.
bool ScriptChecker::argument(const Token& command, Token& value) {
  value = next();
  if (ended(value)) {
    error(lines_.tokenLine,
          std::string(command.view()) + " needs more arguments: the file ends first");
    return false;
  }
  // A block that is passed over is read token by token: these would end or open one.
  if (depth() > 0 && emptyQuoted_) {
    warning(lines_.tokenLine, std::string(kEmptyQuoted) + " after " + std::string(command.view()) +
                                  " inside a block stops the skip when the block is passed "
                                  "over, as the end of the file does: what follows it then runs");
  } else if (depth() > 0 && (equalsNoCase(value.view(), "end") || opensBlock(value.view()))) {
    warning(lines_.tokenLine, "the argument " + quoted(value) + " of " +
                                  std::string(command.view()) + " inside a block would " +
                                  (equalsNoCase(value.view(), "end") ? "end" : "open") +
                                  " a block when the block is passed over");
  }
  return true;
}

// `low` and `high` are both allowed. outsideIsError is for commands that would act on the bad
// value; the others only test it, so their block just never runs.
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

// Checks a warp in the order in which later steps depend on earlier ones: the direction, the map
// file, the cell, then what stands on the cell.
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
  // What follows the warp acts on the persons of that map too.
  personsKnown_ = true;
  maps_.maps.emplace_back(mapName.view());
  for (std::uint8_t person : map->occupancyLayer) {
    // 0 in this layer means that no one is there, and numbers from kPersons on are no persons.
    if (person != 0 && person < PersonSet::kPersons) maps_.persons.insert(person);
  }
  long long cx = tokenNumber(x.view()), cy = tokenNumber(y.view());
  std::string cell = "cell (" + std::to_string(cx) + "," + std::to_string(cy) + ") of " +
                     std::string(mapName.view());
  // The return is needed: the layers below are indexed with this cell, and only 0 to 255 lies
  // inside them.
  if (cx < 0 || cx > 255 || cy < 0 || cy > 255) {
    error(line, "Warp to " + cell + ": the cell is off the map");
    return;
  }
  // The cells of the first and last view positions bound where the party can stand with the whole
  // view on the map. Outside them is only a warning, and the tiles are still looked at.
  const MapCell low = partyCell(0, 0);
  const MapCell high = partyCell(WorldMap::kMaxViewX, WorldMap::kMaxViewY);
  if (cx < low.x || cx > high.x || cy < low.y || cy > high.y) {
    warning(line, "Warp to " + cell +
                      ": the view around the party would reach past the map's edge "
                      "(the party's cell must be in " +
                      std::to_string(low.x) + "-" + std::to_string(high.x) + ", " +
                      std::to_string(low.y) + "-" + std::to_string(high.y) + ")");
  }
  // The layers are stored column by column: cell (2,3) is at 2 * 256 + 3 = 515.
  std::size_t i = static_cast<std::size_t>(cx) * 256 + static_cast<std::size_t>(cy);
  // A tile number outside the table counts as not blocking, which also keeps the lookup within its
  // bounds.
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

// Checks one command whose name has just been read, drawing its arguments, answers or block from
// the file as its form in the command table lists them.
void ScriptChecker::readCommand(const Token& command) {
  const CommandForm* form = findCommand(command.view());
  const int line = lines_.tokenLine, column = lines_.tokenColumn;
  if (!form) {
    const CommandForm* nearest = nearestCommand(command.view());
    // The tokens after an unknown command are probably its arguments. They stay unreported until a
    // known command comes, or one close enough to a known name to be a typing error.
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
  // Kept for onlyShowsText; a misspelt command counts as the one that was meant.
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
      // The game's search for a section stops at a FlagNeeded block too.
      const bool marks = form->command == Command::FlagNeeded && i > 0;
      // For i > 0 the label has been read into values[0]. The mark is flagged as a block's, so
      // that checkLabels and startWarps can tell it from a section.
      if (marks) {
        marks_.push_back({std::string(values[0].view()), line, true, firstEmptyLine_});
        openMarks_.push_back(marks_.size() - 1);
      }
      // The result can be ignored: if the file ended in the block, the enclosing readBlock meets
      // the end at its next read and reports its own opener.
      readBlock({line, column}, nullptr);
      if (marks) openMarks_.pop_back();
      return;
    }
    if (kind == Argument::Answers) {
      readAnswers(line, i > 0 ? std::string(values[0].view()) : std::string());
      return;
    }
    if (!argument(command, values[i])) return;
    checkArgument(*form, kind, command, values[i]);
  }
  if (form->command == Command::Warp) {
    // Marks the section and the FlagNeeded blocks around it alike, so a Warp deep inside other
    // blocks still counts for the section that startWarps asks about.
    for (std::size_t mark : openMarks_) marks_[mark].warps = true;
    if (!isNumber(values[0].view()) || !isNumber(values[1].view())) {
      warning(line, "Warp: the cell " + quoted(values[0]) + " " + quoted(values[1]) +
                        " is not two numbers; they count as 0");
    }
    checkWarp(values[0], values[1], values[2], values[3]);
  }
}

// Checks a person number as the game reads it, by its low 8 bits: 261 is person 5 and gets a
// warning. The range is tested on the reduced number.
void ScriptChecker::checkPerson(const Token& command, const Token& value) {
  const std::string name(command.view());
  const int line = lines_.tokenLine;
  if (!isNumber(value.view())) {
    warning(line, name + ": " + quoted(value) +
                      " is not a number; it counts as 0, the person last talked to");
    return;
  }
  const long long given = tokenNumber(value.view());
  const int person = static_cast<int>(given & 255);
  if (person >= PersonSet::kPersons) {
    error(line, name + ": person number " + std::to_string(person) + " is outside 0 to " +
                    std::to_string(PersonSet::kPersons - 1));
    return;
  }
  if (given != person) {
    warning(line, name + ": person number " + std::to_string(given) +
                      " is read by its low 8 bits, as person " + std::to_string(person));
  }
  // Person 0 is whoever was last talked to, so no map can confirm it. Without known maps there is
  // nothing to compare either.
  if (person == 0 || !personsKnown_ || maps_.persons.count(person)) return;
  std::string where;
  for (const std::string& map : maps_.maps) where += (where.empty() ? "" : " or ") + map;
  std::string have;
  int listed = 0;
  for (int p : maps_.persons) {
    // Twelve numbers are shown at most; a thirteenth person turns into "...".
    if (++listed > 12) {
      have += ", ...";
      break;
    }
    have += (have.empty() ? "" : ", ") + std::to_string(p);
  }
  warning(line, name + ": there is no person " + std::to_string(person) + " on " + where +
                    ", where this script runs (" +
                    (have.empty() ? "it has no persons" : "persons " + have) +
                    "): the command acts on no one there");
}

// Checks one argument by its kind alone. What needs several arguments together, such as a warp's
// cell, is left to readCommand.
void ScriptChecker::checkArgument(const CommandForm& form, Argument kind, const Token& command,
                                  const Token& value) {
  const std::string name(command.view());
  const int line = lines_.tokenLine;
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
    case Argument::Person: checkPerson(command, value); return;
    case Argument::Flag:
      if (value.empty()) {
        warning(line, name + " names " + kEmptyQuoted + " as its flag: " +
                          (form.command == Command::FlagNeeded
                               ? "an empty flag is never set, so the block never runs"
                               : "an empty flag is no flag, so nothing changes"));
        return;
      }
      // Setting and testing are recorded with their place, so that flags can be compared across
      // scripts.
      if (form.command == Command::SetFlag) flags_.set(value.view(), shown_, line);
      if (form.command == Command::FlagNeeded) flags_.tested(value.view(), shown_, line);
      // Only for blocks directly in a section: deeper down, argument has already warned of a value
      // named end.
      if (depth() == 0 && form.opensBlock() && equalsNoCase(value.view(), "end")) {
        warning(line, "the flag named end makes the block be passed over at once");
      }
      if (value.length > FlagList::kNameSize - 1) {
        warning(line, "the flag name " + quoted(value) + " is longer than " +
                          std::to_string(FlagList::kNameSize - 1) + " characters and is cut");
      }
      return;
    case Argument::Item:
      // Without an items file each item would be unknown, so nothing is said here.
      if (facts_.itemsKnown && !facts_.knowsItem(value.view())) {
        error(line, name + ": there is no item " + quoted(value) +
                        " in scripts\\items.bqs: the game shows \"The item you are trying to use "
                        "does not exist!\" and the script stops");
      }
      return;
    case Argument::Player:
      if (facts_.playersKnown && !facts_.knowsPlayer(value.view())) {
        error(line, "AddPlayer: there is no player " + quoted(value) +
                        " in scripts\\players.bqs: an empty member joins the party");
      }
      return;
    case Argument::Text:
      if (value.empty()) {
        warning(line, name + "'s text is " + kEmptyQuoted +
                          (form.command == Command::ChoiceWindow
                               ? ": the question is left empty"
                               : ": the window opens with nothing in it"));
        return;
      }
      checkText(value, line, form.command == Command::ChoiceWindow);
      return;
    case Argument::Music:
    case Argument::Sound: {
      const bool music = kind == Argument::Music;
      const std::string& why = facts_.soundProblem(music, value.view());
      if (!why.empty()) {
        error(line, name + ": " +
                        (music ? SoundPlayer::musicPath(value.view())
                               : SoundPlayer::soundPath(value.view())) +
                        " cannot be played: " + why + "; the game goes on without it");
      }
      return;
    }
    default: return;  // a map name and a direction are checked with the command as a whole
  }
}

// Reads a ChoiceWindow's answers up to their end and compares their number with the room that the
// question leaves.
void ScriptChecker::readAnswers(int line, const std::string& question) {
  int answers = 0;
  for (;;) {
    Token answer = next();
    if (ended(answer)) {
      error(line, "the ChoiceWindow's answers have no end: the file ends first");
      return;
    }
    if (emptyQuoted_) {
      // Read on to the list's own end, as it was meant.
      error(lines_.tokenLine, std::string(kEmptyQuoted) +
                                  " among the answers ends them, as end does: the answers after "
                                  "it are read as commands");
      // Not counted as an answer, and the loop goes on so that the answers after it are not taken
      // for commands here.
      continue;
    }
    if (equalsNoCase(answer.view(), "end")) break;
    ++answers;
    checkText(answer, lines_.tokenLine, true);
    if (depth() > 0 && opensBlock(answer.view())) {
      warning(lines_.tokenLine,
              "the answer " + quoted(answer) +
                  " inside a block would open a block when the block is passed over");
    }
  }
  if (answers == 0)
    warning(line, "the ChoiceWindow has no answers: the word end is shown as the answer");
  // The window's page has four lines: the question's first, then one an answer.
  const auto questionLines = 1 + std::count_if(question.begin(), question.end(), [](char c) {
                               return c == '`' || c == '+' || c == '^';
                             });
  // A question with one line break takes 2 lines and leaves room for 2 answers, so a third brings
  // the warning. A question of five lines would give -1, hence the floor of 0.
  const auto room = std::max<std::ptrdiff_t>(0, 4 - questionLines);
  if (answers > room) {
    warning(line, "the ChoiceWindow has " + std::to_string(answers) +
                      " answers: the window draws " + std::to_string(room) +
                      " (its four lines hold the question's " + std::to_string(questionLines) +
                      " first), the hand goes below it for the others" +
                      (answers > 3 ? ", and only the first three can be tested ($Choice1 to "
                                     "$Choice3)"
                                   : ""));
  }
}
