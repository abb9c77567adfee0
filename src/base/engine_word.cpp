/*
 * Keeps the engine's own wording in one constant table and answers questions about it by index, by
 * name and by place. An EngineWord's numeric value is its row, so the lookup by value, the search
 * by name and the grouping by place all rest on the table and the enum standing in the same order.
 * Texts are normally reached through an EngineWordTexts, of which the English one here reads
 * straight from the table; a text with markers then goes through fillEngineWord. Nothing here
 * changes after it is built, so the references and pointers handed out stay valid.
 */
#include "base/engine_word.h"

#include "base/ascii_case.h"

namespace {

using Kind = WordRoom::Kind;

// Rooms from the panels' pictures: a main menu command between x 266 and its box's
// border, a label up to the next column or the box's edge, the text window's page.
constexpr WordRoom kCommand{Kind::Line, 50, 3};
// No width is given, since a page is bounded by the text window's wrapping and not by a number of
// pixels.
constexpr WordRoom kPage{Kind::Page, 0, 2};
// A key's or button's name: Config's column of keys, 80 pixels to the buttons'.
constexpr WordRoom kKeyName{Kind::Line, 78, 2};
// A button's name: Config's column of buttons, from x 190 to the panel's edge.
constexpr WordRoom kButtonName{Kind::Line, 120, 2};

// Row n must describe the enumerator of value n: a word added to the enum needs its row at the
// same position, or every later word shows its neighbour's text. Too many rows fail to compile,
// but too few do not: the last ones would hold null pointers, which engineWordNamed would then
// compare. A row without a marker takes no values; one with a marker takes one unless a count
// follows, as the 2 of KeyTaken does for its two "%s".
constexpr EngineWordInfo kWords[kEngineWordCount] = {
    {"MenuItem", "Item", kCommand},
    {"MenuMagic", "Magic", kCommand},
    {"MenuEquip", "Equip", kCommand},
    {"MenuRelic", "Relic", kCommand},
    {"MenuStatus", "Status", kCommand},
    {"MenuConfig", "Config", kCommand},
    {"MenuSave", "Save", kCommand},
    {"MenuLoad", "Load", kCommand},
    {"MenuExit", "Exit", kCommand},
    {"Version", "Version:", {Kind::Line, 55, 2}},
    {"PlayTime", "Time:", {Kind::Line, 63, 2}},
    {"Gold", "Gold:", {Kind::Line, 63, 2}},
    {"Level", "LV", {Kind::Line, 20, 2}},
    {"HitPoints", "HP", {Kind::Line, 25, 2}},
    {"MagicPoints", "MP", {Kind::Line, 25, 2}},
    {"NextLevel", "Next LV:", {Kind::Line, 62, 2}},
    {"ItemsTitle", "Item", {Kind::Line, 110, 3}},
    {"Arrange", "Arrange", {Kind::Line, 110, 3}},
    {"ItemsExit", "Exit", {Kind::Line, 46, 3}},
    {"NotImplemented", "Not implemented", kPage},
    {"NewGame", "New game", {Kind::Line, 200, 3}},
    {"Continue", "Continue", {Kind::Line, 200, 3}},
    {"TitleLoad", "Load", {Kind::Line, 200, 3}},
    {"TitleConfig", "Config", {Kind::Line, 200, 3}},
    {"Quit", "Quit", {Kind::Line, 200, 3}},
    {"SaveTitle", "Save", {Kind::Line, 280, 3}},
    {"LoadTitle", "Load", {Kind::Line, 280, 3}},
    {"ChooseSlotToSave", "Choose a slot to save in.", {Kind::Line, 300, 2}},
    {"ChooseSaveToLoad", "Choose a save to load.", {Kind::Line, 300, 2}},
    {"Saved", "Saved.", {Kind::Line, 300, 2}},
    {"SlotEmpty", "Empty", {Kind::Line, 250, 2}},
    {"SlotDamaged", "Damaged save", {Kind::Line, 250, 2}},
    {"SlotOtherGame", "Another game's save", {Kind::Line, 250, 2}},
    {"SlotNewer", "Save of a newer version", {Kind::Line, 250, 2}},
    {"SlotUnreadable", "Cannot be read", {Kind::Line, 250, 2}},
    {"SlotTime", "Time", {Kind::Line, 44, 2}},
    {"SaveOver", "Save over slot %d?^*Yes^No", kPage, 'd'},
    {"LoadOver", "Load slot %d?`What is not saved is lost.^*Yes^No", kPage, 'd'},
    {"SaveOfOtherGame", "This save belongs to another game.", kPage},
    {"SaveOfNewerVersion", "This save was made by a newer`version of Brightquill.", kPage},
    {"SaveTooLarge", "This save is far too large`to be one of this game; not loaded.", kPage},
    {"SaveDamaged", "This save is damaged`and cannot be loaded.", kPage},
    {"SaveFailed", "The game could not be saved.", kPage},
    {"SaveDiskFull", "The disk is full: not saved.`The slot keeps what it held.", kPage},
    {"SaveFolderLocked",
     "The save folder cannot be written:`not saved. The slot keeps what it held.", kPage},
    {"SaveNotWritten", "The save could not be written.`The slot keeps what it held.", kPage},
    {"SlotIsEmpty", "This slot is empty.", kPage},
    {"SaveUnreadable", "This save cannot be read.", kPage},
    {"LoadedChanged", "Loaded. The game's files have changed`since this save was made.", kPage},
    {"ConfigTitle", "Config", {Kind::Line, 76, 3}},
    {"KeysColumn", "Keys", {Kind::Line, 76, 3}},
    {"PadColumn", "Pad", {Kind::Line, 120, 3}},
    {"ActionUp", "Up", {Kind::Line, 78, 2}},
    {"ActionDown", "Down", {Kind::Line, 78, 2}},
    {"ActionLeft", "Left", {Kind::Line, 78, 2}},
    {"ActionRight", "Right", {Kind::Line, 78, 2}},
    {"ActionConfirm", "Action", {Kind::Line, 78, 2}},
    {"ActionBack", "Back", {Kind::Line, 78, 2}},
    {"ActionMenu", "Menu", {Kind::Line, 78, 2}},
    {"ActionScreenshot", "Screenshot", {Kind::Line, 78, 2}},
    {"Scale", "Scale", {Kind::Line, 78, 2}},
    {"ScaleFit", "fit", {Kind::Line, 78, 2}},
    {"ScaleTooLarge", "x%d does not fit", {Kind::Line, 200, 2}, 'd'},
    {"FullScreen", "Full screen", {Kind::Line, 78, 2}},
    {"FullScreenByMode", "by mode", {Kind::Line, 78, 2}},
    {"FullScreenOn", "on", {Kind::Line, 78, 2}},
    {"FullScreenOff", "off", {Kind::Line, 78, 2}},
    {"Music", "Music", {Kind::Line, 78, 2}},
    {"Sounds", "Sounds", {Kind::Line, 78, 2}},
    {"Defaults", "Defaults", {Kind::Line, 78, 2}},
    {"ChangeIt", "%s: change it.", {Kind::Line, 150, 2}, 's'},
    {"Back", "%s: back.", {Kind::Line, 150, 2}, 's'},
    {"NewKeyFor", "New key for %s? Escape: no change.", {Kind::Line, 300, 2}, 's'},
    {"ResetAll", "Reset all keys and settings?^*Yes^No", kPage},
    {"KeyCannotBeBound", "%s cannot be bound.", kPage, 's'},
    {"ActionNeedsKey", "%s needs a key.", kPage, 's'},
    {"ActionCannotHaveButton", "%s cannot have that button.", kPage, 's'},
    {"KeyTaken", "%s is already the key`for %s.", kPage, 's', 2},
    {"ButtonTaken", "%s is already the button`for %s.", kPage, 's', 2},
    {"KeyEscape", "Escape", kKeyName},
    {"KeyBackspace", "Backspace", kKeyName},
    {"KeyTab", "Tab", kKeyName},
    {"KeyEnter", "Enter", kKeyName},
    {"KeyCtrl", "Ctrl", kKeyName},
    {"KeyShift", "Shift", kKeyName},
    {"KeyRightShift", "R Shift", kKeyName},
    {"KeyAlt", "Alt", kKeyName},
    {"KeySpace", "Space", kKeyName},
    {"KeyCapsLock", "Caps Lock", kKeyName},
    {"KeyNumLock", "Num Lock", kKeyName},
    {"KeyScrollLock", "Scroll Lock", kKeyName},
    {"KeyRightCtrl", "R Ctrl", kKeyName},
    {"KeyRightAlt", "R Alt", kKeyName},
    {"KeyHome", "Home", kKeyName},
    {"KeyUp", "Up", kKeyName},
    {"KeyPageUp", "Page Up", kKeyName},
    {"KeyLeft", "Left", kKeyName},
    {"KeyRight", "Right", kKeyName},
    {"KeyEnd", "End", kKeyName},
    {"KeyDown", "Down", kKeyName},
    {"KeyPageDown", "Page Down", kKeyName},
    {"KeyInsert", "Insert", kKeyName},
    {"KeyDelete", "Delete", kKeyName},
    {"KeyOnPad", "Pad %s", kKeyName, 's'},
    {"KeyNumbered", "Key %d", kKeyName, 'd'},
    {"NoKey", "none", kKeyName},
    {"ButtonBack", "Back", kButtonName},
    {"ButtonGuide", "Guide", kButtonName},
    {"ButtonStart", "Start", kButtonName},
    {"ButtonLeftStick", "L stick", kButtonName},
    {"ButtonRightStick", "R stick", kButtonName},
    {"ButtonDpadUp", "D-pad up", kButtonName},
    {"ButtonDpadDown", "D-pad down", kButtonName},
    {"ButtonDpadLeft", "D-pad left", kButtonName},
    {"ButtonDpadRight", "D-pad right", kButtonName},
    {"SettingsUnreadable", "The settings could not be read:`the default keys are used.", kPage},
    {"SomeSettingsUnreadable", "Some settings could not be read:`they keep their defaults.", kPage},
    {"SettingsDiskFull", "The disk is full: the settings`are used but not kept.", kPage},
    {"SettingsNotWritten", "The settings cannot be written:`they are used but not kept.", kPage},
    {"LeaveTheGame", "Leave the game?^*No^Yes", kPage},
};

}  // namespace

