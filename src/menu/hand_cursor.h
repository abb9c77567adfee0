#pragma once

#include <array>
#include <cstdint>

#include "base/color16.h"

class Game;

// What one poll of the hand saw.
enum class HandEvent : std::uint8_t {
  None = 0,     // nothing of interest
  Confirm = 1,  // the action key was pressed and has been released
  Back = 2,     // enter is down
  Moved = 3,    // the hand went to another entry
};

// The pointing hand of every list, shared by all of them: a user assigns the fields,
// draws the hand once, then polls it once a frame and presents the frame itself. A game
// whose file names them hears its sounds of the hand moving and confirming.
// The hand draws into the back buffer only, and never outside it whatever the fields hold.
class HandCursor {
 public:
  static constexpr int kSize = 16;
  static constexpr int kChoiceFlagCount = 5;
  static constexpr int kListEntries = 200;  // the scrolling list's entries, 0..199

  explicit HandCursor(Game& game);

  // The 16x16 square of the back buffer at (x, y) into savedBackground, and back.
  void saveBackground();
  void restoreBackground();
  // saveBackground, then the hand's non-zero pixels at (x, y).
  void draw();
  // Points at `entry` of a column of `entries` rows `rowStep` pixels apart, the first at
  // (column, firstY), and draws the hand there.
  void placeInColumn(int column, int firstY, int entries, int rowStep, int entry);
  void clearChoiceFlags();

  // Down/up step through `count` entries `step` pixels apart, wrapping at both ends.
  HandEvent pollVertical();
  // The same across: right/left and x.
  HandEvent pollHorizontal();
  // Down/up through a list of 200 entries without wrap: the hand moves between
  // listTop and listBottom, and beyond them the list scrolls under it.
  HandEvent pollList();

  std::array<Color16, kSize * kSize> handImage{};
  std::array<Color16, kSize * kSize> savedBackground{};
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t index = 0;
  std::uint8_t count = 1;
  std::uint8_t step = 1;
  std::uint8_t scroll = 0;
  std::int16_t listBottom = 0;
  std::int16_t listTop = 0;
  std::array<std::uint8_t, kChoiceFlagCount> choiceFlags{};

 private:
  // Shared by the wrapping polls: `position` is y or x.
  HandEvent pollWrapping(bool (*nextDown)(const Game&), bool (*previousDown)(const Game&),
                         std::int16_t& position);
  HandEvent pollListQuietly();
  // The event, with the game's sound of the hand moving or confirming.
  HandEvent heard(HandEvent event);
  // Erases the hand and idles until the key query answers false.
  void eraseAndWaitRelease(bool (*keyDown)(const Game&));

  Game& game_;
};
