#include "record_file_checker.h"

#include "frame/game_info.h"
#include "host/game_file.h"
#include "base/ascii_case.h"
#include "script/token_reader.h"

namespace {

constexpr const char* kPlayerKeys[] = {"Name", "HP", "MP", "Level", "FaceGfx", "Gfx", "Class", "Experience",
                                       "NextLevel"};

bool isPlayerKey(std::string_view token) {
  for (const char* key : kPlayerKeys) {
    if (equalsNoCase(token, key)) return true;
  }
  return false;
}

std::string quoted(const Token& token) { return "\"" + std::string(token.view()) + "\""; }

}  // namespace

void RecordFileChecker::checkItems() {
  const char* gamePath = ".\\scripts\\items.bqs";
  auto path = facts_.resolve(gamePath);
  GameFile file;
  if (!path || !file.open(facts_.host(), gamePath, GameFile::Mode::Text)) {
    report_.error(facts_.shown(facts_.root() / "scripts" / "items.bqs"), 0,
                  "the items file is missing: the game ends at start (\"Error couldn't load items!\")");
    return;
  }
  std::string shown = facts_.shown(*path);
  facts_.itemsKnown = true;
  facts_.items = {"Nothing"};
  TokenLines lines;
  Token header = readToken(file, &lines);
  if (!equalsNoCase(header.view(), "!Brightquill")) {
    report_.error(shown, lines.tokenLine, "the first token is " + quoted(header) +
                                              ", not !Brightquill: the game knows no items but Nothing");
    return;
  }
  for (;;) {
    Token t = readToken(file, &lines);
    if (t.empty()) {
      report_.warning(shown, lines.tokenLine, "the file ends without END!");
      break;
    }
    if (equalsNoCase(t.view(), "END!")) break;
    if (!equalsNoCase(t.view(), "Item")) continue;
    int recordLine = lines.tokenLine;
    Token name = readToken(file, &lines);
    if (name.empty()) {
      report_.error(shown, recordLine, "the file ends where the item's name belongs");
      break;
    }
    std::string itemName(name.view());
    if (itemName.size() > 29) {
      report_.warning(shown, lines.tokenLine, "the item name " + quoted(name) + " is longer than 29 characters; the game keeps 29");
      itemName.resize(29);
    }
    bool known = false;
    for (const std::string& n : facts_.items) known |= equalsNoCase(n, itemName);
    if (known) {
      report_.warning(shown, lines.tokenLine, "the item " + quoted(name) + " is listed twice; the first one counts");
    } else if (facts_.items.size() >= 500) {
      report_.warning(shown, lines.tokenLine, "more than 500 items: the catalogue keeps the first 500");
    } else {
      facts_.items.push_back(itemName);
    }
    Token u;
    do {
      u = readToken(file, &lines);
    } while (!u.empty() && !equalsNoCase(u.view(), "end"));
    if (u.empty()) {
      report_.error(shown, recordLine, "the item record has no end");
      break;
    }
  }
}

void RecordFileChecker::checkPlayers() {
  const char* gamePath = ".\\scripts\\players.bqs";
  auto path = facts_.resolve(gamePath);
  GameFile file;
  if (!path || !file.open(facts_.host(), gamePath, GameFile::Mode::Text)) {
    report_.error(facts_.shown(facts_.root() / "scripts" / "players.bqs"), 0,
                  "the players file is missing: the game shows \"Couldn't Load Player data!\" and every "
                  "AddPlayer adds an empty member");
    facts_.playersKnown = true;
    return;
  }
  std::string shown = facts_.shown(*path);
  facts_.playersKnown = true;
  TokenLines lines;
  Token header = readToken(file, &lines);
  if (!equalsNoCase(header.view(), "!Brightquill")) {
    report_.error(shown, lines.tokenLine, "the first token is " + quoted(header) +
                                              ", not !Brightquill: the game shows \"Corrupt Brightquill file, while "
                                              "loading player data!\"");
    return;
  }
  int records = 0;
  for (;;) {
    Token t = readToken(file, &lines);
    if (t.empty()) {
      report_.warning(shown, lines.tokenLine, "the file ends without END!");
      return;
    }
    if (equalsNoCase(t.view(), "END!")) return;
    if (!equalsNoCase(t.view(), "Player")) continue;
    int recordLine = lines.tokenLine;
    std::string name;
    bool named = false;
    for (;;) {
      Token key = readToken(file, &lines);
      if (key.empty()) {
        report_.error(shown, recordLine, "the player record has no end");
        return;
      }
      if (equalsNoCase(key.view(), "end")) break;
      if (!isPlayerKey(key.view())) {
        report_.error(shown, lines.tokenLine, "unknown key " + quoted(key) +
                                                  ": the game shows \"Error! Action not implemented\" and takes the "
                                                  "next token as a key");
        continue;
      }
      Token value = readToken(file, &lines);
      if (equalsNoCase(key.view(), "Name") || equalsNoCase(key.view(), "Class")) {
        if (value.length > 19) {
          report_.warning(shown, lines.tokenLine, std::string(key.view()) + " " + quoted(value) +
                                                      " is longer than 19 characters; the game keeps 19");
        }
        if (equalsNoCase(key.view(), "Name")) {
          name = std::string(value.view()).substr(0, 19);
          named = true;
        }
      } else if (equalsNoCase(key.view(), "FaceGfx") && tokenNumber(value.view()) != 0) {
        report_.warning(shown, lines.tokenLine, "FaceGfx " + std::string(value.view()) +
                                                    ": the game has only face 0");
      }
    }
    if (++records > 20) {
      report_.warning(shown, recordLine, "more than 20 players: the game keeps the first 20");
      continue;
    }
    if (!named) report_.warning(shown, recordLine, "the player record has no Name: no AddPlayer can find it");
    facts_.players.push_back(name);
  }
}

void RecordFileChecker::checkGameFile() {
  auto path = facts_.resolve(GameInfo::kGamePath);
  if (!path) return;
  std::string shown = facts_.shown(*path);
  GameInfo info;
  std::vector<GameInfoProblem> problems;
  readGameInfo(facts_.host(), info, problems);
  for (const GameInfoProblem& problem : problems) {
    if (problem.warning) {
      report_.warning(shown, problem.line, problem.message);
    } else {
      report_.error(shown, problem.line, problem.message);
    }
  }
  if (!facts_.itemsKnown) return;
  for (const std::string& item : info.items) {
    bool known = false;
    for (const std::string& n : facts_.items) known |= equalsNoCase(n, item);
    if (!known) {
      report_.warning(shown, info.itemsLine, "the starting item \"" + item +
                                                 "\" is not in the items file: the item menu shows no "
                                                 "description for it, and CheckItem fails on it");
    }
  }
}
