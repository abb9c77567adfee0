/*
 * Reads a regular file through one descriptor, checked by openRegularFile and stamped as it was
 * opened; a new open() first closes the old one.
 */
#include "host/read_only_file.h"

#include <unistd.h>

#include <cerrno>

#include "host/posix/regular_file.h"

bool ReadOnlyFile::open(const char* path) {
  close();
  struct stat info {};
  const int fd = openRegularFile(path, info);
  if (fd < 0) return false;
  handle_ = fd;
  stamp_ = stampOf(info);
  return true;
}

void ReadOnlyFile::close() {
  if (handle_ == kClosed) return;
  ::close(static_cast<int>(handle_));
  // Lets the destructor's own close() do nothing after this.
  handle_ = kClosed;
}

std::ptrdiff_t ReadOnlyFile::read(void* destination, std::size_t count) {
  if (handle_ == kClosed) return -1;
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), destination, count);
    // A signal came before any byte was read: ask again rather than report an error.
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

std::optional<FileStamp> ReadOnlyFile::stampAt(const char* path) {
  struct stat info {};
  if (::lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return stampOf(info);
}
