#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/file_stamp.h"

// A game file opened for reading the way the game reads them: only a regular file, never
// through a link, never waiting on a pipe under a game file's name. Each platform's folder
// implements it with its own calls.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False (and nothing open) unless `path` names a regular file that can be read.
  bool open(const char* path);
  void close();
  bool isOpen() const { return handle_ != kClosed; }
  // The file as it was when opened.
  const FileStamp& stamp() const { return stamp_; }
  // Reads up to `count` bytes: how many were read, 0 at the end, -1 on an error.
  std::ptrdiff_t read(void* destination, std::size_t count);

  // The stamp of the regular file at `path` (a link is not followed), or none.
  static std::optional<FileStamp> stampAt(const char* path);

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
  FileStamp stamp_;
};
