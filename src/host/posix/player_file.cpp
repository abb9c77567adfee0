#include "host/player_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/temporary_name.h"

namespace {

PlayerFileResult failureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PlayerFileResult::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return PlayerFileResult::ReadOnly;
    default: return PlayerFileResult::Failed;
  }
}

PlayerFileResult failed(int error, std::string* whyNot, const char* doing = nullptr) {
  if (whyNot != nullptr) *whyNot = doing != nullptr ? std::string(doing) + ": " : std::string();
  if (whyNot != nullptr) *whyNot += std::strerror(error);
  return failureOf(error);
}

// A name beside `file` that no writer has used.
std::string temporaryName(const std::string& file) {
  return file + temporaryNameTail(static_cast<unsigned long>(::getpid()));
}

// Creates a new file under a fresh temporary name; O_EXCL with O_NOFOLLOW never opens
// anything that stood there already, be it a file or a link. -1 with errno on failure.
int createFresh(const std::string& file, std::string& temporary) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    temporary = temporaryName(file);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// 0, or the error. A write that takes nothing is a full disk, not a reason to try again.
int writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return ENOSPC;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return 0;
}

// The bytes under a fresh temporary name beside `file`, flushed if asked; nothing of it
// stays on a failure. 0 or the error.
int writeTemporary(const std::string& file, std::span<const std::uint8_t> bytes, bool flush,
                   std::string& temporary) {
  const int fd = createFresh(file, temporary);
  if (fd < 0) return errno;
  int error = writeAll(fd, bytes.data(), bytes.size());
  if (error == 0 && flush && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// Reads a regular file whole, at most maxBytes; never follows a link, never waits on a pipe.
PlayerFileResult readRegular(const std::string& path, std::vector<std::uint8_t>& bytes,
                             std::size_t maxBytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PlayerFileResult::Missing;
    return errno == ELOOP ? PlayerFileResult::NotAFile : PlayerFileResult::Failed;
  }
  struct stat info {};
  PlayerFileResult result = PlayerFileResult::Ok;
  if (::fstat(fd, &info) != 0) {
    result = PlayerFileResult::Failed;
  } else if (!S_ISREG(info.st_mode)) {
    result = PlayerFileResult::NotAFile;
  } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    result = PlayerFileResult::TooLarge;
  }
  if (result != PlayerFileResult::Ok) {
    ::close(fd);
    return result;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  // To the end, never past maxBytes, even if the file grows meanwhile.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() >= maxBytes) break;
      bytes.resize(std::min(maxBytes, bytes.size() + 65536));
    }
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      bytes.clear();
      return PlayerFileResult::Failed;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(have);
  return PlayerFileResult::Ok;
}

// Keeps the file as "<file>.bak": a second name for its bytes where the file system has
// links, else a flushed copy; either is made under a fresh name and renamed over the old
// backup, so that there is always a whole one. 0 or the error; nothing to keep is no error.
int keepBackup(const std::string& file) {
  const std::string backup = file + ".bak";
  std::string temporary;
  for (int attempt = 0; attempt < 32; ++attempt) {
    temporary = temporaryName(backup);
    if (::link(file.c_str(), temporary.c_str()) == 0) {
      const int error = ::rename(temporary.c_str(), backup.c_str()) == 0 ? 0 : errno;
      // A rename between two names of one file (another copy of the game kept the same
      // file as .bak a moment ago) does nothing and leaves both: the second goes.
      ::unlink(temporary.c_str());
      return error;
    }
    if (errno == ENOENT) return 0;
    if (errno != EEXIST) break;
  }
  std::vector<std::uint8_t> old;
  switch (readRegular(file, old, std::size_t{1} << 31)) {
    case PlayerFileResult::Ok: break;
    case PlayerFileResult::Missing: return 0;
    default: return EIO;
  }
  if (const int error = writeTemporary(backup, old, true, temporary); error != 0) return error;
  if (::rename(temporary.c_str(), backup.c_str()) == 0) return 0;
  const int error = errno;
  ::unlink(temporary.c_str());
  return error;
}

void flushFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PlayerFileResult writePlayerFile(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> bytes, const PlayerFileWrite& how,
                                 std::string* whyNot) {
  // A file-size limit would end the program instead of failing the write.
  static std::once_flag ignoreSizeSignal;
  std::call_once(ignoreSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });
  const auto step = [&](int done) {
    if (how.afterStep != nullptr) how.afterStep(done);
  };
  const std::string path = file.string();
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      if (whyNot != nullptr) *whyNot = "it exists and is not a regular file";
      return PlayerFileResult::NotAFile;
    }
  } else if (errno != ENOENT) {
    return failed(errno, whyNot);
  }

  std::string temporary;
  if (const int error = writeTemporary(path, bytes, how.flush, temporary); error != 0)
    return failed(error, whyNot, "cannot write a new file beside it");
  step(1);
  if (how.keepBackup) {
    if (const int error = keepBackup(path); error != 0) {
      ::unlink(temporary.c_str());
      return failed(error, whyNot, "cannot keep the old file as .bak");
    }
  }
  step(2);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failed(error, whyNot);
  }
  step(3);
  if (how.flush) flushFolder(file.parent_path());
  step(4);
  return PlayerFileResult::Ok;
}

PlayerFileResult readPlayerFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes) {
  return readRegular(file.string(), bytes, maxBytes);
}
