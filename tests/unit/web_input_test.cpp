// The browser host's key numbering and its queue of key changes (plain C++, so tested here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/web/dom_key_table.h"
#include "host/web/key_poll_queue.h"

namespace {

struct Delivered {
  int key;
  bool down;
  bool operator==(const Delivered&) const = default;
};

// The time is passed in, so no test here waits on a real clock. Deliveries are kept in callback
// order, and comparing the whole vector therefore checks order, number and direction at once.
std::vector<Delivered> poll(KeyPollQueue& queue, std::int64_t nowMs) {
  std::vector<Delivered> seen;
  queue.poll(nowMs, [&](int key, bool down) { seen.push_back({key, down}); });
  return seen;
}

constexpr int kSpace = 57, kUp = 200, kM = 50;
constexpr auto kKeyboard = KeyPollQueue::kKeyboard;
constexpr auto kTouch = KeyPollQueue::kTouch;

TEST(DomKeyTable, KeysAreNumberedAsOnThePcKeyboard) {
  struct Case {
    const char* code;
    int key;
  } cases[] = {
      {"ArrowUp", 200},      {"ArrowDown", 208}, {"ArrowLeft", 203},    {"ArrowRight", 205},
      {"Numpad8", 72},       {"Numpad2", 80},    {"Space", 57},         {"Enter", 28},
      {"NumpadEnter", 156},  {"Escape", 1},      {"KeyM", 50},          {"KeyS", 31},
      {"ControlRight", 157}, {"F12", 88},        {"IntlBackslash", 86}, {"", 0},
      {"Arrowup", 0},        {"Fn", 0},
  };
  // A code without an entry gives 0, and the match is exact to the letter: ArrowUp is 200 while
  // Arrowup is 0.
  for (const Case& c : cases) EXPECT_EQ(keyNumberForDomCode(c.code), c.key) << c.code;
}

TEST(DomKeyTable, StandardPadButtonsAreTheWindowsButtonsAndKeys) {
  // The browser's standard order (A B X Y, shoulders, triggers, Back, Start, sticks,
  // D-pad, Guide) as the window numbers buttons, and what the default bindings make them.
  struct Case {
    int button;
    int bindingButton;
    int key;
  } cases[] = {{0, 0, 57},    {1, 1, 28}, {2, 2, 31},  {3, 3, 0},     {4, 9, 0},     {6, -1, 0},
               {7, -1, 0},    {8, 4, 1},  {9, 6, 50},  {12, 11, 200}, {13, 12, 208}, {14, 13, 203},
               {15, 14, 205}, {16, 5, 0}, {17, -1, 0}, {-1, -1, 0}};
  const KeyBindings defaults;
  for (const Case& c : cases) {
    // The second check chains both steps, -1 included. Pad button 8 becomes binding button 4 and
    // then key 1, the number of Escape; button 3 keeps its number but has no default key, so it
    // gives 0.
    EXPECT_EQ(bindingButtonForStandardPadButton(c.button), c.bindingButton) << c.button;
    EXPECT_EQ(defaults.translateButton(bindingButtonForStandardPadButton(c.button)), c.key)
        << c.button;
  }
}

TEST(KeyPollQueue, ATapShorterThanAReplaysTapIsHeldAsLongAsOne) {
  for (auto source : {kKeyboard, kTouch}) {
    KeyPollQueue queue;
    queue.change(kSpace, source, true);
    queue.change(kSpace, source, false);
    EXPECT_EQ(poll(queue, 1000), (std::vector<Delivered>{{kSpace, true}}));
    // The press was delivered at 1000, so the waiting release is due 50 ms later: 1049 is one too
    // early and 1050 is enough. The time counts from the poll, as change takes none.
    for (std::int64_t at : {1016, 1033, 1049}) {
      EXPECT_EQ(poll(queue, at), std::vector<Delivered>{}) << at;
      EXPECT_TRUE(queue.held(kSpace)) << at;
    }
    EXPECT_EQ(poll(queue, 1050), (std::vector<Delivered>{{kSpace, false}}));
    EXPECT_EQ(poll(queue, 1066), std::vector<Delivered>{});
  }
}

TEST(KeyPollQueue, AKeyHeldLongerComesUpAtOnce) {
  KeyPollQueue queue;
  queue.change(kUp, kKeyboard, true);
  EXPECT_EQ(poll(queue, 0), (std::vector<Delivered>{{kUp, true}}));
  queue.change(kUp, kKeyboard, false);
  EXPECT_EQ(poll(queue, 51), (std::vector<Delivered>{{kUp, false}}));
}

TEST(KeyPollQueue, TwoQuickTapsAreTwoTapsInOrder) {
  KeyPollQueue queue;
  queue.change(kSpace, kKeyboard, true);
  queue.change(kSpace, kKeyboard, false);
  queue.change(kUp, kKeyboard, true);
  queue.change(kSpace, kKeyboard, true);
  queue.change(kSpace, kKeyboard, false);
  queue.change(kUp, kKeyboard, false);
  // The second Space press can't go out yet, because the first release still waits; Up passes it.
  // At 50 both releases are due and the second press follows its release at once, which starts a
  // new 50 ms that end at 100.
  EXPECT_EQ(poll(queue, 0), (std::vector<Delivered>{{kSpace, true}, {kUp, true}}));
  EXPECT_EQ(poll(queue, 50),
            (std::vector<Delivered>{{kSpace, false}, {kSpace, true}, {kUp, false}}));
  EXPECT_EQ(poll(queue, 67), std::vector<Delivered>{});
  EXPECT_EQ(poll(queue, 100), (std::vector<Delivered>{{kSpace, false}}));
}

TEST(KeyPollQueue, AKeyIsHeldWhileAnyOfItsSourcesHoldsIt) {
  KeyPollQueue queue;
  queue.change(kUp, kKeyboard, true);
  EXPECT_EQ(poll(queue, 0), (std::vector<Delivered>{{kUp, true}}));
  // A second source adds no second press, and the keyboard's release changes nothing while touch
  // still holds the key. Only the last source to let go brings it up.
  queue.change(kUp, kTouch, true);
  queue.change(kUp, kKeyboard, false);
  EXPECT_EQ(poll(queue, 100), std::vector<Delivered>{});
  queue.change(kUp, kTouch, false);
  EXPECT_EQ(poll(queue, 200), (std::vector<Delivered>{{kUp, false}}));
}

TEST(KeyPollQueue, LosingFocusLetsGoOfEverythingAndAFreshPressLastsATap) {
  KeyPollQueue queue;
  queue.change(kUp, kKeyboard, true);
  queue.change(kSpace, kTouch, true);
  EXPECT_EQ(poll(queue, 0).size(), 2u);
  // M is pressed but not yet polled when everything is let go, so its press still goes out at 100
  // and its release waits until 150. Up and Space came down at 0 and may come up at 100.
  queue.change(kM, kKeyboard, true);
  queue.releaseAll();
  EXPECT_EQ(poll(queue, 100), (std::vector<Delivered>{{kM, true}, {kSpace, false}, {kUp, false}}));
  EXPECT_EQ(poll(queue, 150), (std::vector<Delivered>{{kM, false}}));
  EXPECT_FALSE(queue.held(kUp) || queue.held(kSpace) || queue.held(kM));
}

TEST(KeyPollQueue, AnUnpluggedPadLetsGoOnlyOfWhatItHeld) {
  KeyPollQueue queue;
  queue.change(kUp, KeyPollQueue::kPadStick, true);
  queue.change(kSpace, KeyPollQueue::kPadButton, true);
  queue.change(kSpace, kKeyboard, true);
  // This poll delivers the presses, so that the next one shows the releases alone. Space keeps a
  // keyboard holder besides the pad button and stays down.
  poll(queue, 0);
  queue.releaseSources(KeyPollQueue::kPadButton | KeyPollQueue::kPadStick);
  EXPECT_EQ(poll(queue, 100), (std::vector<Delivered>{{kUp, false}}));
  EXPECT_TRUE(queue.held(kSpace));
}

TEST(KeyPollQueue, ForgottenKeysSayNothingMoreAndComeDownAfresh) {
  // Bindings changed: the host lets go of the game's keys itself; a held key and a short
  // tap waiting to come up must not come up again, nor hold the key against a new press.
  KeyPollQueue queue;
  queue.change(kUp, kKeyboard, true);
  queue.change(kSpace, kKeyboard, true);
  queue.change(kSpace, kKeyboard, false);
  EXPECT_EQ(poll(queue, 0), (std::vector<Delivered>{{kUp, true}, {kSpace, true}}));
  queue.forget();
  EXPECT_FALSE(queue.held(kUp) || queue.held(kSpace));
  queue.change(kUp, kKeyboard, false);
  EXPECT_EQ(poll(queue, 100), std::vector<Delivered>{});
  queue.change(kSpace, kKeyboard, true);
  EXPECT_EQ(poll(queue, 200), (std::vector<Delivered>{{kSpace, true}}));
}

TEST(KeyPollQueue, AutoRepeatSendsTheMakeCodeOnlyForAHeldKey) {
  KeyPollQueue queue;
  queue.repeat(kUp);
  EXPECT_EQ(poll(queue, 0), std::vector<Delivered>{});
  queue.change(kUp, kKeyboard, true);
  // Being held counts from the change, not from the poll: the press isn't delivered yet, but the
  // repeat is accepted and follows it as a second down.
  queue.repeat(kUp);
  EXPECT_EQ(poll(queue, 0), (std::vector<Delivered>{{kUp, true}, {kUp, true}}));
  // Numbers 0 and 256 lie outside the accepted range, and M was not pressed, so none of the three
  // reaches the callback.
  queue.change(0, kKeyboard, true);
  queue.change(256, kKeyboard, true);
  queue.change(kM, kKeyboard, false);
  EXPECT_EQ(poll(queue, 100), std::vector<Delivered>{});
}

}  // namespace
