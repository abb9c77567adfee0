/*
 * Writes a player's settings as lines of text and reads such text back. Reading starts from the
 * defaults and judges each line by itself, so a bad line costs only its own setting and adds an
 * entry to the caller's list. Keys and buttons are gathered apart from the rest and taken over at
 * the end, as one set, if they pass their own check. Turning a volume into a gain is integer
 * arithmetic that uses neither path.
 */
#include "host/player_settings.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace {

// True only if the whole text is one int: "12x" stops short of the end, " 12" and "+12" do not
// start as a number, and one too large for an int fails through ec. "-3" passes, so callers check
// the range. After false, value may still have changed ("12x" leaves 12) and must not be used.
bool wholeNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// A word of the file as it may be shown on a terminal: bytes that are not printable ASCII
// (a zero byte, the escape of a terminal's control sequence) as \xNN.
std::string shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Without the cast a byte from 0x80 up could be negative, and so would be its index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so \x1B in the output always means that byte and never
    // four characters typed in the file.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// The result indexes both bindings.keys and bindings.buttons; -1 means no action has exactly this
// word.
int actionNamed(const std::string& word) {
  for (int a = 0; a < KeyBindings::kActionCount; ++a) {
    if (word == KeyBindings::actionWord(a)) return a;
  }
  return -1;
}

}  // namespace

std::string PlayerSettings::toText() const {
  std::string text = "# Brightquill settings: keys and buttons by number, see the README\n";
  for (int a = 0; a < KeyBindings::kActionCount; ++a) {
    const std::size_t i = static_cast<std::size_t>(a);
    text += std::string("key ") + KeyBindings::actionWord(a) + " " +
            std::to_string(bindings.keys[i]) + "\n";
    text += std::string("button ") + KeyBindings::actionWord(a) + " " +
            (bindings.buttons[i] == KeyBindings::kNoButton ? std::string("none")
                                                           : std::to_string(bindings.buttons[i])) +
            "\n";
  }
  text += "scale " + std::to_string(scale) + "\n";
  // Left out while unset, so that reading the text back leaves it unset too.
  if (fullScreen) text += std::string("fullscreen ") + (*fullScreen ? "yes" : "no") + "\n";
  text += "music " + std::to_string(musicVolume) + "\n";
  text += "sound " + std::to_string(soundVolume) + "\n";
  if (windowWidth > 0 && windowHeight > 0) {
    text += "window " + std::to_string(windowWidth) + " " + std::to_string(windowHeight) + "\n";
  }
  return text;
}

int PlayerSettings::volumeGain(int volume) {
  if (volume <= 0) return 0;
  if (volume >= kMaxVolume) return 1 << 15;
  // Volume 7 gives 49 * 32768 / 100 = 16056. The ends were answered above, so the largest product,
  // 81 * 32768 at volume 9, fits an int.
  return volume * volume * (1 << 15) / (kMaxVolume * kMaxVolume);
}

PlayerSettings PlayerSettings::fromText(const std::string& text,
                                        std::vector<std::string>& problems) {
  PlayerSettings settings;
  // Filled apart from settings, whose own bindings stay at the defaults if this set is refused.
  KeyBindings bindings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline cuts at '\n' only, so a file with Windows line ends leaves a '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string what, first, second, extra;
    // Words that are not there stay empty, and a fourth one lands in extra; the branches below
    // tell by this whether a line has too few or too many.
    words >> what >> first >> second >> extra;
    if (what.empty() || what[0] == '#') continue;
    auto fault = [&](const std::string& why) {
      problems.push_back("line " + std::to_string(number) + ": " + why);
    };
    int value = 0;
    if ((what == "key" || what == "button") && second.size() > 0 && extra.empty()) {
      const int action = actionNamed(first);
      if (action < 0) {
        fault("no action is called '" + shown(first) + "'");
      } else if (what == "button" && second == "none") {
        bindings.buttons[static_cast<std::size_t>(action)] = KeyBindings::kNoButton;
      } else if (!wholeNumber(second, value)) {
        fault("'" + shown(second) + "' is no number");
      } else if (what == "key") {
        bindings.keys[static_cast<std::size_t>(action)] = value;
      } else {
        bindings.buttons[static_cast<std::size_t>(action)] = value;
      }
    } else if (what == "scale" && second.empty()) {
      // A bare "scale" comes here with an empty first, which wholeNumber refuses.
      if (!wholeNumber(first, value) || value < 0 || value > kMaxScale) {
        fault("the scale is a number from 0 to " + std::to_string(kMaxScale));
      } else {
        settings.scale = value;
      }
    } else if (what == "fullscreen" && (first == "yes" || first == "no") && second.empty()) {
      settings.fullScreen = first == "yes";
    } else if ((what == "music" || what == "sound") && second.empty()) {
      if (!wholeNumber(first, value) || value < 0 || value > kMaxVolume) {
        fault("the " + what + " volume is a number from 0 to " + std::to_string(kMaxVolume));
      } else {
        (what == "music" ? settings.musicVolume : settings.soundVolume) = value;
      }
    } else if (what == "window" && extra.empty()) {
      int height = 0;
      // Both sides are checked before either is stored, so a bad height cannot leave a new width
      // beside the old height.
      if (!wholeNumber(first, value) || !wholeNumber(second, height) || value < 1 || height < 1 ||
          value > kMaxWindowSide || height > kMaxWindowSide) {
        fault("the window's size is two numbers from 1 to " + std::to_string(kMaxWindowSide));
      } else {
        settings.windowWidth = value;
        settings.windowHeight = height;
      }
    } else {
      // Cut before escaping: 60 bytes can still become 240 characters.
      fault("cannot be read: " + shown(std::string_view(line).substr(0, 60)));
    }
  }
  // Checked only after the last line, since two actions that swap keys share one until the second
  // line is read.
  const std::string problem = bindings.problem();
  if (problem.empty()) {
    settings.bindings = bindings;
  } else {
    // One line of the file's report: the player's lines, joined.
    std::string joined = problem;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    problems.push_back(joined + " The default keys are used.");
  }
  return settings;
}
