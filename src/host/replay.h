#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a replay file, as the host delivers it.
struct ReplayEvent {
  // Button: a gamepad button pressed while the game waits for one to bind (Config's
  // "New key"); pad buttons at any other time reach the game, and a recording, as the
  // keys they are bound to.
  enum class Kind { Press, Release, Button, Capture, CaptureAudio, End };
  std::int64_t timeMs = 0;
  Kind kind = Kind::Press;
  int key = 0;                // Press, Release; the button's number for Button
  std::string file;           // Capture, CaptureAudio
  std::int64_t lengthMs = 0;  // CaptureAudio: how much of the mix from now
};

// A parsed replay: the events in delivery order, and what a recording says of its run.
struct Replay {
  std::vector<ReplayEvent> events;
  std::optional<unsigned> seed;
  std::optional<int> mode;
};

struct ReplayError {
  int line;
  std::string message;
};

// The latest time a replay line may name: beyond it the game clock, counted in
// microseconds in 64 bits, could not reach it (a tap's release comes 50 ms later still).
constexpr std::int64_t kLatestReplayTimeMs = INT64_MAX / 1000 - 50;

// The longest stretch of the mix a capture-audio line writes: what one WAV file holds.
constexpr std::int64_t kLongestAudioCaptureMs = 6 * 3600 * 1000;

// Key numbers that no keyboard can send through the controller: the release of 96 (0x60)
// would be the byte 0xE0, the prefix of the extended keys, and 224 is 96 with that prefix.
constexpr bool keyCanBeSent(int key) { return key >= 1 && key <= 255 && (key & 0x7F) != 0x60; }

// Parses replay text. On a fault, returns false and fills `error` with the line and what
// is wrong; `replay` is then incomplete.
bool parseReplay(std::string_view text, Replay& replay, ReplayError& error);

// The key number of a key name (escape, a, f1, kp8, 203, ...), or -1.
int replayKeyNumber(std::string_view name);

// The name a recording writes for a key number: a name where one exists, else the number.
std::string replayKeyName(int key);
