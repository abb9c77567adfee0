/*
 * Checks how replay text becomes timed events and how those events reach the keyboard driver.
 * parseReplay either fills a Replay or returns false and leaves a line number and a message in the
 * ReplayError, and the tests pin both outcomes word for word. Key names are checked separately,
 * from name to number and back. The last test skips the text: it builds press and release events
 * by hand, queues them on the test host and idles until the driver shows each change.
 */
#include "host/replay.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

TEST(Replay, ParsesTimesActionsAndKeys) {
  Replay replay;
  ReplayError error;
  const char* text =
      "#! seed 42\n"
      "#! mode 2\n"
      "# a comment\n"
      "1500 press right   # walk\n"
      "+250 release right\n"
      "+0 tap kp8\n"
      "2000 tap 57\n"
      "2010 capture shots/one.png\n"
      "+0 button 2\n"
      "+5 end\n";
  ASSERT_TRUE(parseReplay(text, replay, error)) << error.line << ": " << error.message;
  EXPECT_EQ(replay.seed, 42u);
  EXPECT_EQ(replay.mode, 2);
  struct Expected {
    std::int64_t time;
    ReplayEvent::Kind kind;
    int key;
  };
  // A "+" time counts from the previous line's own time, so "+250" after 1500 is 1750. A tap
  // becomes a press and a release 50 ms later, yet the next line still counts from the press:
  // "2010 capture" is accepted after the tap at 2000 although that tap's release is at 2050.
  // Events stay in line order, so 2050 stands before 2010 in the list. A button's number travels
  // in the key field.
  const Expected expected[] = {
      {1500, ReplayEvent::Kind::Press, 205}, {1750, ReplayEvent::Kind::Release, 205},
      {1750, ReplayEvent::Kind::Press, 72},  {1800, ReplayEvent::Kind::Release, 72},
      {2000, ReplayEvent::Kind::Press, 57},  {2050, ReplayEvent::Kind::Release, 57},
      {2010, ReplayEvent::Kind::Capture, 0}, {2010, ReplayEvent::Kind::Button, 2},
      {2015, ReplayEvent::Kind::End, 0},
  };
  ASSERT_EQ(replay.events.size(), std::size(expected));
  for (std::size_t i = 0; i < replay.events.size(); ++i) {
    EXPECT_EQ(replay.events[i].timeMs, expected[i].time) << i;
    EXPECT_EQ(replay.events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(replay.events[i].key, expected[i].key) << i;
  }
  EXPECT_EQ(replay.events[6].file, "shots/one.png");
}

TEST(Replay, NamesEveryKeyOfTheFormat) {
  struct Case {
    const char* name;
    int key;
  };
  // A single digit names the digit key, not the key of that number: "1" is 2 and "0" is 11. Longer
  // decimal numbers up to 255 are taken as they stand, and capitals are accepted.
  const Case cases[] = {{"escape", 1}, {"enter", 28},  {"space", 57}, {"up", 200}, {"down", 208},
                        {"left", 203}, {"right", 205}, {"a", 30},     {"m", 50},   {"s", 31},
                        {"z", 44},     {"0", 11},      {"1", 2},      {"9", 10},   {"f1", 59},
                        {"f10", 68},   {"f11", 87},    {"f12", 88},   {"kp0", 82}, {"kp2", 80},
                        {"kp4", 75},   {"kp6", 77},    {"kp8", 72},   {"kp9", 73}, {"156", 156},
                        {"255", 255},  {"SPACE", 57}};
  for (const Case& c : cases) EXPECT_EQ(replayKeyNumber(c.name), c.key) << c.name;
  for (const char* bad : {"0x20", "256", "kp10", "f13", "", "spacebar"}) {
    EXPECT_EQ(replayKeyNumber(bad), -1) << bad;
  }
  // Recorded names must read back as the same key, so key 2 cannot be recorded as a bare "2",
  // which names another key.
  for (int key = 1; key < 256; ++key) {
    EXPECT_EQ(replayKeyNumber(replayKeyName(key)), key) << "recorded name of " << key;
  }
}

TEST(Replay, ReportsTheLineOfEachFault) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // Blank and comment lines count towards the line number. A time that fits 64 bits but passes the
  // clock's limit gets its own message, while one too long for 64 bits is a bad time. Keys 96 and
  // 224 share the low seven bits 0x60, and 0x60 with the release bit 0x80 is 0xE0.
  const Case cases[] = {
      {"abc press a\n", 1, "bad time 'abc'"},
      {"100 press a\n\n50 press b\n", 3, "time 50 is before the previous line's 100"},
      {"100 jump a\n", 1, "unknown action 'jump'"},
      {"100 press\n", 1, "unknown key ''"},
      {"100 press hyper\n", 1, "unknown key 'hyper'"},
      {"100 capture\n", 1, "capture needs a file name"},
      {"100 end now\n", 1, "end takes no argument"},
      {"100 button\n", 1, "unknown button '' (0..14)"},
      {"100 button 15\n", 1, "unknown button '15' (0..14)"},
      {"100 button -1\n", 1, "unknown button '-1' (0..14)"},
      {"100 button x\n", 1, "unknown button 'x' (0..14)"},
      {"-5 press a\n", 1, "bad time '-5'"},
      {"# c\n100\n", 2, "missing action"},
      {"9223372036854775807 tap a\n", 1,
       "time 9223372036854775807 is later than the game clock can reach (9223372036854725 ms)"},
      {"100 press a\n+9223372036854775807 release a\n", 2,
       "time +9223372036854775807 is later than the game clock can reach (9223372036854725 ms)"},
      {"9223372036854725 press a\n+1 release a\n", 2,
       "time +1 is later than the game clock can reach (9223372036854725 ms)"},
      {"99999999999999999999 press a\n", 1, "bad time '99999999999999999999'"},
      {"100 release 96\n", 1,
       "key 96 cannot be sent by a keyboard (its release would be the 0xE0 prefix)"},
      {"100 tap 224\n", 1,
       "key 224 cannot be sent by a keyboard (its release would be the 0xE0 prefix)"},
  };
  for (const Case& c : cases) {
    Replay replay;
    ReplayError error;
    EXPECT_FALSE(parseReplay(c.text, replay, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

TEST(Replay, TheLatestTimeTheClockCanReachIsAccepted) {
  Replay replay;
  ReplayError error;
  EXPECT_TRUE(parseReplay("9223372036854725 tap a\n", replay, error)) << error.message;
  ASSERT_EQ(replay.events.size(), 2u);
  // The limit holds for the time written on the line; the release that a tap adds may lie 50 ms
  // beyond it.
  EXPECT_EQ(replay.events[1].timeMs, kLatestReplayTimeMs + 50);
}

// Every key a replay can name goes down and comes up alone, through the byte stream the
// keyboard driver reads.
TEST(Replay, EachKeyIsPressedAndReleasedAloneThroughTheDriver) {
  TempGameFolder folder;
  TestGame test(folder.root());
  KeyboardDriver& keyboard = test.game->keyboard;
  keyboard.installKeyboard();
  Replay replay;
  std::int64_t t = 0;
  for (int key = 1; key < 256; ++key) {
    // The waiting loop below must skip the same keys, or it would wait for a press that was not
    // queued.
    if (!keyCanBeSent(key)) continue;
    replay.events.push_back({t += 20, ReplayEvent::Kind::Press, key, {}});
    replay.events.push_back({t += 20, ReplayEvent::Kind::Release, key, {}});
  }
  test.host->queueReplay(replay);
  // By now t is the time of the last release. Both waits stop by the game clock, so a lost key
  // ends in a failed check and not in an endless loop.
  for (int key = 1; key < 256; ++key) {
    if (!keyCanBeSent(key)) continue;
    while (!keyboard.isKeyDown(key) && test.host->gameClockMs() < t) test.host->idle();
    // All 256 keys are looked at, so a wrong or extra key going down is caught as well as a
    // missing one.
    for (int other = 0; other < 256; ++other)
      ASSERT_EQ(keyboard.isKeyDown(other), other == key) << "pressing " << key << ": " << other;
    while (keyboard.isKeyDown(key) && test.host->gameClockMs() < t + 20) test.host->idle();
    for (int other = 0; other < 256; ++other)
      ASSERT_FALSE(keyboard.isKeyDown(other)) << "after releasing " << key << ": " << other;
  }
}
