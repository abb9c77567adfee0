/*
 * Turns the argument list into a CommandLine in one pass from left to right. Options are matched
 * by their exact text, and those with values move the index i past what they use, so the loop next
 * stands on a fresh option. Values are checked for form and range, not against the files or maps
 * they name. The first fault stops the reading with its message in error, leaving in line what
 * earlier options stored. A repeated option with a value replaces the earlier one, except --flag,
 * which adds to a list.
 */
#include "frame/command_line.h"

#include <charconv>

#include "host/path_text.h"
#include "save/save_slots.h"

// Nothing ties this text to parseCommandLine: an option added or changed there has to be described
// here by hand.
const char kUsageText[] =
    "usage: brightquill [--game DIR] [--mode 1|2] [--headless] [--input FILE]\n"
    "                   [--record FILE] [--seed N] [--max-time MS] [--scale N]\n"
    "                   [--start MAP X Y [FACING]] [--flag NAME]... [--trace]\n"
    "                   [--load N] [--save-dir DIR] [--config-dir DIR]\n"
    "                   [--pictures DIR] [--audio-out FILE] [--mute]\n"
    "                   [--help] [--version]\n"
    "\n"
    "  --game DIR      the game folder (holding data, maps, scripts); default: ., or\n"
    "                  where . holds no game, the folder game beside the program\n"
    "  --mode 1|2      answer the display-mode question: 1 full screen 320x240,\n"
    "                  2 a 640x480 window\n"
    "  --headless      run without a window, on the game clock alone\n"
    "  --input FILE    feed the keys of a replay file\n"
    "  --record FILE   record the keys played into a replay file (window)\n"
    "  --seed N        seed the random generator with N instead of the time\n"
    "  --max-time MS   end a headless run when the game clock passes MS (status 3)\n"
    "  --scale N       window scale factor; default: the largest that fits the desktop\n"
    "  --load N        go on from save slot N after the title (past its menu)\n"
    "  --save-dir DIR  keep the saves in DIR instead of the player's data folder\n"
    "  --config-dir DIR\n"
    "                  keep the settings (keys, window) in DIR instead of the player's\n"
    "                  config folder\n"
    "  --pictures DIR  where F12 saves pictures; default: the XDG pictures folder\n"
    "  --audio-out FILE\n"
    "                  write all the game's sound, as the game clock makes it, to FILE\n"
    "                  (WAV, 48000 Hz, 16 bits, stereo)\n"
    "  --mute          play without a sound device\n"
    "\n"
    "testing a game:\n"
    "  --start MAP X Y [FACING]\n"
    "                  a new game at once (past any title menu); after the start\n"
    "                  script, warp to cell X Y of the map file MAP (as in maps, e.g.\n"
    "                  village.map), facing up, down, left or right\n"
    "  --flag NAME     set the flag NAME before the start script (repeatable)\n"
    "  --trace         write each script run, command and flag change to standard\n"
    "                  error, as file:line: what\n"
    "\n"
    "exit status: 0 normal end, 1 fatal game error, 2 bad command line,\n"
    "             3 headless run reached --max-time\n";

