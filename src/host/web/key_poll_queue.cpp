/*
 * Queues changes as they arrive and applies them in order at poll. sources_ has a bit for each
 * source holding a key, so a make code is delivered when the first bit is set and a break code
 * when the last is cleared. A release that comes too soon goes to deferred_, and the key's later
 * changes follow it there to keep their order.
 */
#include "host/web/key_poll_queue.h"

#include <algorithm>

void KeyPollQueue::change(int key, std::uint8_t source, bool down) {
  if (key < 1 || key > 255 || source == 0) return;
  queued_.push_back({down ? Kind::Down : Kind::Up, static_cast<std::uint8_t>(key), source});
}

void KeyPollQueue::repeat(int key) {
  if (key < 1 || key > 255) return;
  queued_.push_back({Kind::Repeat, static_cast<std::uint8_t>(key), 0});
}

void KeyPollQueue::releaseAll() { releaseSources(kAllSources); }

void KeyPollQueue::releaseSources(std::uint8_t sources) {
  queued_.push_back({Kind::UpEverywhere, 0, sources});
}

void KeyPollQueue::forget() {
  sources_.fill(0);
  deferred_.clear();
}

void KeyPollQueue::poll(std::int64_t nowMs,
                        const std::function<void(int key, bool down)>& deliver) {
  // What waited from the last poll comes first, then what came since.
  taking_.clear();
  // Empties deferred_ before the loop, since apply adds to it while taking_ is being read.
  taking_.swap(deferred_);
  taking_.insert(taking_.end(), queued_.begin(), queued_.end());
  queued_.clear();
  deferring_.fill(false);
  for (const Change& change : taking_) {
    if (change.kind == Kind::UpEverywhere) {
      // One change per key, so that a key pressed at this poll can wait on its own.
      for (int key = 1; key < 256; ++key) {
        // A deferring key counts even if none of these sources holds it yet, as a press may be
        // waiting.
        if ((sources_[key] & change.sources) != 0 || deferring_[key]) {
          apply({Kind::Up, static_cast<std::uint8_t>(key), change.sources}, nowMs, deliver);
        }
      }
      continue;
    }
    apply(change, nowMs, deliver);
  }
}

void KeyPollQueue::apply(const Change& change, std::int64_t nowMs,
                         const std::function<void(int, bool)>& deliver) {
  const int key = change.key;
  if (deferring_[key]) {
    deferred_.push_back(change);
    return;
  }
  std::uint8_t& held = sources_[key];
  switch (change.kind) {
    case Kind::Down:
      if (held == 0) {
        deliver(key, true);
        downAtMs_[key] = nowMs;
      }
      held = static_cast<std::uint8_t>(held | change.sources);
      break;
    case Kind::Up: {
      const auto left = static_cast<std::uint8_t>(held & ~change.sources);
      // Pressed at a poll at 1000 ms and let go at 1030, the key stays held; at 1050, 50 < 50 is
      // false and it comes up.
      if (held != 0 && left == 0 && nowMs - downAtMs_[key] < kShortestTapMs) {
        // Down for less than a tap: it comes up at a later poll.
        deferring_[key] = true;
        deferred_.push_back(change);
        break;
      }
      if (held != 0 && left == 0) deliver(key, false);
      held = left;
      break;
    }
    case Kind::Repeat:
      if (held != 0) deliver(key, true);
      break;
    case Kind::UpEverywhere: break;
  }
}
