#include "host/key_bindings.h"

#include "base/game_keys.h"

namespace {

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

struct KeyName {
  int key;
  const char* name;
};

constexpr KeyName kKeyNames[] = {
    {1, "Escape"},   {12, "-"},         {13, "="},          {14, "Backspace"},   {15, "Tab"},
    {26, "["},       {27, "]"},         {28, "Enter"},      {29, "Ctrl"},        {39, ";"},
    {40, "'"},       {41, "`"},         {42, "Shift"},      {43, "\\"},          {51, ","},
    {52, "."},       {53, "/"},         {54, "R Shift"},    {55, "Pad *"},       {56, "Alt"},
    {57, "Space"},   {58, "Caps Lock"}, {69, "Num Lock"},   {70, "Scroll Lock"}, {71, "Pad 7"},
    {72, "Pad 8"},   {73, "Pad 9"},     {74, "Pad -"},      {75, "Pad 4"},       {76, "Pad 5"},
    {77, "Pad 6"},   {78, "Pad +"},     {79, "Pad 1"},      {80, "Pad 2"},       {81, "Pad 3"},
    {82, "Pad 0"},   {83, "Pad ."},     {156, "Pad Enter"}, {157, "R Ctrl"},     {181, "Pad /"},
    {184, "R Alt"},  {199, "Home"},     {200, "Up"},        {201, "Page Up"},    {203, "Left"},
    {205, "Right"},  {207, "End"},      {208, "Down"},      {209, "Page Down"},  {210, "Insert"},
    {211, "Delete"},
};

// The letters and digits by their make codes.
constexpr char kRowQ[] = "QWERTYUIOP";  // 16..25
constexpr char kRowA[] = "ASDFGHJKL";   // 30..38
constexpr char kRowZ[] = "ZXCVBNM";     // 44..50

constexpr const char* kButtonNames[KeyBindings::kButtons] = {
    "A",       "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L stick",
    "R stick", "L1", "R1", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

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

std::string KeyBindings::keyName(int key) {
  if (key >= 2 && key <= 10) return std::string(1, static_cast<char>('1' + key - 2));
  if (key == 11) return "0";
  if (key >= 16 && key <= 25) return std::string(1, kRowQ[key - 16]);
  if (key >= 30 && key <= 38) return std::string(1, kRowA[key - 30]);
  if (key >= 44 && key <= 50) return std::string(1, kRowZ[key - 44]);
  if (key >= 59 && key <= 68) return "F" + std::to_string(key - 58);
  if (key == gamekey::kF11 || key == gamekey::kF12) return "F" + std::to_string(key - 76);
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  if (key == kNoKey) return "none";
  return "Key " + std::to_string(key);
}

std::string KeyBindings::buttonName(int button) {
  if (button >= 0 && button < kButtons) return kButtonNames[button];
  return "none";
}

bool KeyBindings::bindableKey(int key) {
  return key > 0 && key < 256 && key != gamekey::kEscape && key != gamekey::kF11 &&
         key != gamekey::kF12;
}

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

int KeyBindings::translateKey(int key) const {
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
  if (button < 0 || button >= kButtons) return 0;
  for (int a = 0; a < kActionCount; ++a) {
    if (buttons[static_cast<std::size_t>(a)] == button) return kGameKeys[a];
  }
  return button == kPadEscapeButton ? gamekey::kEscape : 0;
}

std::optional<KeyBindings::Fault> KeyBindings::faultWith(int action) const {
  if (!validAction(action)) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(action);
  const int key = keys[i];
  // Escape, F11 and F12 belong to the program; naming the key says why it is refused.
  if (key > 0 && key < 256 && !bindableKey(key))
    return Fault{EngineWord::KeyCannotBeBound, keyName(key), action};
  if (!bindableKey(key)) return Fault{EngineWord::ActionNeedsKey, "", action};
  const int button = buttons[i];
  if (button != kNoButton && (button < 0 || button >= kButtons || button == kPadEscapeButton))
    return Fault{EngineWord::ActionCannotHaveButton, "", action};
  for (int b = 0; b < kActionCount; ++b) {
    if (b == action) continue;
    if (keys[static_cast<std::size_t>(b)] == key)
      return Fault{EngineWord::KeyTaken, keyName(key), b};
    if (button != kNoButton && buttons[static_cast<std::size_t>(b)] == button)
      return Fault{EngineWord::ButtonTaken, buttonName(button), b};
  }
  return std::nullopt;
}

std::optional<KeyBindings::Fault> KeyBindings::fault() const {
  for (int a = 0; a < kActionCount; ++a) {
    if (std::optional<Fault> found = faultWith(a)) return found;
  }
  return std::nullopt;
}

namespace {

std::string inEnglish(const std::optional<KeyBindings::Fault>& fault) {
  if (!fault) return {};
  const std::string_view action = KeyBindings::actionName(fault->action);
  std::string text =
      fault->name.empty()
          ? fillEngineWord(engineWordInfo(fault->word).english, {action})
          : fillEngineWord(engineWordInfo(fault->word).english, {fault->name, action});
  for (char& c : text) {
    if (c == '`') c = '\n';
  }
  return text;
}

}  // namespace

std::string KeyBindings::problemWith(int action) const { return inEnglish(faultWith(action)); }

std::string KeyBindings::problem() const { return inEnglish(fault()); }
