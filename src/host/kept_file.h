#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/file_stamp.h"

// The bytes of a small game file as read once, kept so that a file opened on every frame
// (a person's automatic script) is read from memory until it changes, and what tells
// whether it has: the version of the folder's news it was read under (where the folder
// is watched) or the file's identity, size and times (where it is not).
class KeptFile {
 public:
  // Larger files are read from the file each time they are opened.
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // Reads the regular file at `path` (not through a link, not waiting on a pipe), or
  // learns that it is too large to keep; false when it cannot be read at all.
  bool read(const char* path, std::uint64_t news, std::int64_t now, std::int64_t settleNanos);
  // Whether the file at `path` is still the one read: the same identity, size and times,
  // and read long enough after its last change that a coarse clock cannot hide a newer one.
  bool unchanged(const char* path) const;

  // The bytes, or null for a file too large to keep.
  const std::shared_ptr<const std::string>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  // The news version it was read under.
  std::uint64_t news() const { return news_; }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::uint64_t news_ = 0;
  bool settled_ = false;
  FileStamp stamp_;
};
