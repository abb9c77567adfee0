#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// One line per retrace, for measuring how the frames keep to the schedule: when the
// retrace was due, when its wait came back and when its frame was on the screen (real
// time as game-clock microseconds), and whether a new frame went to the screen there.
// An undrawn retrace gives its wait's return as its time on the screen.
class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // False (and nothing written) when the file cannot be made.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  void retrace(std::int64_t dueMicros, std::int64_t wokeMicros, std::int64_t shownMicros,
               bool drawn);

 private:
  std::FILE* file_ = nullptr;
};
