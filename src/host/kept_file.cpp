/*
 * Loads a small file whole into a shared string and records the device, inode, size and times that
 * came with its opening, so that a later lstat can tell whether the copy still matches. The size
 * seen at opening decides whether bytes are read, and the read loop then checks it against what
 * really arrives.
 */
#include "host/kept_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/posix/regular_file.h"

namespace {

std::int64_t nanos(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

bool KeptFile::read(const char* path, std::uint64_t news, std::int64_t now,
                    std::int64_t settleNanos) {
  bytes_.reset();
  struct stat info {};
  const int fd = openRegularFile(path, info);
  if (fd < 0) return false;
  bool ok = true;
  if (static_cast<std::uint64_t>(info.st_size) <= kMaxBytes) {
    // One byte more than the size says, to see a file that grew since.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t n = 0;
    while (n < text.size()) {
      const ssize_t got = ::read(fd, text.data() + n, text.size() - n);
      if (got > 0) {
        n += static_cast<std::size_t>(got);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      // Zero is the end of the file, perhaps sooner than the size said; an error other than an
      // interrupted call fails the whole read.
      ok = got == 0;
      break;
    }
    text.resize(n);
    // A 65536-byte file that grew gives n = 65537, so no bytes are kept although the read
    // succeeds.
    if (ok && n <= kMaxBytes) bytes_ = std::make_shared<const std::string>(std::move(text));
  }
  ::close(fd);
  if (!ok) return false;
  news_ = news;
  device_ = static_cast<std::uint64_t>(info.st_dev);
  inode_ = static_cast<std::uint64_t>(info.st_ino);
  length_ = static_cast<std::int64_t>(info.st_size);
  modified_ = nanos(info.st_mtim);
  changed_ = nanos(info.st_ctim);
  // Counted from the later time: with 2 s to settle, a change 1.5 s before `now` makes unchanged()
  // answer false.
  settled_ = now - std::max(modified_, changed_) >= settleNanos;
  return true;
}

bool KeptFile::unchanged(const char* path) const {
  if (!settled_) return false;
  struct stat info {};
  if (::lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return static_cast<std::uint64_t>(info.st_dev) == device_ &&
         static_cast<std::uint64_t>(info.st_ino) == inode_ &&
         static_cast<std::int64_t>(info.st_size) == length_ && nanos(info.st_mtim) == modified_ &&
         nanos(info.st_ctim) == changed_;
}
