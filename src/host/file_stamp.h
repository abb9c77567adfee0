#pragma once

#include <algorithm>
#include <cstdint>

// What tells whether a file or a folder is still the one looked at before: which file it
// is (its device and its number there), its size, and its modification and change times
// in nanoseconds. A folder's size is left 0: its times already move with its entries.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNanos = 0;
  std::int64_t changedNanos = 0;

  bool operator==(const FileStamp&) const = default;
  std::int64_t lastChangeNanos() const { return std::max(modifiedNanos, changedNanos); }
};
