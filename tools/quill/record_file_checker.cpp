/*
 * Reads the game's items, players and own file with the engine's readers and reports what the game
 * would make of them. For items and players a local Collector listens to the reader, reports
 * faults as they come and puts the accepted names into facts_, where later checks look them up.
 * checkItems has to run before checkGameFile, which compares the starting items with that list.
 * The itemsKnown and playersKnown flags say whether the lists may be relied on.
 */
#include "record_file_checker.h"

#include "base/ascii_case.h"
#include "frame/game_info.h"
#include "game_pen.h"
#include "host/game_file.h"
#include "menu/item_catalog.h"
#include "menu/items_file.h"
#include "party/party_globals.h"
#include "party/players_file.h"
#include "persons/person_set.h"
#include "script/token_reader.h"
#include "sound/sound_player.h"

namespace {

// The rows of gfx.raw, one look each.
constexpr int kLooks = PersonSet::kSprites / PersonSet::kSheetColumns;

std::string quoted(const Token& token) { return "\"" + std::string(token.view()) + "\""; }

}  // namespace

// Leaves itemsKnown as it was when the file is missing, so that the one error here is not followed
// by another for each item named elsewhere.
void RecordFileChecker::checkItems() {
  const char* gamePath = ".\\scripts\\items.bqs";
  auto path = facts_.resolve(gamePath);
  GameFile file;
  if (!path || !file.open(facts_.host(), gamePath, GameFile::Mode::Text)) {
    report_.error(
        facts_.shown(facts_.root() / "scripts" / "items.bqs"), 0,
        "the items file is missing: the game ends at start (\"Error couldn't load items!\")");
    return;
  }
  facts_.itemsKnown = true;
  // "Nothing" takes the first place before the file is read and counts towards kMaxNames, so the
  // file can add one name fewer than that.
  facts_.items = {"Nothing"};
  // The catalogue's own rules, told where they bite: names cut to their field, the first
  // of two equal names kept, and no more names than the catalogue holds.
  struct Collector : ItemsFile::Listener {
    GameFacts& facts;
    Diagnostics& report;
    std::string shown;
    bool full = false;
    Collector(GameFacts& f, Diagnostics& r, std::string s)
        : facts(f), report(r), shown(std::move(s)) {}

    void notBrightquill(const Token& first, int line) override {
      report.error(shown, line,
                   "the first token is " + quoted(first) +
                       ", not !Brightquill: the game knows no items but Nothing");
    }
    // The order of the steps follows the catalogue: cut the name, look for an equal one, then look
    // for room. A repeated name is therefore told as such even when the catalogue is full.
    void item(const Token& name, int, int line) override {
      constexpr std::size_t kLongest = ItemCatalog::kNameSize - 1;
      std::string itemName(name.view());
      if (itemName.size() > kLongest) {
        report.warning(shown, line,
                       "the item name " + quoted(name) + " is longer than " +
                           std::to_string(kLongest) + " characters; the game keeps " +
                           std::to_string(kLongest));
        // Cut before the lookup, so two long names that differ only past kLongest characters count
        // as the same item.
        itemName.resize(kLongest);
      }
      if (facts.knowsItem(itemName)) {
        report.warning(shown, line,
                       "the item " + quoted(name) + " is listed twice; the first one counts");
      } else if (facts.items.size() >= static_cast<std::size_t>(ItemCatalog::kMaxNames)) {
        // Told once, at the first name that finds no room; later ones are left out of the list in
        // silence.
        if (!full) {
          report.warning(shown, line,
                         "the catalogue is full (" + std::to_string(ItemCatalog::kMaxNames) +
                             " names, Nothing with them): " + quoted(name) +
                             " and every item after it are unknown to the game");
        }
        full = true;
      } else {
        facts.items.push_back(itemName);
      }
    }
  } collector(facts_, report_, facts_.shown(*path));
  TokenLines lines;
  int endLine = 0;
  // NotBrightquill needs no report here, as the listener has made it. An end inside a name or a
  // record is an error, while a file that merely lacks END! has whole records and gets a warning.
  switch (ItemsFile::read(file, collector, &lines, &endLine)) {
    case ItemsFile::End::NotBrightquill:
    case ItemsFile::End::EndMark: break;
    case ItemsFile::End::InName:
      report_.error(collector.shown, endLine, "the file ends where the item's name belongs");
      break;
    case ItemsFile::End::InRecord:
      report_.error(collector.shown, endLine, "the item record has no end");
      break;
    case ItemsFile::End::BetweenRecords:
      report_.warning(collector.shown, endLine, "the file ends without END!");
      break;
  }
}

