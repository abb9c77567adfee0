/*
 * Counts script runs and open blocks through two scope objects: their constructors raise the
 * counts and their destructors lower them, whichever way the scope is left. Each run's record sits
 * in runs_ at its depth, and the blame searches read those records. stop() then stores the blamed
 * path, or sets stopAll_ when it cannot.
 */
#include "script/nesting_guard.h"

#include "base/ascii_case.h"
#include "base/fixed_field.h"

NestingGuard::RunScope::RunScope(NestingGuard& guard, std::string_view path)
    : guard_(guard), outerStop_(guard.stopRun_) {
  ++guard_.scriptDepth_;
  // The caller must have checked scriptsFull() first, since runs_ ends at index kMaxScriptDepth.
  // Only a view of the path is kept, so its characters must outlive the run.
  guard_.runs_[guard_.scriptDepth_] = ActiveRun{path, nullptr, 0};
  guard_.stopRun_ = false;
}

NestingGuard::RunScope::~RunScope() {
  guard_.runs_[guard_.scriptDepth_] = ActiveRun{};
  --guard_.scriptDepth_;
  guard_.stopRun_ = outerStop_;
  guard_.settleWhenIdle();
}

NestingGuard::BlockScope::BlockScope(NestingGuard& guard)
    : guard_(guard), run_(guard.scriptDepth_) {
  ++guard_.blockDepth_;
  ++guard_.runs_[run_].blocks;
}

NestingGuard::BlockScope::~BlockScope() {
  --guard_.runs_[run_].blocks;
  --guard_.blockDepth_;
  guard_.settleWhenIdle();
}

void NestingGuard::settleWhenIdle() {
  if (scriptDepth_ == 0 && blockDepth_ == 0) stopAll_ = false;
}

bool NestingGuard::isStopped(std::string_view path) const {
  for (int i = 0; i < stoppedCount_; ++i) {
    if (equalsNoCase(fieldText(stoppedFiles_[i], kPathSize), path)) return true;
  }
  return false;
}

std::string_view NestingGuard::mostRepeated(std::string_view attempt) const {
  auto count = [this, attempt](std::string_view path) {
    int n = equalsNoCase(attempt, path) ? 1 : 0;
    for (int i = 1; i <= scriptDepth_; ++i) n += equalsNoCase(runs_[i].path, path) ? 1 : 0;
    return n;
  };
  std::string_view best = attempt;
  int bestCount = count(attempt);
  // Going from the innermost run outward with a strict comparison lets the inner one win a tie.
  for (int i = scriptDepth_; i >= 1; --i) {
    int n = count(runs_[i].path);
    if (n > bestCount) {
      best = runs_[i].path;
      bestCount = n;
    }
  }
  return best;
}

std::string_view NestingGuard::mostBlocks() const {
  int best = scriptDepth_;
  for (int i = scriptDepth_ - 1; i >= 0; --i) {
    if (runs_[i].blocks > runs_[best].blocks) best = i;
  }
  return runs_[best].path;
}

NestingGuard::Stop NestingGuard::stop(std::string_view path) {
  if (isStopped(path)) return Stop::AlreadyStopped;
  // The zero byte needs room too, so 127 characters is the longest path that can be remembered.
  if (stoppedCount_ >= kMaxStoppedFiles || path.size() >= static_cast<std::size_t>(kPathSize)) {
    stopAll_ = true;
    return Stop::EndingAll;
  }
  copyField(stoppedFiles_[stoppedCount_++], kPathSize, path);
  return Stop::Remembered;
}
