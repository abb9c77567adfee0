/*
 * Keeps at most one pending release for each key from 1 to 255; keptCount_ must change with every
 * flag, because releaseDue() skips its scan at 0.
 */
#include "host/tap_hold.h"

bool TapHold::wentDown(int key, std::int64_t nowMs) {
  if (key < 1 || key > 255) return true;
  if (kept_[key]) {
    kept_[key] = false;
    --keptCount_;
    return false;
  }
  downAtMs_[key] = nowMs;
  return true;
}

bool TapHold::letGo(int key, bool seen, std::int64_t nowMs) {
  if (key < 1 || key > 255 || seen || nowMs - downAtMs_[key] >= kLongestHoldMs) return true;
  if (!kept_[key]) {
    kept_[key] = true;
    ++keptCount_;
  }
  return false;
}

void TapHold::forget() {
  kept_.fill(false);
  keptCount_ = 0;
}