// A value outside the enum, kCount included, gives row 0 (MenuItem), so the caller gets a real
// entry whatever it casts to an EngineWord.
const EngineWordInfo& engineWordInfo(EngineWord word) {
  const int index = static_cast<int>(word);
  return kWords[index >= 0 && index < kEngineWordCount ? index : 0];
}

// Finds the group by comparing against the last word of each, in enum order, so each test relies
// on the earlier ones having failed. SlotTime, for example, lies past Quit but not past
// LoadedChanged and gives "save and load". A word added at the end of a group must also become the
// bound tested here, or it is counted in the next group.
const char* engineWordPlace(EngineWord word) {
  // The words stand in the table by their places.
  if (word <= EngineWord::NextLevel) return "main menu";
  if (word <= EngineWord::NotImplemented) return "item menu";
  if (word <= EngineWord::Quit) return "title menu";
  if (word <= EngineWord::LoadedChanged) return "save and load";
  if (word <= EngineWord::SettingsNotWritten) return "config";
  // LeaveTheGame is the one word left past the last bound.
  return "quit question";
}

// The texts are the table's string literals, so a caller may keep the pointer that text() returns.
const EngineWordTexts& englishWords() {
  struct English : EngineWordTexts {
    const char* text(EngineWord word) const override { return engineWordInfo(word).english; }
  };
  // Built on the first call and kept until the program ends, which is what makes returning a
  // reference sound.
  static const English english;
  return english;
}

// Goes through the text once, copying characters and swapping each marker for the next value: "%s
// is already the key`for %s." with "Tab" and "Menu" gives "Tab is already the key`for Menu." Both
// marker letters are treated alike, so a number must arrive already written as text. Values are
// not searched for markers themselves, and values left over are ignored.
std::string fillEngineWord(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  const std::string_view* next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the very end or before any other letter is ordinary text; the length test keeps the
    // look at the following character inside the view. There is no escape: "%%d" yields a '%' and
    // then a value.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's')) {
      // With the values used up the marker still disappears: "Key %d" without a value becomes "Key
      // ".
      if (next != values.end()) filled += *next++;
      // Steps over the marker's letter; the loop's own increment passes the '%'.
      ++i;
      continue;
    }
    filled += text[i];
  }
  return filled;
}

// Searches the table from the top and turns the row's index back into the enum, so "gold" finds
// row 11, EngineWord::Gold. Names must differ by more than letter case, since the first match
// wins.
std::optional<EngineWord> engineWordNamed(std::string_view name) {
  for (int i = 0; i < kEngineWordCount; ++i) {
    if (equalsNoCase(kWords[i].name, name)) return static_cast<EngineWord>(i);
  }
  return std::nullopt;
}
