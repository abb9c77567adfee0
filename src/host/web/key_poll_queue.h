#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Key changes from the browser's events (keyboard, gamepad, touch buttons), kept in order
// until the host's next poll, where they reach the game.
//
// A key is held while any of its sources holds it. A key comes up no sooner than a
// replay's tap would, kShortestTapMs of the game clock after it went down, so that a tap
// shorter than that (a touch on a button, a quick key) is seen by the game however many
// waits it makes between two looks at its keys.
class KeyPollQueue {
 public:
  static constexpr std::int64_t kShortestTapMs = 50;

  enum Source : std::uint8_t {
    kKeyboard = 1,
    kPadButton = 2,
    kPadStick = 4,
    kTouch = 8,
    kAllSources = 0xFF,
  };

  // `source` holds (down) or lets go of `key` (1..255; other numbers are ignored).
  void change(int key, std::uint8_t source, bool down);
  // The keyboard's auto-repeat: the make code again, for a key that is still held.
  void repeat(int key);
  // Every source lets go of every key (focus lost).
  void releaseAll();
  // Every key `sources` hold is let go of (a gamepad unplugged).
  void releaseSources(std::uint8_t sources);
  // Forgets what holds every key, and the short taps waiting to come up, without telling
  // anyone (the game's keys are let go elsewhere, as when the bindings change).
  void forget();

  // Applies what was queued, in order, at game-clock time `nowMs`; `deliver` is told each
  // make or break code.
  void poll(std::int64_t nowMs, const std::function<void(int key, bool down)>& deliver);

  bool held(int key) const { return key >= 1 && key <= 255 && sources_[key] != 0; }
  bool empty() const { return queued_.empty() && deferred_.empty(); }

 private:
  enum class Kind : std::uint8_t { Down, Up, Repeat, UpEverywhere };
  struct Change {
    Kind kind;
    std::uint8_t key;
    std::uint8_t sources;
  };

  void apply(const Change& change, std::int64_t nowMs,
             const std::function<void(int, bool)>& deliver);

  std::vector<Change> queued_;
  std::vector<Change> deferred_;
  std::vector<Change> taking_;
  std::array<std::uint8_t, 256> sources_{};
  std::array<std::int64_t, 256> downAtMs_{};
  std::array<bool, 256> deferring_{};  // the rest of this key's changes wait for a later poll
};
