/*
 * Reads the game's own description file over a set of built-in defaults. GameInfo's constructor
 * supplies the defaults, readGameInfo checks the header and has readEntries replace them entry by
 * entry, and loadGameInfo prints the problems gathered on the way. Reader hands out tokens and
 * remembers the line of the last one, which is how messages find their place. A faulty entry is
 * reported and reading goes on, so one mistake does not cost the rest of the file.
 */
#include "frame/game_info.h"

#include "base/ascii_case.h"
#include "host/game_file.h"
#include "host/host.h"
#include "host/player_folders.h"
#include "save/save_file.h"
#include "script/token_reader.h"

namespace {

// The demo's words, which every game had before it could name its own.
constexpr char kDefaultTitleMessage[] =
    "The Lantern of Brightquill`Copyright 2026 Brightquill Makers`A game by the Brightquill team";

const char* const kDefaultFarewell[] = {
    "The Lantern of Brightquill",
    "(c) 2026 The Brightquill Makers",
    "Home page: https://brightquill.example/",
    "Game makers: https://brightquill.example/make",
    "Write to us: hello@brightquill.example",
    "Thank you for playing!",
};

const char* const kDefaultItems[] = {"Herbal Potion", "Healing Potion", "Chocolate Candybar"};

// Wraps the token reader with line numbers and the problem list. It holds references to the file
// and the list, so both must outlive it.
class Reader {
 public:
  Reader(GameFile& file, std::vector<GameInfoProblem>& problems)
      : file_(file), problems_(problems) {}

  Token next() {
    Token token = readToken(file_, &lines_);
    // line() now tells where this token began. A caller that wants an entry's own line must take
    // it before reading the value.
    line_ = lines_.tokenLine;
    return token;
  }
  bool atEnd() const { return file_.atEnd(); }
  int line() const { return line_; }
  void error(int line, std::string message) {
    problems_.push_back({line, false, std::move(message)});
  }
  void warning(int line, std::string message) {
    problems_.push_back({line, true, std::move(message)});
  }

  // The one text after an entry's name; false (reported) when the file ends first.
  bool text(std::string_view entry, std::string& out) {
    // The last token read was the entry's name, so this is the entry's line. It is used if the
    // file ends, while an empty text inside the file is reported on its own line. On failure out
    // is left as it was.
    int at = line_;
    Token value = next();
    if (value.empty()) {
      error(atEnd() ? at : line_, std::string(entry) + " needs a text after it");
      return false;
    }
    out.assign(value.view());
    return true;
  }

  // The texts up to "end"; false (reported) when the file ends first.
  bool list(std::string_view entry, std::vector<std::string>& out) {
    int at = line_;
    for (;;) {
      Token value = next();
      // Both tests are needed: an empty text before the end of the file is kept as a list member.
      // On failure out may be partly filled, so callers pass a local list and drop it.
      if (value.empty() && atEnd()) {
        error(at, std::string(entry) + " has no end: the list runs to the end of the file");
        return false;
      }
      if (equalsNoCase(value.view(), "end")) return true;
      out.emplace_back(value.view());
    }
  }

