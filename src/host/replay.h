#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a replay file, as the host delivers it.
struct ReplayEvent {
  enum class Kind { Press, Release, Capture, End };
  std::int64_t timeMs = 0;
  Kind kind = Kind::Press;
  int key = 0;          // Press, Release
  std::string file;     // Capture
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

// Parses replay text. On a fault, returns false and fills `error` with the line and what
// is wrong; `replay` is then incomplete.
bool parseReplay(std::string_view text, Replay& replay, ReplayError& error);

// The key number of a key name (escape, a, f1, kp8, 203, ...), or -1.
int replayKeyNumber(std::string_view name);

// The name a recording writes for a key number: a name where one exists, else the number.
std::string replayKeyName(int key);
