/*
 * Checks what stands under the target's name, writes the bytes to a newly created file beside it
 * and renames that into place as the last step. Each failure before the rename leaves the target's
 * name alone, and once the temporary file exists a failure also unlinks it.
 */
#include "host/file_replacer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Keeps the temporary names of one process apart, also between threads.
std::atomic<unsigned> temporaryCounter{0};

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, bytes, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write() may take only part of the bytes; go on from where it stopped.
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

bool replaceFile(const std::filesystem::path& target, const void* bytes, std::size_t size,
                 std::string& whyNot) {
  struct stat existing {};
  // lstat looks at a link itself instead of following it, so a link is refused below.
  if (::lstat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      whyNot = "it exists and is not a regular file";
      return false;
    }
  } else if (errno != ENOENT) {
    whyNot = std::strerror(errno);
    return false;
  }

  // A name of this process's own in the same folder, so that the rename stays on one file
  // system; O_EXCL never opens anything that was already there.
  int fd = -1;
  std::filesystem::path temporary;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = target;
    temporary += "." + std::to_string(::getpid()) + "-" +
                 std::to_string(temporaryCounter.fetch_add(1)) + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with the next counter value.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    whyNot = std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
    return false;
  }
  const bool written = writeAll(fd, static_cast<const unsigned char*>(bytes), size);
  // Saved before close(), which may overwrite errno.
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    whyNot = std::strerror(written ? errno : writeError);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    whyNot = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
