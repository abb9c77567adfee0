/*
 * Maps physical keys and pad buttons to the game's key numbers, names them for the player and
 * checks whether a set of bindings can be used. The constant tables are indexed by action or
 * button, or searched by key number; the arrays keys and buttons are the only state. Both
 * translations search those arrays by value, so the first matching action wins. They do not check
 * the bindings themselves, so fault() has to be asked separately. A fault is held as codes and
 * becomes words only when its text is asked for.
 */
#include "host/key_bindings.h"

#include "base/game_keys.h"

namespace {

// In the order of the Action enum, as are the three tables below, so a new action needs an entry
// at the same place in each. These numbers are both the default bindings and what the translations
// hand to the game.
constexpr int kGameKeys[KeyBindings::kActionCount] = {
    gamekey::kUp,    gamekey::kDown,  gamekey::kLeft, gamekey::kRight,
    gamekey::kSpace, gamekey::kEnter, gamekey::kM,    gamekey::kS};
constexpr int kDefaultButtons[KeyBindings::kActionCount] = {11, 12, 13, 14, 0, 1, 6, 2};
// The actions as the player reads them: the engine's words, which a game may translate.
constexpr EngineWord kActionEngineWords[KeyBindings::kActionCount] = {
    EngineWord::ActionUp,    EngineWord::ActionDown,      EngineWord::ActionLeft,
    EngineWord::ActionRight, EngineWord::ActionConfirm,   EngineWord::ActionBack,
    EngineWord::ActionMenu,  EngineWord::ActionScreenshot};
constexpr const char* kActionWords[KeyBindings::kActionCount] = {
    "up", "down", "left", "right", "action", "back", "menu", "screenshot"};

// The keys named by a sign, and those the engine's words name.
struct KeySign {
  int key;
  const char* sign;
};
constexpr KeySign kKeySigns[] = {{12, "-"}, {13, "="},  {26, "["}, {27, "]"}, {39, ";"}, {40, "'"},
                                 {41, "`"}, {43, "\\"}, {51, ","}, {52, "."}, {53, "/"}};

struct KeyWord {
  int key;
  EngineWord word;
};
constexpr KeyWord kKeyWords[] = {
    {1, EngineWord::KeyEscape},      {14, EngineWord::KeyBackspace},
    {15, EngineWord::KeyTab},        {28, EngineWord::KeyEnter},
    {29, EngineWord::KeyCtrl},       {42, EngineWord::KeyShift},
    {54, EngineWord::KeyRightShift}, {56, EngineWord::KeyAlt},
    {57, EngineWord::KeySpace},      {58, EngineWord::KeyCapsLock},
    {69, EngineWord::KeyNumLock},    {70, EngineWord::KeyScrollLock},
    {157, EngineWord::KeyRightCtrl}, {184, EngineWord::KeyRightAlt},
    {199, EngineWord::KeyHome},      {200, EngineWord::KeyUp},
    {201, EngineWord::KeyPageUp},    {203, EngineWord::KeyLeft},
    {205, EngineWord::KeyRight},     {207, EngineWord::KeyEnd},
    {208, EngineWord::KeyDown},      {209, EngineWord::KeyPageDown},
    {210, EngineWord::KeyInsert},    {211, EngineWord::KeyDelete},
};

// The keypad's keys: "Pad" and what is printed on the key (Enter in the game's words).
constexpr KeySign kPadKeys[] = {
    {55, "*"}, {71, "7"}, {72, "8"}, {73, "9"}, {74, "-"}, {75, "4"}, {76, "5"},      {77, "6"},
    {78, "+"}, {79, "1"}, {80, "2"}, {81, "3"}, {82, "0"}, {83, "."}, {156, nullptr}, {181, "/"}};

// The letters and digits by their make codes.
constexpr char kRowQ[] = "QWERTYUIOP";  // 16..25
constexpr char kRowA[] = "ASDFGHJKL";   // 30..38
constexpr char kRowZ[] = "ZXCVBNM";     // 44..50

// The buttons by their letters, or by the engine's words (null: the word below).
constexpr const char* kButtonLetters[KeyBindings::kButtons] = {
    "A", "B", "X", "Y", nullptr, nullptr, nullptr, nullptr, nullptr, "L1", "R1"};
// An entry is read only where kButtonLetters holds null, so NoKey merely fills the places of the
// lettered buttons. That table lists 11 of its 15 entries; the D-pad's four are null because the
// rest of an array is zero-initialised.
constexpr EngineWord kButtonWords[KeyBindings::kButtons] = {
    EngineWord::NoKey,          EngineWord::NoKey,           EngineWord::NoKey,
    EngineWord::NoKey,          EngineWord::ButtonBack,      EngineWord::ButtonGuide,
    EngineWord::ButtonStart,    EngineWord::ButtonLeftStick, EngineWord::ButtonRightStick,
    EngineWord::NoKey,          EngineWord::NoKey,           EngineWord::ButtonDpadUp,
    EngineWord::ButtonDpadDown, EngineWord::ButtonDpadLeft,  EngineWord::ButtonDpadRight};

bool validAction(int action) { return action >= 0 && action < KeyBindings::kActionCount; }

}  // namespace

