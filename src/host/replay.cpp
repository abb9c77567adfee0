/*
 * Turns replay text into timed events and translates between key names and key numbers.
 * parseReplay takes one line at a time: it cuts off comments, reads the time, then the action, and
 * leaves the rest as the action's argument. Times are absolute or, with a plus sign, counted from
 * the previous event line, and may not run backwards. The first faulty event line ends the parse,
 * whereas a faulty "#!" line is passed over. The key functions share their tables, so the name
 * written for a key from 1 to 255 reads back as the same number.
 */
#include "host/replay.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "base/ascii_case.h"
#include "host/key_bindings.h"

namespace {

struct NamedKey {
  std::string_view name;
  int key;
};

// Set-1 make codes; +128 for the keys sent with the 0xE0 prefix.
// clang-format off
constexpr std::array<NamedKey, 44> kNamedKeys{{
    {"escape", 1},  {"enter", 28},  {"space", 57}, {"up", 200},   {"down", 208},
    {"left", 203},  {"right", 205}, {"f1", 59},    {"f2", 60},    {"f3", 61},
    {"f4", 62},     {"f5", 63},     {"f6", 64},    {"f7", 65},    {"f8", 66},
    {"f9", 67},     {"f10", 68},    {"f11", 87},   {"f12", 88},   {"kp0", 82},
    {"kp1", 79},    {"kp2", 80},    {"kp3", 81},   {"kp4", 75},   {"kp5", 76},
    {"kp6", 77},    {"kp7", 71},    {"kp8", 72},   {"kp9", 73},   {"0", 11},
    {"1", 2},       {"2", 3},       {"3", 4},      {"4", 5},      {"5", 6},
    {"6", 7},       {"7", 8},       {"8", 9},      {"9", 10},     {"tab", 15},
    {"backspace", 14}, {"lshift", 42}, {"rshift", 54}, {"lctrl", 29},
}};
// clang-format on

// a..z in order of the alphabet.
constexpr std::array<int, 26> kLetterKeys{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Takes off the carriage return too, which a line ending in CR LF still has after the split at the
// newline.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Cuts the first word from `s` and leaves `s` trimmed at what follows it, so that calls in a row
// walk along the line. Gives an empty word once nothing is left. The word is a view into the
// caller's text.
std::string_view nextWord(std::string_view& s) {
  s = trim(s);
  std::size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  s = trim(s);
  return word;
}

bool parseNumber(std::string_view s, std::int64_t& value) {
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "12x" stops at the x and is refused, as is a value beyond
  // 64 bits.
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

int replayKeyNumber(std::string_view name) {
  std::string key = lowerCopy(name);
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return kLetterKeys[key[0] - 'a'];
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return named.key;
  }
  // A digit alone was found above as the key on the number row, so "1" gives 2, while "10" is no
  // name and gives key 10, the one named "9".
  std::int64_t number = 0;
  if (parseNumber(key, number) && number >= 1 && number <= 255) return static_cast<int>(number);
  return -1;
}

std::string replayKeyName(int key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return std::string(named.name);
  }
  for (int i = 0; i < 26; ++i) {
    if (kLetterKeys[i] == key) return std::string(1, static_cast<char>('a' + i));
  }
  // The numbers 1 to 9 all have names above, so none of them is written as a bare digit, which
  // would be read back as a number-row key.
  return std::to_string(key);
}

bool parseReplay(std::string_view text, Replay& replay, ReplayError& error) {
  replay = Replay{};
  std::int64_t previous = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so an error names the line as an editor numbers it.
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; a newline at the very end starts no further line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    line = trim(line);
    // "#! seed N" and "#! mode N" say how a recording was made; any other "#" is a comment.
    if (line.rfind("#!", 0) == 0) {
      std::string_view rest = line.substr(2);
      std::string word = lowerCopy(nextWord(rest));
      std::int64_t value = 0;
      if (word == "seed" && parseNumber(nextWord(rest), value) && value >= 0 &&
          value <= 0xFFFFFFFFLL) {
        replay.seed = static_cast<unsigned>(value);
      } else if (word == "mode" && parseNumber(nextWord(rest), value) &&
                 (value == 1 || value == 2)) {
        replay.mode = static_cast<int>(value);
      }
      continue;
    }
    std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = trim(line.substr(0, hash));
    if (line.empty()) continue;

    std::string_view timeWord = nextWord(line);
    std::int64_t time = 0;
    // `line` is trimmed and not empty here, so the word has a first character.
    bool relative = timeWord.front() == '+';
    if (!parseNumber(relative ? timeWord.substr(1) : timeWord, time) || time < 0) {
      error = {lineNumber, "bad time '" + std::string(timeWord) + "'"};
      return false;
    }
    // Subtracting here keeps the addition below from overflowing, whatever relative time was
    // written.
    if (time > kLatestReplayTimeMs - (relative ? previous : 0)) {
      error = {lineNumber, "time " + std::string(timeWord) +
                               " is later than the game clock can reach (" +
                               std::to_string(kLatestReplayTimeMs) + " ms)"};
      return false;
    }
    if (relative) time += previous;
    // Equal times pass, so several events may share a millisecond; after 1000, "+250" gives 1250
    // and a plain 900 is refused.
    if (time < previous) {
      error = {lineNumber, "time " + std::to_string(time) + " is before the previous line's " +
                               std::to_string(previous)};
      return false;
    }
    previous = time;

    std::string action = lowerCopy(nextWord(line));
    std::string_view argument = line;
    ReplayEvent event;
    event.timeMs = time;
    if (action == "press" || action == "release" || action == "tap") {
      int key = replayKeyNumber(argument);
      if (argument.empty() || key < 0) {
        error = {lineNumber, "unknown key '" + std::string(argument) + "'"};
        return false;
      }
      if (!keyCanBeSent(key)) {
        error = {lineNumber, "key " + std::to_string(key) +
                                 " cannot be sent by a keyboard (its release would be the "
                                 "0xE0 prefix)"};
        return false;
      }
      event.key = key;
      event.kind = action == "release" ? ReplayEvent::Kind::Release : ReplayEvent::Kind::Press;
      replay.events.push_back(event);
      if (action == "tap") {
        event.kind = ReplayEvent::Kind::Release;
        // A tap at 1000 thus becomes a press at 1000 and a release at 1050.
        event.timeMs = time + 50;
        replay.events.push_back(event);
      }
    } else if (action == "button") {
      std::int64_t button = -1;
      if (!parseNumber(argument, button) || button < 0 || button >= KeyBindings::kButtons) {
        error = {lineNumber, "unknown button '" + std::string(argument) + "' (0.." +
                                 std::to_string(KeyBindings::kButtons - 1) + ")"};
        return false;
      }
      event.kind = ReplayEvent::Kind::Button;
      event.key = static_cast<int>(button);
      replay.events.push_back(event);
    } else if (action == "capture") {
      if (argument.empty()) {
        error = {lineNumber, "capture needs a file name"};
        return false;
      }
      event.kind = ReplayEvent::Kind::Capture;
      event.file = std::string(argument);
      replay.events.push_back(event);
    } else if (action == "capture-audio") {
      // The file's name may hold blanks: the length is the last word.
      const std::size_t blank = argument.find_last_of(" \t");
      std::int64_t length = -1;
      if (blank == std::string_view::npos || !parseNumber(argument.substr(blank + 1), length) ||
          length < 0 || length > kLongestAudioCaptureMs) {
        error = {lineNumber, "capture-audio needs a file name and a length from 0 to " +
                                 std::to_string(kLongestAudioCaptureMs) + " ms"};
        return false;
      }
      event.kind = ReplayEvent::Kind::CaptureAudio;
      // From "my mix.wav 500" this takes "my mix.wav", and 500 is the length.
      event.file = std::string(trim(argument.substr(0, blank)));
      event.lengthMs = length;
      replay.events.push_back(event);
    } else if (action == "end") {
      if (!argument.empty()) {
        error = {lineNumber, "end takes no argument"};
        return false;
      }
      event.kind = ReplayEvent::Kind::End;
      replay.events.push_back(event);
    } else {
      error = {lineNumber,
               action.empty() ? std::string("missing action") : "unknown action '" + action + "'"};
      return false;
    }
  }
  return true;
}
