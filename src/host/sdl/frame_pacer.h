#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

// How late a run of waits came back, in 10-microsecond steps (no allocation per frame).
class LatenessHistogram {
 public:
  void add(std::int64_t micros);
  std::int64_t count() const { return count_; }
  // The lateness that `fraction` (0..1) of the waits did not exceed, in microseconds.
  std::int64_t percentile(double fraction) const;
  std::int64_t maxMicros() const { return max_; }

 private:
  static constexpr int kStep = 10;
  std::array<std::int64_t, 2000> buckets_{};  // the last one holds everything beyond
  std::int64_t count_ = 0;
  std::int64_t max_ = 0;
};

// Keeps the game clock on real time with a steady clock, whatever the monitor does.
// Every wait sleeps: the system's sleep overshoots by tens of microseconds, well inside
// the millisecond a retrace may be late.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // From now on, real time now is game-clock time `micros`.
  void anchor(std::int64_t micros);
  // Waits until real time reaches game-clock time `micros` (and, at a retrace, notes how
  // late it came).
  void paceTo(std::int64_t micros);
  // Real time left until game-clock time `micros`. A game further behind than
  // kMaxLagMicros moves the schedule on from now instead, and has no time left.
  std::int64_t untilMicros(std::int64_t micros);
  // Sleeps until game-clock time `micros`, if it is still to come.
  void sleepUntil(std::int64_t micros) const;
  // Notes how late a retrace wait came back.
  void noteRetrace(std::int64_t micros);

  // Real time now, as game-clock microseconds.
  std::int64_t nowMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin_).count();
  }

  const LatenessHistogram& retraceLateness() const { return retraceLateness_; }
  int reanchorCount() const { return reanchors_; }
  // One line on how closely the retraces kept to the schedule.
  std::string report() const;

  // A game that falls further behind than this (a long load, a dragged window) is not
  // hurried to catch up: the schedule moves on from now instead.
  static constexpr std::int64_t kMaxLagMicros = 50000;

 private:
  Clock::time_point origin_{};
  bool anchored_ = false;
  int reanchors_ = 0;
  LatenessHistogram retraceLateness_;
};