namespace {

template <typename T>
bool parseWhole(const std::string& text, T& value) {
  // The number must fill the whole text: "12" passes, but "12x" stops from_chars at the x, short
  // of the end, and is refused. Leading spaces, a plus sign and numbers too large for T fail as
  // well, and an unsigned T takes no minus.
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    auto value = [&](std::string& out) -> bool {
      // With three arguments, an option at index 2 has nothing after it and is refused. Otherwise
      // the next argument is taken as it stands, even if it begins with dashes.
      if (i + 1 >= arguments.size()) {
        error = option + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    // An empty folder would be the current one, which may be the game's.
    auto folder = [&](std::optional<std::filesystem::path>& out) -> bool {
      std::string name;
      // A missing value has already been reported by the call, so only an empty one needs its own
      // message.
      if (!value(name)) return false;
      if (name.empty()) {
        error = option + " needs a folder's name";
        return false;
      }
      out = pathFromUtf8(name);
      return true;
    };
    std::string text;
    if (option == "--help" || option == "-h") {
      // Reading goes on after --help, so a fault further along still makes the parse fail.
      line.help = true;
    } else if (option == "--version") {
      line.version = true;
    } else if (option == "--headless") {
      line.headless = true;
    } else if (option == "--game") {
      if (!value(text)) return false;
      line.host.gameRoot = pathFromUtf8(text);
    } else if (option == "--mode") {
      if (!value(text)) return false;
      // Comparing whole texts refuses "01" or "12", which leaves text[0] - '0' to give just 1 or
      // 2.
      if (text != "1" && text != "2") {
        error = "--mode takes 1 or 2, not '" + text + "'";
        return false;
      }
      line.game.mode = text[0] - '0';
    } else if (option == "--input") {
      if (!value(text)) return false;
      line.inputFile = pathFromUtf8(text);
    } else if (option == "--record") {
      if (!value(text)) return false;
      line.host.recordFile = pathFromUtf8(text);
    } else if (option == "--seed") {
      if (!value(text)) return false;
      std::uint32_t seed = 0;
      if (!parseWhole(text, seed)) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
        return false;
      }
      line.game.seed = seed;
    } else if (option == "--max-time") {
      if (!value(text)) return false;
      std::int64_t ms = 0;
      // A signed type lets "-5" through parseWhole, hence the test for negatives; 0 is accepted.
      if (!parseWhole(text, ms) || ms < 0) {
        error = "--max-time takes milliseconds, not '" + text + "'";
        return false;
      }
      line.host.maxTimeMs = ms;
    } else if (option == "--pictures") {
      if (!folder(line.host.picturesFolder)) return false;
    } else if (option == "--scale") {
      if (!value(text)) return false;
      int scale = 0;
      if (!parseWhole(text, scale) || scale < 1 || scale > 16) {
        error = "--scale takes a whole number from 1 to 16, not '" + text + "'";
        return false;
      }
      line.host.scale = scale;
    } else if (option == "--flag") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--flag needs a flag's name";
        return false;
      }
      // Names keep their order and any duplicates. Game::startUp sets them before the start
      // script, and not at all when a save was loaded.
      line.game.flags.push_back(text);
    } else if (option == "--trace") {
      line.game.trace = true;
    } else if (option == "--start") {
      // Three values must follow: with five arguments, --start at index 1 just fits (1 + 3 = 4),
      // while at index 2 it is refused.
      if (i + 3 >= arguments.size()) {
        error = "--start needs a map, X and Y (and a facing if you like)";
        return false;
      }
      StartPlace place;
      place.map = arguments[++i];
      const std::string& x = arguments[++i];
      const std::string& y = arguments[++i];
      if (!parseWhole(x, place.x) || !parseWhole(y, place.y) || place.x < 0 || place.x > 255 ||
          place.y < 0 || place.y > 255) {
        error = "--start takes a cell from 0 to 255 across and down, not '" + x + " " + y + "'";
        return false;
      }
      // The facing is optional, so the next argument counts as one unless it begins with two
      // dashes. "--start village.map 3 4 --mute" leaves the facing unset, and startUp then keeps
      // the leader's own.
      if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
        const std::string& word = arguments[++i];
        const struct {
          const char* word;
          int facing;
        } facings[] = {{"up", 0}, {"down", 2}, {"left", 4}, {"right", 6}};
        for (const auto& f : facings) {
          if (word == f.word) place.facing = f.facing;
        }
        // This asks whether a facing was found, not whether it is nonzero: "up" is stored as 0 and
        // passes.
        if (!place.facing) {
          error = "--start faces up, down, left or right, not '" + word + "'";
          return false;
        }
      }
      line.game.start = place;
    } else if (option == "--load") {
      if (!value(text)) return false;
      int slot = 0;
      // The upper limit and the message both come from SaveSlots::kSlots, so they change together.
      if (!parseWhole(text, slot) || slot < 1 || slot > SaveSlots::kSlots) {
        error = "--load takes a slot from 1 to " + std::to_string(SaveSlots::kSlots) + ", not '" +
                text + "'";
        return false;
      }
      // If this slot loads, startUp skips the title menu, the start script and any --start place.
      line.game.loadSlot = slot;
    } else if (option == "--save-dir") {
      if (!folder(line.host.saveDir)) return false;
    } else if (option == "--audio-out") {
      if (!value(text)) return false;
      line.host.audioOut = text;
    } else if (option == "--mute") {
      line.host.mute = true;
    } else if (option == "--config-dir") {
      if (!folder(line.host.configDir)) return false;
    } else {
      error = "unknown option '" + option + "'";
      return false;
    }
  }
  return true;
}