// Collects the names of the players whose records are closed and within the game's limit, and
// reports fields the game would cut, ignore or draw wrongly.
void RecordFileChecker::checkPlayers() {
  const char* gamePath = ".\\scripts\\players.bqs";
  auto path = facts_.resolve(gamePath);
  GameFile file;
  // Set before the file is opened, unlike itemsKnown: without a players file the game goes on with
  // empty members, so the list is known to be empty and AddPlayer commands can be judged against
  // it.
  facts_.playersKnown = true;
  if (!path || !file.open(facts_.host(), gamePath, GameFile::Mode::Text)) {
    report_.error(
        facts_.shown(facts_.root() / "scripts" / "players.bqs"), 0,
        "the players file is missing: the game shows \"Couldn't Load Player data!\" and every "
        "AddPlayer adds an empty member");
    return;
  }
  struct Collector : PlayersFile::Listener {
    GameFacts& facts;
    Diagnostics& report;
    std::string shown;
    int records = 0;
    int recordLine = 0;
    bool named = false;
    std::string name;
    int gfxLine = 0;  // a Gfx past the sheet's looks, told with the record's name
    std::string gfx;
    Collector(GameFacts& f, Diagnostics& r, std::string s)
        : facts(f), report(r), shown(std::move(s)) {}

    void notBrightquill(const Token& first, int line) override {
      report.error(shown, line,
                   "the first token is " + quoted(first) +
                       ", not !Brightquill: the game shows \"Corrupt Brightquill file, while "
                       "loading player data!\"");
    }
    // Clears what the record before left behind; otherwise a record without a Name would be told
    // under its predecessor's.
    void recordBegins(int line) override {
      recordLine = line;
      named = false;
      gfxLine = 0;
      name.clear();
    }
    void unknownKey(const Token& key, int line) override {
      report.error(shown, line,
                   "unknown key " + quoted(key) +
                       ": the game shows \"Error! Action not implemented\" and takes the next "
                       "token as a key");
    }
    // Called for each key and value of a record. Name and Gfx are kept until recordEnds, since the
    // keys may come in any order and the Gfx warning names the player.
    void field(PlayersFile::Key key, const Token& value, int line) override {
      constexpr int kLongest = PlayersFile::kFieldSize - 1;
      if (key == PlayersFile::Key::Name || key == PlayersFile::Key::Class) {
        const char* what = key == PlayersFile::Key::Name ? "Name" : "Class";
        if (value.length > kLongest) {
          report.warning(shown, line,
                         std::string(what) + " " + quoted(value) + " is longer than " +
                             std::to_string(kLongest) + " characters; the game keeps " +
                             std::to_string(kLongest));
        }
        if (key == PlayersFile::Key::Name) {
          // Kept as the game keeps it, cut to its field, so that scripts are compared with the
          // shortened name.
          name = std::string(value.view()).substr(0, static_cast<std::size_t>(kLongest));
          named = true;
        }
      } else if (key == PlayersFile::Key::Gfx) {
        // The game keeps the low byte, as the sprite sheet's row of the leader.
        const auto look = static_cast<std::uint8_t>(tokenNumber(value.view()));
        if (look >= kLooks) {
          gfxLine = line;
          gfx = std::string(value.view());
        }
      } else if (key == PlayersFile::Key::FaceGfx && tokenNumber(value.view()) != 0) {
        report.warning(shown, line,
                       "FaceGfx " + std::string(value.view()) + ": the game has only face 0");
      }
    }
    // `closed` is false when the file ends inside the record. The Gfx warning is given even then,
    // but the record is neither counted nor listed.
    void recordEnds(bool closed) override {
      if (gfxLine != 0) {
        report.warning(shown, gfxLine,
                       "Gfx " + gfx + ": the person sheet (gfx) has looks 0 to " +
                           std::to_string(kLooks - 1) + "; " +
                           (named ? name : std::string("this player")) +
                           " is not drawn as the party's leader");
      }
      if (!closed) return;
      // Records without a Name count towards the limit too. Those past it are left out of
      // facts.players, so an AddPlayer for one is judged as naming an unknown player.
      if (++records > PartyGlobals::kMaxTemplates) {
        report.warning(shown, recordLine,
                       "more than " + std::to_string(PartyGlobals::kMaxTemplates) +
                           " players: the game keeps the first " +
                           std::to_string(PartyGlobals::kMaxTemplates));
        return;
      }
      if (!named)
        report.warning(shown, recordLine,
                       "the player record has no Name: no AddPlayer can find it");
      // A nameless record is listed under an empty name.
      facts.players.push_back(name);
    }
  } collector(facts_, report_, facts_.shown(*path));
  TokenLines lines;
  int endLine = 0;
  switch (PlayersFile::read(file, collector, &lines, &endLine)) {
    case PlayersFile::End::NotBrightquill:
    case PlayersFile::End::EndMark: break;
    case PlayersFile::End::InRecord:
      report_.error(collector.shown, endLine, "the player record has no end");
      break;
    case PlayersFile::End::BetweenRecords:
      report_.warning(collector.shown, endLine, "the file ends without END!");
      break;
  }
}

