/*
 * Feeds raw keyboard bytes and timed replay lines to the keyboard driver and the key map, then
 * checks which key numbers count as down. Bytes handed to receiveByte act at once, while replay
 * keys wait in the host until idle() brings the game clock to their time. A key sent after the
 * 0xE0 prefix has its code plus 128 as its number, so 0x48 is 72 alone and 200 with the prefix.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/replay.h"
#include "support/test_game.h"

namespace {

// A byte sequence and the state expected after its last byte. In most cases notHeld names the twin
// of a held key, 128 away, which would be set instead if the prefix were mishandled.
struct ByteCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<int> held;     // keys down afterwards
  std::vector<int> notHeld;  // keys that must not be down
};

}  // namespace

TEST(KeyboardDriver, TurnsControllerBytesIntoHeldKeys) {
  const ByteCase cases[] = {
      {"cursor up is the prefixed 0x48", {0xE0, 0x48}, {200}, {72}},
      {"keypad 8 arrives without the prefix", {0x48}, {72}, {200}},
      {"keypad enter is 156, not enter", {0xE0, 0x1C}, {156}, {28}},
      {"main enter", {0x1C}, {28}, {156}},
      {"break code releases", {0x39, 0xB9}, {}, {57}},
      {"prefixed break releases the extended key only",
       {0x48, 0xE0, 0x48, 0xE0, 0xC8},
       {72},
       {200}},
      {"auto-repeat only sets the key again", {0x39, 0x39, 0x39}, {57}, {}},
      {"fake shift around arrows marks 170 only", {0xE0, 0x2A, 0xE0, 0x4B}, {170, 203}, {42}},
      {"the prefix applies to one byte only", {0xE0, 0x4B, 0x4B}, {203, 75}, {}},
  };
  for (const ByteCase& c : cases) {
    TempGameFolder folder;
    TestGame test(folder.root());
    KeyboardDriver& keyboard = test.game->keyboard;
    keyboard.installKeyboard();
    for (std::uint8_t b : c.bytes) keyboard.receiveByte(b);
    for (int key : c.held) EXPECT_TRUE(keyboard.isKeyDown(key)) << c.name << ": " << key;
    for (int key : c.notHeld) EXPECT_FALSE(keyboard.isKeyDown(key)) << c.name << ": " << key;
    // A prefix still pending here would turn the next plain key into an extended one.
    EXPECT_EQ(keyboard.extendedPrefix, 0) << c.name;
  }
}

TEST(KeyboardDriver, InstallClearsTheTableAndTakesTheHostsKeys) {
  TempGameFolder folder;
  TestGame test(folder.root());
  KeyboardDriver& keyboard = test.game->keyboard;
  keyboard.keyDown[57] = 1;
  keyboard.installKeyboard();
  EXPECT_FALSE(keyboard.isKeyDown(57));
  Replay replay;
  ReplayError error;
  ASSERT_TRUE(parseReplay("10 press up\n", replay, error));
  test.host->queueReplay(replay);
  test.host->idle();
  EXPECT_FALSE(keyboard.isKeyDown(200)) << "delivered before its time";
  // Together with the call above this makes ten, which brings the clock to the key's time of 10.
  for (int i = 0; i < 9; ++i) test.host->idle();
  EXPECT_TRUE(keyboard.isKeyDown(200));
  keyboard.removeKeyboard();
  keyboard.installKeyboard();  // twice is harmless
  EXPECT_TRUE(keyboard.installed());
}

// The host asks whether the game has read a key down since it went down (an auto-repeat
// of a held key does not ask again; a new press does).
TEST(KeyboardDriver, TellsWhetherTheGameHasReadAKeyDown) {
  TempGameFolder folder;
  TestGame test(folder.root());
  KeyboardDriver& keyboard = test.game->keyboard;
  keyboard.receiveByte(0x39);
  EXPECT_FALSE(keyboard.readDown(57));
  // Asking about key 58 must not mark 57 as read, and readDown itself does not count as a read;
  // isKeyDown(57) does.
  EXPECT_FALSE(keyboard.isKeyDown(58)) << "another key";
  EXPECT_FALSE(keyboard.readDown(57));
  EXPECT_TRUE(keyboard.isKeyDown(57));
  EXPECT_TRUE(keyboard.readDown(57));
  keyboard.receiveByte(0x39);
  EXPECT_TRUE(keyboard.readDown(57)) << "the keyboard's repeat";
  // 0xB9 is 0x39 with the break bit 0x80 added, so the next 0x39 is a new press and not a repeat.
  keyboard.receiveByte(0xB9);
  keyboard.receiveByte(0x39);
  EXPECT_FALSE(keyboard.readDown(57)) << "pressed anew";
}

TEST(KeyMap, ActionPressedWaitsForTheReleaseThroughIdle) {
  TempGameFolder folder;
  TestGame test(folder.root());
  test.game->keyboard.installKeyboard();
  Replay replay;
  ReplayError error;
  ASSERT_TRUE(parseReplay("0 press space\n500 release space\n", replay, error));
  test.host->queueReplay(replay);
  EXPECT_FALSE(test.game->keyMap.actionPressed()) << "nothing delivered before a wait";
  test.host->idle();
  // The call lets the clock run until the release at 500, so the next call finds the key up.
  EXPECT_TRUE(test.game->keyMap.actionPressed());
  EXPECT_EQ(test.host->gameClockMs(), 500);
  EXPECT_FALSE(test.game->keyMap.actionPressed());
}

TEST(KeyMap, AnswersForTheSeparateArrowsOnly) {
  TempGameFolder folder;
  TestGame test(folder.root());
  KeyboardDriver& keyboard = test.game->keyboard;
  KeyMap& keys = test.game->keyMap;
  keyboard.installKeyboard();
  // Without the prefix these set 72, 75, 77 and 80, not the 200, 203, 205 and 208 of the separate
  // arrows.
  for (int b : {0x48, 0x4B, 0x4D, 0x50, 0x1C})
    keyboard.receiveByte(static_cast<std::uint8_t>(b));  // keypad
  keyboard.receiveByte(0xE0);
  keyboard.receiveByte(0x1C);  // keypad enter
  EXPECT_FALSE(keys.upDown() || keys.leftDown() || keys.rightDown() || keys.downDown());
  EXPECT_TRUE(keys.enterDown());  // the main enter was pressed too
  // 0x9C releases the main enter (28) while keypad enter (156) stays down.
  keyboard.receiveByte(0x9C);
  EXPECT_FALSE(keys.enterDown()) << "keypad enter is not the enter key";
  for (int code : {0x48, 0x4B, 0x4D, 0x50}) {
    keyboard.receiveByte(0xE0);
    keyboard.receiveByte(static_cast<std::uint8_t>(code));
  }
  EXPECT_TRUE(keys.upDown() && keys.leftDown() && keys.rightDown() && keys.downDown());
}
