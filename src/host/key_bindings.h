#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/engine_word.h"

// The player's keys and gamepad buttons for the game's eight actions. The host turns a
// physical key or button into the game's key number with these before the game sees it,
// so the game (and every replay, which holds game key numbers) knows nothing of them.
//
// Keys are numbered as the game numbers them (PC set-1 make codes, +128 for the 0xE0
// ones); buttons as the standard gamepad layout does (0 A, 1 B, 2 X, 3 Y, 4 Back, 5 Guide,
// 6 Start, 7/8 the sticks, 9/10 the shoulders, 11..14 the D-pad up, down, left, right).
class KeyBindings {
 public:
  enum Action { Up, Down, Left, Right, Confirm, Back, Menu, Screenshot, kActionCount };
  static constexpr int kNoKey = 0;
  static constexpr int kNoButton = -1;
  static constexpr int kButtons = 15;
  // The keys the player cannot bind: Escape leaves the game, F11 and F12 are the window's.
  // The pad's Back button is Escape.
  static constexpr int kPadEscapeButton = 4;

  KeyBindings() { restoreDefaults(); }

  // The game's own key for each action.
  static int gameKey(int action);
  // An action's name in English, and the engine's word for it.
  static const char* actionName(int action);
  static EngineWord actionEngineWord(int action);
  // The words a settings file uses for an action ("up", "screenshot").
  static const char* actionWord(int action);
  // A key's or button's name, in the engine's words given (English unless told).
  static std::string keyName(int key, const EngineWordTexts& words = englishWords());
  static std::string buttonName(int button, const EngineWordTexts& words = englishWords());
  static bool bindableKey(int key);
  // True for the keys the game looks at: Escape and each action's own key.
  static bool gameLooksAt(int key);

  void restoreDefaults();
  // The game's key number for a physical key or button, 0 for none. A key that is no
  // action's and not one of the game's keys passes as itself (Escape, above all); one of
  // the game's keys given to another action is no longer seen.
  int translateKey(int key) const;
  int translateButton(int button) const;

  // What is wrong, for the player: the word that says it, the key or button it names
  // (if any) and the action it names.
  struct Fault {
    enum class Names { Nothing, Key, Button };
    EngineWord word = EngineWord::ActionNeedsKey;
    Names names = Names::Nothing;
    int code = 0;  // the key's or button's number
    int action = 0;
    // The message in these words (its lines split by the line break mark `).
    std::string text(const EngineWordTexts& words) const;
  };
  // None when every action has a key and no key or button serves two.
  std::optional<Fault> fault() const;
  // The same for one action's key and button, naming the action that has them already.
  std::optional<Fault> faultWith(int action) const;
  // The fault in English, in lines split by newlines; empty for none.
  std::string problem() const;
  std::string problemWith(int action) const;

  bool operator==(const KeyBindings&) const = default;

  std::array<int, kActionCount> keys{};
  std::array<int, kActionCount> buttons{};
};
