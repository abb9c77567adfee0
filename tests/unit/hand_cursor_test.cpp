/*
 * Drives the menu hand with scripted key presses and checks what each poll returns and where it
 * leaves the hand. setUpHand places and draws a hand; pressAndPoll schedules the keys, steps the
 * game by retraces until the key table shows them, polls, and waits for their release. Tables of
 * steps share one hand, so each row starts where the row before it ended, while the list-end cases
 * build a new game for each row. The last test calls draw and restoreBackground directly and
 * compares the back buffer pixel by pixel.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "host/replay.h"
#include "support/text_fixture.h"

using namespace textfixture;

namespace {

using Poll = HandEvent (HandCursor::*)();

// Presses the keys together, lets them reach the key table at the next retrace, and
// polls once; the keys come up 60 ms after they went down, while the poll may wait.
HandEvent pressAndPoll(TextGame& t, std::initializer_list<const char*> keys, Poll poll) {
  // Offsets count from the same moment, so keys held together all go down at 10 ms and come up at
  // 70. The six retraces at the end last 100 ms, enough to carry a key past its release.
  std::string text;
  for (const char* key : keys) text += std::string("+10 press ") + key + "\n";
  for (const char* key : keys) text += std::string("+70 release ") + key + "\n";
  // With no keys nothing is scheduled, allDown is true at once and the poll sees an idle keyboard.
  if (keys.size() > 0) t.keys(text);
  Game& g = t.game();
  auto allDown = [&] {
    for (const char* key : keys) {
      if (!g.keyboard.isKeyDown(replayKeyNumber(key))) return false;
    }
    return true;
  };
  while (!allDown()) g.display.waitRetrace();
  HandEvent event = (g.handCursor.*poll)();
  // Let every key come up before the next press.
  for (int i = 0; i < 6; ++i) g.display.waitRetrace();
  return event;
}

// The storage behind keys lives as long as the table written with it; copying a Step does not copy
// the words, so a copy must not outlive its table.
struct Step {
  std::initializer_list<const char*> keys;
  HandEvent event;
  int index;
  int position;  // y for vertical and list polls, x for horizontal
  int scroll = 0;
};

// count and step are stored in eight bits, so neither may exceed 255. Drawing comes last because
// it needs the position just set.
void setUpHand(HandCursor& hand, int count, int step, int x, int y) {
  hand.count = static_cast<std::uint8_t>(count);
  hand.step = static_cast<std::uint8_t>(step);
  hand.x = static_cast<std::int16_t>(x);
  hand.y = static_cast<std::int16_t>(y);
  hand.index = 0;
  hand.draw();
}

}  // namespace

TEST(HandCursor, VerticalPollWrapsAtBothEnds) {
  TextGame t;
  HandCursor& hand = t.game().handCursor;
  setUpHand(hand, 3, 15, 36, 31);
  // y follows as 31 + 15 * index, so the three places are 31, 46 and 61. Space and enter win over
  // an arrow held with them and leave the index alone.
  const Step steps[] = {
      {{"down"}, HandEvent::Moved, 1, 46},
      {{"down"}, HandEvent::Moved, 2, 61},
      {{"down"}, HandEvent::Moved, 0, 31},  // past the last: back to the first
      {{"up"}, HandEvent::Moved, 2, 61},    // before the first: on to the last
      {{"up"}, HandEvent::Moved, 1, 46},
      {{"down", "up"}, HandEvent::Moved, 2, 61},  // both held: the next entry
      {{"space", "down"}, HandEvent::Confirm, 2, 61},
      {{"enter", "up"}, HandEvent::Back, 2, 61},
      {{"left"}, HandEvent::None, 2, 61},
      {{}, HandEvent::None, 2, 61},
  };
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(pressAndPoll(t, s.keys, &HandCursor::pollVertical), s.event) << "step " << n;
    EXPECT_EQ(hand.index, s.index) << "step " << n;
    EXPECT_EQ(hand.y, s.position) << "step " << n;
    EXPECT_EQ(hand.x, 36) << "step " << n;
    ++n;
  }
  // The hand is drawn where it stands and erased from where it was.
  EXPECT_EQ(t.back(40, 65), kHandColour);
  EXPECT_EQ(t.back(40, 35), kBackground);
  EXPECT_EQ(t.back(40, 50), kBackground);
}

TEST(HandCursor, HorizontalPollWrapsAcross) {
  TextGame t;
  HandCursor& hand = t.game().handCursor;
  setUpHand(hand, 3, 120, 10, 5);
  // x is 10 + 120 * index, so index 2 stands at 250.
  const Step steps[] = {
      {{"right"}, HandEvent::Moved, 1, 130}, {{"left"}, HandEvent::Moved, 0, 10},
      {{"left"}, HandEvent::Moved, 2, 250},  {{"right"}, HandEvent::Moved, 0, 10},
      {{"down"}, HandEvent::None, 0, 10},
  };
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(pressAndPoll(t, s.keys, &HandCursor::pollHorizontal), s.event) << "step " << n;
    EXPECT_EQ(hand.index, s.index) << "step " << n;
    EXPECT_EQ(hand.x, s.position) << "step " << n;
    EXPECT_EQ(hand.y, 5) << "step " << n;
    ++n;
  }
}

TEST(HandCursor, ASingleEntryRedrawsInPlaceAndStillMoves) {
  TextGame t;
  HandCursor& hand = t.game().handCursor;
  setUpHand(hand, 1, 15, 250, 13);
  // The only entry wraps to itself, yet the poll reports Moved, so Moved is no proof that the
  // index changed.
  EXPECT_EQ(pressAndPoll(t, {"down"}, &HandCursor::pollVertical), HandEvent::Moved);
  EXPECT_EQ(hand.index, 0);
  EXPECT_EQ(hand.y, 13);
  // One pixel right of the corner, since the hand's top-left pixel is transparent.
  EXPECT_EQ(t.back(251, 13), kHandColour);
}

TEST(HandCursor, ConfirmWaitsForTheSpaceBarsReleaseButBackDoesNot) {
  TextGame t;
  Game& g = t.game();
  setUpHand(g.handCursor, 3, 15, 36, 31);
  const std::int64_t start = t.test->host->gameClockMs();
  t.keys("+10 press space\n+800 release space\n");
  while (!g.keyboard.isKeyDown(57)) g.display.waitRetrace();
  // 57 is the space bar. The poll itself runs through the retraces until the release at 800 ms, so
  // the same press cannot confirm twice.
  EXPECT_EQ(g.handCursor.pollVertical(), HandEvent::Confirm);
  EXPECT_GE(t.test->host->gameClockMs(), start + 800);
  EXPECT_FALSE(g.keyboard.isKeyDown(57));

  t.keys("+10 press enter\n+800 release enter\n");
  while (!g.keyboard.isKeyDown(28)) g.display.waitRetrace();
  const std::int64_t entered = t.test->host->gameClockMs();
  // Back returns at once with enter (28) still held, so repeated polls give it each time while the
  // clock stands still.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.handCursor.pollVertical(), HandEvent::Back);
  EXPECT_EQ(t.test->host->gameClockMs(), entered);
  EXPECT_TRUE(g.keyboard.isKeyDown(28));
}

TEST(HandCursor, EveryPollClearsTheChoiceFlags) {
  TextGame t;
  HandCursor& hand = t.game().handCursor;
  setUpHand(hand, 3, 15, 36, 31);
  const Poll polls[] = {&HandCursor::pollVertical, &HandCursor::pollHorizontal,
                        &HandCursor::pollList};
  for (Poll poll : polls) {
    hand.choiceFlags.fill(1);
    EXPECT_EQ(pressAndPoll(t, {}, poll), HandEvent::None);
    for (std::uint8_t flag : hand.choiceFlags) EXPECT_EQ(flag, 0);
  }
  hand.choiceFlags.fill(1);
  hand.clearChoiceFlags();
  for (std::uint8_t flag : hand.choiceFlags) EXPECT_EQ(flag, 0);
}

TEST(HandCursor, ListPollMovesBetweenItsBoundsAndScrollsBeyondThem) {
  TextGame t;
  HandCursor& hand = t.game().handCursor;
  setUpHand(hand, 200, 15, 10, 58);
  // Eleven steps of 15 fit between the bounds, (223 - 58) / 15, so twelve entries show at once.
  // Through the moves below, index = scroll + (y - 58) / 15: after the second scroll, 2 + 11 = 13.
  hand.listTop = 58;
  hand.listBottom = 223;
  hand.scroll = 0;
  // Eleven downs take the hand from y 58 to the bottom place, 223.
  for (int i = 1; i <= 11; ++i) {
    ASSERT_EQ(pressAndPoll(t, {"down"}, &HandCursor::pollList), HandEvent::Moved);
    EXPECT_EQ(hand.y, 58 + 15 * i);
    EXPECT_EQ(hand.index, i);
    EXPECT_EQ(hand.scroll, 0);
  }
  const Step steps[] = {
      {{"down"}, HandEvent::Moved, 12, 223, 1},  // at the bottom the list scrolls
      {{"down"}, HandEvent::Moved, 13, 223, 2},
      {{"up"}, HandEvent::Moved, 12, 208, 2},
      {{"left"}, HandEvent::None, 12, 208, 2},
  };
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(pressAndPoll(t, s.keys, &HandCursor::pollList), s.event) << "step " << n;
    EXPECT_EQ(hand.index, s.index) << "step " << n;
    EXPECT_EQ(hand.y, s.position) << "step " << n;
    EXPECT_EQ(hand.scroll, s.scroll) << "step " << n;
    ++n;
  }
}

TEST(HandCursor, ListPollStopsAtItsFirstAndLastEntries) {
  struct Case {
    int index, y, scroll;
    std::initializer_list<const char*> keys;
    HandEvent event;
    int newIndex, newY, newScroll;
  };
  // The same rule holds in each row, such as 199 = 188 + 11. At the last entry down cannot move
  // the hand, so it no longer hides up, and the pair gives 198.
  const Case cases[] = {
      {199, 223, 188, {"down"}, HandEvent::None, 199, 223, 188},
      {199, 223, 188, {"down", "up"}, HandEvent::Moved, 198, 208, 188},  // up as if alone
      {0, 58, 0, {"up"}, HandEvent::None, 0, 58, 0},
      {5, 58, 5, {"up"}, HandEvent::Moved, 4, 58, 4},  // scrolls back
      {198, 223, 187, {"down"}, HandEvent::Moved, 199, 223, 188},
  };
  for (const Case& c : cases) {
    TextGame t;
    HandCursor& hand = t.game().handCursor;
    setUpHand(hand, 200, 15, 10, c.y);
    hand.index = static_cast<std::int16_t>(c.index);
    hand.scroll = static_cast<std::uint8_t>(c.scroll);
    hand.listTop = 58;
    hand.listBottom = 223;
    EXPECT_EQ(pressAndPoll(t, c.keys, &HandCursor::pollList), c.event) << c.index;
    EXPECT_EQ(hand.index, c.newIndex) << c.index;
    EXPECT_EQ(hand.y, c.newY) << c.index;
    EXPECT_EQ(hand.scroll, c.newScroll) << c.index;
  }
}

TEST(HandCursor, DrawsOnlyInsideTheBackBufferAndLeavesTransparentPixels) {
  TextGame t;
  Game& g = t.game();
  HandCursor& hand = g.handCursor;
  Color16* back = g.pixels.backBuffer;
  // The back buffer is twice the picture's 76800 pixels; marking its second half shows whether a
  // draw below the last row ran on into it.
  std::fill(back + 76800, back + 153600, Color16{0x4321});
  struct Place {
    int x, y;
  };
  // At the ends of the 16-bit range, x + 16 or y + 16 would overflow if it were worked out in 16
  // bits.
  const Place places[] = {{310, 230},      {-8, -8},        {-16, 100}, {320, 0},
                          {-32768, 32767}, {32767, -32768}, {100, 239}};
  for (const Place& p : places) {
    t.fillBack(kBackground);
    hand.x = static_cast<std::int16_t>(p.x);
    hand.y = static_cast<std::int16_t>(p.y);
    hand.draw();
    // Inside: the hand's pixels, its transparent top-left one excepted.
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) {
        int x = p.x + column, y = p.y + row;
        if (x < 0 || x >= 320 || y < 0 || y >= 240) continue;
        Color16 expected = row == 0 && column == 0 ? kBackground : kHandColour;
        ASSERT_EQ(t.back(x, y), expected) << p.x << "," << p.y;
      }
    }
    // Nothing wraps onto another row or reaches past the picture.
    int painted = 0;
    for (int i = 0; i < 76800; ++i) painted += back[i] == kHandColour;
    // At 310, 230 ten columns by ten rows show, less the transparent corner, so 99 pixels; at -8,
    // -8 eight by eight show and the corner is hidden, so 64.
    int visibleColumns = std::max(0, std::min(p.x + 16, 320) - std::max(p.x, 0));
    int visibleRows = std::max(0, std::min(p.y + 16, 240) - std::max(p.y, 0));
    bool cornerVisible = p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 240;
    EXPECT_EQ(painted, visibleColumns * visibleRows - (cornerVisible ? 1 : 0)) << p.x << "," << p.y;
    hand.restoreBackground();
    for (int i = 0; i < 76800; ++i) ASSERT_EQ(back[i], kBackground) << p.x << "," << p.y;
  }
  for (int i = 76800; i < 153600; ++i) ASSERT_EQ(back[i], 0x4321) << i;
}
