#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

// Writes what reached the game's keyboard as a replay file: "#! seed N" and "#! mode M"
// first, then "<ms> press K" / "<ms> release K" on the game clock (and "<ms> button N" for
// a gamepad button that a binding took). Every line is flushed
// at once, so a crash or a closed window still leaves a file that replays up to there.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Creates (or empties) the file; false when it cannot be written.
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return file_ != nullptr; }

  // Writes the lines that say how the run was made (once; later calls do nothing).
  void start(std::optional<std::uint32_t> seed, std::optional<int> mode);
  // A key as the game now sees it; only a change of state makes a line, so the
  // keyboard's auto-repeat adds nothing.
  void key(std::int64_t ms, int key, bool down);
  // A gamepad button that a binding took: "<ms> button N".
  void button(std::int64_t ms, int button);
  // The run ended here (the window was closed).
  void end(std::int64_t ms);
  void close();

  // Set when a write failed; recording stopped there.
  const std::string& failure() const { return failure_; }

 private:
  void writeLine(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string name_;
  bool started_ = false;
  std::array<bool, 256> down_{};
  std::string failure_;
};