 private:
  GameFile& file_;
  std::vector<GameInfoProblem>& problems_;
  TokenLines lines_;
  int line_ = 1;
};

bool wholeNumber(std::string_view text, std::int64_t limit, std::int64_t& value) {
  // Twelve digits stay far inside 64 bits, so the sum below cannot overflow before it meets the
  // limit. Leading zeros count towards the twelve.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    // A sign or a space fails here too. "230" builds up as 2, 23, 230.
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= limit;
}

// Pairs of a word's name and its text, up to "end".
void readWords(Reader& reader, std::vector<EngineWords::Named>& words) {
  const int at = reader.line();
  for (;;) {
    Token name = reader.next();
    if (name.empty() && reader.atEnd()) {
      reader.error(at, "Words has no end: the list runs to the end of the file");
      return;
    }
    // "end" closes the list only where a name is due; as the text of a word it is taken like any
    // other.
    if (equalsNoCase(name.view(), "end")) return;
    // The name's line is stored before the text is read, and Game's constructor can print it when
    // the words are checked against the letters.
    EngineWords::Named named{std::string(name.view()), {}, reader.line()};
    Token text = reader.next();
    if (text.empty() && reader.atEnd()) {
      reader.error(named.line, "Words: " + named.name + " needs a text after it");
      return;
    }
    named.text.assign(text.view());
    // Pairs go straight into the result, so those read before a missing "end" are kept.
    words.push_back(std::move(named));
  }
}

void readEntries(Reader& reader, GameInfo& info, bool& namedName, bool& namedWindow) {
  // Set by an unknown word and cleared at the foot of the loop. For "Golds 50" the message names
  // Golds, and 50 passes without a second one.
  bool skipping = false;
  for (;;) {
    Token token = reader.next();
    if (token.empty() && reader.atEnd()) return;
    const std::string_view word = token.view();
    const int line = reader.line();
    if (equalsNoCase(word, "Name")) {
      const bool named = reader.text("Name", info.name);
      // A later Name without a text does not undo an earlier good one.
      namedName = named || namedName;
      if (named && info.name.size() > kSaveFolderNameMax) {
        reader.warning(line, "Name has " + std::to_string(info.name.size()) +
                                 " characters: the saves' folder is named by its first " +
                                 std::to_string(kSaveFolderNameMax) +
                                 " and a save keeps its first " +
                                 std::to_string(SaveFile::kMaxGameName) +
                                 ", so a game whose Name begins alike shares this game's saves");
      }
    } else if (equalsNoCase(word, "TitleMessage")) {
      std::string text;
      if (reader.text("TitleMessage", text)) info.titleMessage = text;
    } else if (equalsNoCase(word, "WindowTitle")) {
      // The read must come first in this test. With the operands swapped, a second WindowTitle
      // would leave its text unread, to be taken for an entry name.
      namedWindow = reader.text("WindowTitle", info.windowTitle) || namedWindow;
    } else if (equalsNoCase(word, "Farewell")) {
      std::vector<std::string> lines;
      if (reader.list("Farewell", lines)) {
        info.farewell = lines;
        info.ownFarewell = true;
      }
    } else if (equalsNoCase(word, "Gold")) {
      std::string text;
      std::int64_t gold = 0;
      if (!reader.text("Gold", text)) continue;
      if (!wholeNumber(text, GameInfo::kMaxGold, gold)) {
        reader.error(reader.line(), "Gold takes a whole number from 0 to 2147483647, not '" + text +
                                        "'; the party starts with 230");
        continue;
      }
      // wholeNumber has held the value to kMaxGold, so the narrowing loses nothing while that
      // limit fits 32 bits.
      info.gold = static_cast<std::int32_t>(gold);
    } else if (equalsNoCase(word, "Items")) {
      std::vector<std::string> items;
      if (!reader.list("Items", items)) continue;
      if (items.size() > static_cast<std::size_t>(GameInfo::kMaxItems)) {
        // This uses the entry's line, because reader.line() has moved on to the closing "end". The
        // message is built before the cut, so it gives the number the file lists.
        reader.error(line, "Items lists " + std::to_string(items.size()) +
                               " items; the party carries at most 200, the rest are left out");
        items.resize(GameInfo::kMaxItems);
      }
      for (std::string& item : items) {
        if (item.size() > GameInfo::kItemNameMax) {
          reader.warning(line,
                         "the item name '" + item + "' is longer than 29 characters; it is cut");
          item.resize(GameInfo::kItemNameMax);
        }
      }
      info.items = items;
      info.itemsLine = line;
    } else if (equalsNoCase(word, "Letters")) {
      std::string text;
      if (!reader.text("Letters", text)) continue;
      if (equalsNoCase(text, "Latin1")) {
        info.letters = GameInfo::Letters::Latin1;
      } else if (equalsNoCase(text, "ASCII")) {
        info.letters = GameInfo::Letters::Ascii;
      } else {
        reader.error(reader.line(), "Letters takes ASCII or Latin1, not '" + text +
                                        "'; the game draws ASCII letters only");
      }
    } else if (equalsNoCase(word, "Mode")) {
      std::string text;
      if (!reader.text("Mode", text)) continue;
      if (text != "1" && text != "2") {
        reader.error(reader.line(),
                     "Mode takes 1 (320x240, full screen) or 2 (640x480, a window), "
                     "not '" +
                         text + "'; the player is asked");
        continue;
      }
      // Game::startUp turns to this mode only when its options give none.
      info.mode = text[0] - '0';
    } else if (equalsNoCase(word, "TitleMenu") || equalsNoCase(word, "QuitQuestion")) {
      // Two switches share this branch; title picks the name used in messages and the field that
      // is set.
      const bool title = equalsNoCase(word, "TitleMenu");
      const char* entry = title ? "TitleMenu" : "QuitQuestion";
      std::string text;
      if (!reader.text(entry, text)) continue;
      if (!equalsNoCase(text, "yes") && !equalsNoCase(text, "no")) {
        reader.error(reader.line(),
                     std::string(entry) + " takes yes or no, not '" + text + "'; it stays off");
        continue;
      }
      (title ? info.titleMenu : info.quitQuestion) = equalsNoCase(text, "yes");
    } else if (equalsNoCase(word, "Words")) {
      readWords(reader, info.words);
    } else if (equalsNoCase(word, "MoveSound") || equalsNoCase(word, "ConfirmSound")) {
      const bool move = equalsNoCase(word, "MoveSound");
      std::string text;
      if (!reader.text(move ? "MoveSound" : "ConfirmSound", text)) continue;
      (move ? info.moveSound : info.confirmSound) = text;
      (move ? info.moveSoundLine : info.confirmSoundLine) = line;
    } else {
      // Told once for a run of words it does not know (a misspelt entry and its value).
      if (!skipping) {
        reader.error(line, "unknown entry '" + std::string(word) +
                               "' (the file names Name, TitleMessage, WindowTitle, Farewell, "
                               "Gold, Items, Letters, Mode, TitleMenu, QuitQuestion, "
                               "MoveSound, ConfirmSound and Words)");
      }
      skipping = true;
      continue;
    }
    skipping = false;
  }
}

}  // namespace

