/*
 * Makes real time keep step with the game clock and counts how late the retraces come. `origin_`
 * is the real time at which the game clock reads 0; paceTo asks untilMicros how long is left,
 * sleeps, then enters the lateness in the histogram. A small lag leaves the schedule alone, so
 * that later waits shorten, while a lag over kMaxLagMicros moves it.
 */
#include "host/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>

#include "host/retraces.h"

void LatenessHistogram::add(std::int64_t micros) {
  micros = std::max<std::int64_t>(micros, 0);
  // The last bucket takes everything beyond the others; `max_` keeps the exact worst.
  std::size_t bucket =
      std::min<std::size_t>(static_cast<std::size_t>(micros / kStep), buckets_.size() - 1);
  ++buckets_[bucket];
  ++count_;
  max_ = std::max(max_, micros);
}

std::int64_t LatenessHistogram::percentile(double fraction) const {
  if (count_ == 0) return 0;
  // Rounds up to a whole count: half of 3 is 1.5, which becomes 2, while half of 4 stays 2.
  auto wanted = static_cast<std::int64_t>(fraction * static_cast<double>(count_) + 0.999999);
  wanted = std::clamp<std::int64_t>(wanted, 1, count_);
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    if (seen >= wanted)
      return std::min<std::int64_t>(static_cast<std::int64_t>(i + 1) * kStep, max_);
  }
  return max_;
}

void FramePacer::anchor(std::int64_t micros) {
  origin_ = Clock::now() - std::chrono::microseconds(micros);
  anchored_ = true;
}

std::int64_t FramePacer::untilMicros(std::int64_t micros) {
  if (!anchored_) anchor(micros);
  const std::int64_t left = micros - nowMicros();
  if (-left > kMaxLagMicros) {
    // Moves the schedule later by the lag, so that `micros` is due now and the lost time is not
    // made up in a rush.
    origin_ += std::chrono::microseconds(-left);
    ++reanchors_;
    return 0;
  }
  return left;
}

void FramePacer::sleepUntil(std::int64_t micros) const {
  const Clock::time_point target = origin_ + std::chrono::microseconds(micros);
  for (Clock::time_point now = Clock::now(); now < target; now = Clock::now()) {
    std::this_thread::sleep_for(target - now);
  }
}

void FramePacer::noteRetrace(std::int64_t micros) { retraceLateness_.add(nowMicros() - micros); }

void FramePacer::paceTo(std::int64_t micros) {
  const int before = reanchors_;
  if (untilMicros(micros) > 0) sleepUntil(micros);
  // After a move the lateness would be measured on the new schedule and come out near 0, so it is
  // not counted.
  if (reanchors_ == before && retraces::isBoundary(micros)) noteRetrace(micros);
}

std::string FramePacer::report() const {
  const LatenessHistogram& h = retraceLateness_;
  return "pacing: " + std::to_string(h.count()) + " retraces; late by at most " +
         std::to_string(h.percentile(0.5)) + " us for half, " + std::to_string(h.percentile(0.9)) +
         " us for 90%, " + std::to_string(h.percentile(0.99)) + " us for 99%, " +
         std::to_string(h.maxMicros()) + " us at worst; schedule moved " +
         std::to_string(reanchors_) + " times\n";
}
