#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The words the engine itself shows a player (menu commands, panel labels, its own
// questions and messages), each with a name a game's file can give it another text by,
// and the room its place on the screen leaves it.
enum class EngineWord {
  // The main menu's commands, its panels' labels.
  MenuItem,
  MenuMagic,
  MenuEquip,
  MenuRelic,
  MenuStatus,
  MenuConfig,
  MenuSave,
  MenuLoad,
  MenuExit,
  Version,
  PlayTime,
  Gold,
  Level,
  HitPoints,
  MagicPoints,
  NextLevel,
  // The item menu.
  ItemsTitle,
  Arrange,
  ItemsExit,
  NotImplemented,
  // The title menu.
  NewGame,
  Continue,
  TitleLoad,
  TitleConfig,
  Quit,
  // The slot panel and what saving and loading say.
  SaveTitle,
  LoadTitle,
  ChooseSlotToSave,
  ChooseSaveToLoad,
  Saved,
  SlotEmpty,
  SlotDamaged,
  SlotOtherGame,
  SlotNewer,
  SlotUnreadable,
  SlotTime,
  SaveOver,
  LoadOver,
  SaveOfOtherGame,
  SaveOfNewerVersion,
  SaveTooLarge,
  SaveDamaged,
  SaveFailed,
  SaveDiskFull,
  SaveFolderLocked,
  SaveNotWritten,
  SlotIsEmpty,
  SaveUnreadable,
  LoadedChanged,
  // Config, its rows and questions, and the settings' messages.
  ConfigTitle,
  KeysColumn,
  PadColumn,
  ActionUp,
  ActionDown,
  ActionLeft,
  ActionRight,
  ActionConfirm,
  ActionBack,
  ActionMenu,
  ActionScreenshot,
  Scale,
  ScaleFit,
  ScaleTooLarge,
  FullScreen,
  FullScreenByMode,
  FullScreenOn,
  FullScreenOff,
  Music,
  Sounds,
  Defaults,
  ChangeIt,
  Back,
  NewKeyFor,
  ResetAll,
  KeyCannotBeBound,
  ActionNeedsKey,
  ActionCannotHaveButton,
  KeyTaken,
  ButtonTaken,
  KeyEscape,
  KeyBackspace,
  KeyTab,
  KeyEnter,
  KeyCtrl,
  KeyShift,
  KeyRightShift,
  KeyAlt,
  KeySpace,
  KeyCapsLock,
  KeyNumLock,
  KeyScrollLock,
  KeyRightCtrl,
  KeyRightAlt,
  KeyHome,
  KeyUp,
  KeyPageUp,
  KeyLeft,
  KeyRight,
  KeyEnd,
  KeyDown,
  KeyPageDown,
  KeyInsert,
  KeyDelete,
  KeyOnPad,
  KeyNumbered,
  NoKey,
  ButtonBack,
  ButtonGuide,
  ButtonStart,
  ButtonLeftStick,
  ButtonRightStick,
  ButtonDpadUp,
  ButtonDpadDown,
  ButtonDpadLeft,
  ButtonDpadRight,
  SettingsUnreadable,
  SomeSettingsUnreadable,
  SettingsDiskFull,
  SettingsNotWritten,
  // The quit question.
  LeaveTheGame,
  kCount
};

// Where a word stands. A line has `width` pixels at its letter spacing; a page is one
// page of the text window (its lines as the window wraps them). A word with a marker
// takes the values the program puts in where "%d" (a number) or "%s" (a name) stands,
// in order: one, or two for a few of the key bindings' messages.
struct WordRoom {
  enum class Kind { Line, Page } kind = Kind::Line;
  int width = 0;
  int spacing = 2;
};

struct EngineWordInfo {
  const char* name;     // as a game's file names it
  const char* english;  // the text every game shows unless its file names another
  WordRoom room;
  char marker = '\0';  // 'd', 's' or none
  int values = 1;      // how many, with a marker
};

inline constexpr int kEngineWordCount = static_cast<int>(EngineWord::kCount);

const EngineWordInfo& engineWordInfo(EngineWord word);
// The place a word is shown in ("main menu", "config", ...), for its translators.
const char* engineWordPlace(EngineWord word);
// `text` with `values` put where its markers ("%d", "%s") stand, in order; a marker
// without a value is left out.
std::string fillEngineWord(std::string_view text, std::initializer_list<std::string_view> values);
// Where the words' texts come from: the English table, or one game's words.
class EngineWordTexts {
 public:
  virtual ~EngineWordTexts() = default;
  virtual const char* text(EngineWord word) const = 0;
};
const EngineWordTexts& englishWords();

// The word of that name (letter case aside), or none.
std::optional<EngineWord> engineWordNamed(std::string_view name);