int KeyBindings::gameKey(int action) { return validAction(action) ? kGameKeys[action] : 0; }
const char* KeyBindings::actionName(int action) {
  return validAction(action) ? engineWordInfo(kActionEngineWords[action]).english : "";
}
EngineWord KeyBindings::actionEngineWord(int action) {
  return validAction(action) ? kActionEngineWords[action] : EngineWord::ActionUp;
}
const char* KeyBindings::actionWord(int action) {
  return validAction(action) ? kActionWords[action] : "";
}

// Tries the runs of neighbouring codes first, then the tables, and falls back to the number
// itself, so unknown keys get a text too. The digits 1 to 9 have codes 2 to 10, so code 4 gives
// '1' + 2, which is "3"; 0 comes after 9, at 11, and needs its own line.
std::string KeyBindings::keyName(int key, const EngineWordTexts& words) {
  if (key >= 2 && key <= 10) return std::string(1, static_cast<char>('1' + key - 2));
  if (key == 11) return "0";
  if (key >= 16 && key <= 25) return std::string(1, kRowQ[key - 16]);
  if (key >= 30 && key <= 38) return std::string(1, kRowA[key - 30]);
  if (key >= 44 && key <= 50) return std::string(1, kRowZ[key - 44]);
  if (key >= 59 && key <= 68) return "F" + std::to_string(key - 58);
  // F11 and F12 do not follow F10 (68) but have the codes 87 and 88, hence 76 to subtract here and
  // 58 above.
  if (key == gamekey::kF11 || key == gamekey::kF12) return "F" + std::to_string(key - 76);
  for (const KeySign& entry : kKeySigns) {
    if (entry.key == key) return entry.sign;
  }
  for (const KeyWord& entry : kKeyWords) {
    if (entry.key == key) return words.text(entry.word);
  }
  for (const KeySign& entry : kPadKeys) {
    if (entry.key != key) continue;
    return fillEngineWord(words.text(EngineWord::KeyOnPad),
                          {entry.sign ? entry.sign : words.text(EngineWord::KeyEnter)});
  }
  if (key == kNoKey) return words.text(EngineWord::NoKey);
  return fillEngineWord(words.text(EngineWord::KeyNumbered), {std::to_string(key)});
}

std::string KeyBindings::buttonName(int button, const EngineWordTexts& words) {
  if (button < 0 || button >= kButtons) return words.text(EngineWord::NoKey);
  const std::size_t i = static_cast<std::size_t>(button);
  return kButtonLetters[i] != nullptr ? kButtonLetters[i] : words.text(kButtonWords[i]);
}

bool KeyBindings::bindableKey(int key) {
  return key > 0 && key < 256 && key != gamekey::kEscape && key != gamekey::kF11 &&
         key != gamekey::kF12;
}

// Goes by the game's own keys and not by the player's bindings: a letter the player has put on Up
// does not count unless it is itself one of the game's keys.
bool KeyBindings::gameLooksAt(int key) {
  if (key == gamekey::kEscape) return true;
  for (int gameKeyNumber : kGameKeys) {
    if (gameKeyNumber == key) return true;
  }
  return false;
}

void KeyBindings::restoreDefaults() {
  for (int a = 0; a < kActionCount; ++a) {
    keys[static_cast<std::size_t>(a)] = kGameKeys[a];
    buttons[static_cast<std::size_t>(a)] = kDefaultButtons[a];
  }
}

