#include "host/posix/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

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