GameInfo::GameInfo() : titleMessage(kDefaultTitleMessage) {
  for (const char* line : kDefaultFarewell) farewell.emplace_back(line);
  for (const char* item : kDefaultItems) items.emplace_back(item);
  // The name is the title message up to its first backquote, or the whole message if it has none.
  name = titleMessage.substr(0, titleMessage.find('`'));
  windowTitle = name;
}

void readGameInfo(Host& host, GameInfo& info, std::vector<GameInfoProblem>& problems) {
  GameFile file;
  // Having no file is not a problem: the defaults stand and fromFile is not set, so Game does not
  // pass the name on to the host.
  if (!file.open(host, GameInfo::kGamePath, GameFile::Mode::Text)) return;
  info.fromFile = true;
  Reader reader(file, problems);
  Token header = reader.next();
  if (!equalsNoCase(header.view(), "!Brightquill")) {
    reader.error(reader.line(),
                 "the file does not begin with !Brightquill: the game reads none of it");
    return;
  }
  bool namedName = false, namedWindow = false;
  readEntries(reader, info, namedName, namedWindow);
  // Fallbacks wait until the whole file is read, as entries may come in any order. The name is
  // settled first because the window title may copy it: a lone TitleMessage "Moor`Part one" makes
  // both "Moor".
  if (!namedName) info.name = info.titleMessage.substr(0, info.titleMessage.find('`'));
  if (!namedWindow) info.windowTitle = info.name;
}

// Game builds its info with this before its display and text window exist, so problems go to the
// host's error output.
GameInfo loadGameInfo(Host& host) {
  GameInfo info;
  std::vector<GameInfoProblem> problems;
  readGameInfo(host, info, problems);
  for (const GameInfoProblem& problem : problems) {
    host.writeErr(std::string(GameInfo::kGamePath) + ":" + std::to_string(problem.line) + ": " +
                  (problem.warning ? "warning: " : "") + problem.message + "\n");
  }
  return info;
}
