#include "host/posix/posix_player_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace {

PlayerStore::Result failureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PlayerStore::Result::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return PlayerStore::Result::ReadOnly;
    default: return PlayerStore::Result::Failed;
  }
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = ENOSPC;
      return false;
    }
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Writes the bytes to a new file and flushes them to the disk; on a failure nothing of
// it stays. Returns 0 or the error.
int writeFlushed(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = 0;
  if (!writeAll(fd, bytes, size) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

// Keeps the file as "<file>.bak": a second name for the same bytes where the file system
// allows it, a flushed copy where it does not.
int keepBackup(const std::string& path) {
  const std::string backup = path + ".bak";
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return errno;
  if (::link(path.c_str(), backup.c_str()) == 0) return 0;
  if (errno == ENOENT) return 0;  // nothing to keep
  std::vector<std::uint8_t> old;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file system without links may not say first that there is nothing to keep.
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    if (got == 0) break;
    old.insert(old.end(), buffer, buffer + got);
  }
  ::close(fd);
  const std::string temporary = backup + ".tmp";
  if (const int error = writeFlushed(temporary, old.data(), old.size()); error != 0) return error;
  if (::rename(temporary.c_str(), backup.c_str()) != 0) return errno;
  return 0;
}

void flushFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PlayerStore::Result PosixPlayerStore::read(std::string_view name, std::vector<std::uint8_t>& bytes,
                                           std::size_t maxBytes) {
  bytes.clear();
  const std::string path = (folder_ / std::string(name)).string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Result::Missing : failureOf(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Result::Failed;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return Result::TooLarge;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  // Read to the end, never past maxBytes, even if the file grows meanwhile.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() >= maxBytes) break;
      bytes.resize(std::min(maxBytes, bytes.size() + 65536));
    }
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return Result::Failed;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(have);
  return Result::Ok;
}

PlayerStore::Result PosixPlayerStore::replace(std::string_view name,
                                              std::span<const std::uint8_t> bytes) {
  // A file-size limit would end the program instead of failing the write.
  std::signal(SIGXFSZ, SIG_IGN);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return failureOf(ec.value());
  const std::string path = (folder_ / std::string(name)).string();
  const std::string temporary = path + ".tmp";
  if (const int error = writeFlushed(temporary, bytes.data(), bytes.size()); error != 0)
    return failureOf(error);
  stepDone(1);
  if (const int error = keepBackup(path); error != 0) {
    ::unlink(temporary.c_str());
    return failureOf(error);
  }
  stepDone(2);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failureOf(error);
  }
  stepDone(3);
  flushFolder(folder_);
  stepDone(4);
  return Result::Ok;
}
