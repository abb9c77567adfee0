#pragma once

// While one lives, what the process writes to standard error goes nowhere: for the moment
// a system library is asked for a device and may print its own lines (ALSA lists every
// card it could not find), where the program says in one line what it means for the
// player. Each platform's folder tells how.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};
