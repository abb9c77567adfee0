/*
 * Writes a heading and then one line of four columns for each retrace; until a file is open,
 * retrace() does nothing.
 */
#include "host/sdl/frame_log.h"

#include "host/open_file.h"

FrameLog::~FrameLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FrameLog::open(const std::string& path) {
  file_ = openFile(path, "wb");
  if (file_ == nullptr) return false;
  std::fputs("# due_us woke_us shown_us drawn\n", file_);
  return true;
}

void FrameLog::retrace(std::int64_t dueMicros, std::int64_t wokeMicros, std::int64_t shownMicros,
                       bool drawn) {
  if (file_ == nullptr) return;
  // %lld needs long long, which std::int64_t is not on every platform.
  std::fprintf(file_, "%lld %lld %lld %d\n", static_cast<long long>(dueMicros),
               static_cast<long long>(wokeMicros), static_cast<long long>(shownMicros),
               drawn ? 1 : 0);
}