// Judges the game's own file, or the defaults that apply without one. Call it after checkItems, as
// the comparison of starting items rests on its list.
void RecordFileChecker::checkGameFile() {
  // What a starting item the items file does not list does to the game.
  constexpr char kUnlisted[] =
      ": the item menu shows no description for it, and CheckItem fails on it";
  auto path = facts_.resolve(GameInfo::kGamePath);
  if (!path) {
    // Without the game's own file the party starts with the default items, which the
    // items file must then list as any starting item.
    if (!facts_.itemsKnown) return;
    const std::string items = facts_.shown(facts_.root() / "scripts" / "items.bqs");
    for (const std::string& item : GameInfo().items) {
      if (facts_.knowsItem(item)) continue;
      report_.warning(items, 0,
                      "the party starts with \"" + item +
                          "\" (there is no scripts/game.bqs to name other items), "
                          "which the items file does not list" +
                          kUnlisted);
    }
    return;
  }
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
  // The engine's words judged as the game judges them at start-up.
  if (!info.words.empty()) {
    // Words are measured with a pen made for the letters the game file chose, so what fits is
    // judged in the font setting the game will use.
    GamePen measure(info.letters == GameInfo::Letters::Latin1);
    std::vector<EngineWords::Problem> wordProblems;
    // The EngineWords object is a temporary: only the problems it finds are kept, and the words in
    // use elsewhere do not change.
    EngineWords().use(info.words, measure.pen, wordProblems);
    for (const EngineWords::Problem& problem : wordProblems) {
      if (problem.warning) {
        report_.warning(shown, problem.line, problem.message);
      } else {
        report_.error(shown, problem.line, problem.message);
      }
    }
  }
  // The names are references into `info`, which lives to the end of the method.
  const struct {
    const char* entry;
    const std::string& name;
    int line;
  } sounds[] = {{"MoveSound", info.moveSound, info.moveSoundLine},
                {"ConfirmSound", info.confirmSound, info.confirmSoundLine}};
  for (const auto& sound : sounds) {
    // An entry without a name asks for no file, so there is nothing to judge.
    if (sound.name.empty()) continue;
    // The false asks about a sound rather than music. An empty answer means that it can be played.
    const std::string& why = facts_.soundProblem(false, sound.name);
    if (!why.empty()) {
      report_.error(shown, sound.line,
                    std::string(sound.entry) + ": " + SoundPlayer::soundPath(sound.name) +
                        " cannot be played: " + why + "; the hand is silent");
    }
  }
  // The file's other problems are reported even when the items are unknown; only this last
  // comparison needs the list.
  if (!facts_.itemsKnown) return;
  for (const std::string& item : info.items) {
    if (!facts_.knowsItem(item)) {
      report_.warning(shown, info.itemsLine,
                      "the starting item \"" + item + "\" is not in the items file" + kUnlisted);
    }
  }
}
