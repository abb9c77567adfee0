/*
 * Opens a file and only then examines it through its descriptor, so that the checks and the stamp
 * concern the very file that will be read, even if the path is given to another meanwhile.
 */
#include "host/posix/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

std::int64_t nanos(const struct timespec& t) {
  // Widened first, since 3 s and 5 ns already make 3000000005, too much for 32 signed bits.
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int openRegularFile(const char* path, struct stat& info) {
  // Not blocking, so that a pipe is refused instead of waited on.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

FileStamp stampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
  stamp.modifiedNanos = nanos(info.st_mtim);
  stamp.changedNanos = nanos(info.st_ctim);
  return stamp;
}
