/*
 * Turns the player's settings into text and back. fromText() gathers faults instead of stopping at
 * the first: scale and full screen enter the result as they are read, while key and button lines
 * collect in a separate KeyBindings that is taken over only if it passes as a whole. toText()
 * writes a key and a button line for each action, so its text does not depend on the defaults.
 */
#include "host/player_settings.h"

#include <charconv>
#include <sstream>

namespace {

bool wholeNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring the end refuses "12x". "-3" passes, so ranges are the caller's to check, and `value`
  // counts only when this returns true.
  return !text.empty() && ec == std::errc() && ptr == end;
}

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
  // An unset choice writes no line, so it is still unset when the text is read back.
  if (fullScreen) text += std::string("fullscreen ") + (*fullScreen ? "yes" : "no") + "\n";
  return text;
}

PlayerSettings PlayerSettings::fromText(const std::string& text,
                                        std::vector<std::string>& problems) {
  PlayerSettings settings;
  KeyBindings bindings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string what, first, second, extra;
    // Missing words stay empty, and `extra` catches a fourth one: a remark after "key up 200"
    // makes the line unreadable.
    words >> what >> first >> second >> extra;
    if (what.empty() || what[0] == '#') continue;
    auto fault = [&](const std::string& why) {
      problems.push_back("line " + std::to_string(number) + ": " + why);
    };
    int value = 0;
    if ((what == "key" || what == "button") && second.size() > 0 && extra.empty()) {
      const int action = actionNamed(first);
      if (action < 0) {
        fault("no action is called '" + first + "'");
      } else if (what == "button" && second == "none") {
        bindings.buttons[static_cast<std::size_t>(action)] = KeyBindings::kNoButton;
      } else if (!wholeNumber(second, value)) {
        fault("'" + second + "' is no number");
      } else if (what == "key") {
        // Stored without a range check; problem() judges the number later. When a setting is
        // repeated, the last usable line wins.
        bindings.keys[static_cast<std::size_t>(action)] = value;
      } else {
        bindings.buttons[static_cast<std::size_t>(action)] = value;
      }
    } else if (what == "scale" && second.empty()) {
      if (!wholeNumber(first, value) || value < 0 || value > kMaxScale) {
        fault("the scale is a number from 0 to " + std::to_string(kMaxScale));
      } else {
        settings.scale = value;
      }
    } else if (what == "fullscreen" && (first == "yes" || first == "no") && second.empty()) {
      settings.fullScreen = first == "yes";
    } else {
      fault("cannot be read: " + line.substr(0, 60));
    }
  }
  // Checked only after the last line, since a swap passes through a clash: after "key up 208" both
  // Up and Down have 208, until "key down 200" settles it.
  const std::string problem = bindings.problem();
  if (problem.empty()) {
    settings.bindings = bindings;
  } else {
    std::string plain = problem;
    for (char& c : plain) {
      // The messages of KeyBindings have a backtick between two words, where plain text needs a
      // space.
      if (c == '`') c = ' ';
    }
    problems.push_back(plain + " The default keys are used.");
  }
  return settings;
}