// The player's bindings are searched before the game's own keys, which lets two actions swap keys:
// with Up on the down key and Down on the up key, the first loop answers both. A game key that no
// action holds gets as far as the second loop and is dropped there; passed through, it would still
// do its old action.
int KeyBindings::translateKey(int key) const {
  // kNoKey is 0, so without this test a 0 would match an action left without a key.
  if (key <= 0 || key > 255) return 0;
  for (int a = 0; a < kActionCount; ++a) {
    if (keys[static_cast<std::size_t>(a)] == key) return kGameKeys[a];
  }
  for (int gameKeyNumber : kGameKeys) {
    if (gameKeyNumber == key) return 0;
  }
  return key;
}

int KeyBindings::translateButton(int button) const {
  // This turns away -1 too, which is kNoButton and would otherwise match the first action that has
  // no button.
  if (button < 0 || button >= kButtons) return 0;
  for (int a = 0; a < kActionCount; ++a) {
    if (buttons[static_cast<std::size_t>(a)] == button) return kGameKeys[a];
  }
  // Unlike a key, an unbound button cannot pass as itself: button 1 would reach the game as key 1,
  // which is Escape.
  return button == kPadEscapeButton ? gamekey::kEscape : 0;
}

// Returns the first fault found: the action's own key, then its own button, then clashes with
// other actions. For a clash the Fault carries the other action, not the one asked about: with Up
// and Down both on key 30 and the buttons at their defaults, faultWith(Up) gives KeyTaken, code
// 30, action Down.
std::optional<KeyBindings::Fault> KeyBindings::faultWith(int action) const {
  if (!validAction(action)) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(action);
  const int key = keys[i];
  // Escape, F11 and F12 belong to the program; naming the key says why it is refused.
  if (key > 0 && key < 256 && !bindableKey(key))
    return Fault{EngineWord::KeyCannotBeBound, Fault::Names::Key, key, action};
  // Only 0, negative numbers and those above 255 get this far unbindable, and all of them count as
  // having no key.
  if (!bindableKey(key)) return Fault{EngineWord::ActionNeedsKey, Fault::Names::Nothing, 0, action};
  const int button = buttons[i];
  if (button != kNoButton && (button < 0 || button >= kButtons || button == kPadEscapeButton))
    return Fault{EngineWord::ActionCannotHaveButton, Fault::Names::Nothing, 0, action};
  for (int b = 0; b < kActionCount; ++b) {
    if (b == action) continue;
    if (keys[static_cast<std::size_t>(b)] == key)
      return Fault{EngineWord::KeyTaken, Fault::Names::Key, key, b};
    // Several actions may hold kNoButton at once, since an action needs a key but not a button.
    if (button != kNoButton && buttons[static_cast<std::size_t>(b)] == button)
      return Fault{EngineWord::ButtonTaken, Fault::Names::Button, button, b};
  }
  return std::nullopt;
}

std::optional<KeyBindings::Fault> KeyBindings::fault() const {
  for (int a = 0; a < kActionCount; ++a) {
    if (std::optional<Fault> found = faultWith(a)) return found;
  }
  return std::nullopt;
}

// Passes the key's or button's name before the action's, and with Names::Nothing the action's
// alone, so the message behind a word has to fit the Names stored with it.
std::string KeyBindings::Fault::text(const EngineWordTexts& words) const {
  const std::string_view named = words.text(actionEngineWord(action));
  switch (names) {
    case Names::Key: return fillEngineWord(words.text(word), {keyName(code, words), named});
    case Names::Button: return fillEngineWord(words.text(word), {buttonName(code, words), named});
    case Names::Nothing: break;
  }
  return fillEngineWord(words.text(word), {named});
}

namespace {

std::string inEnglish(const std::optional<KeyBindings::Fault>& fault) {
  if (!fault) return {};
  std::string text = fault->text(englishWords());
  for (char& c : text) {
    if (c == '`') c = '\n';
  }
  return text;
}

}  // namespace

std::string KeyBindings::problemWith(int action) const { return inEnglish(faultWith(action)); }

std::string KeyBindings::problem() const { return inEnglish(fault()); }
