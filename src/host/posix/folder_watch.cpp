/*
 * Reports changes in watched folders through one inotify descriptor that never blocks. Folders are
 * added one by one, and take() empties the queue and sums it up as news of files, of listings, or
 * of a lost watch. After a read error the descriptor is closed for good: adding folders then fails
 * and each take() reports the loss.
 */
#include "host/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class InotifyWatch : public FolderWatch {
 public:
  explicit InotifyWatch(int fd) : fd_(fd) {}
  ~InotifyWatch() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // Covers this folder only, not those inside it; a path that is a link or no folder is refused.
  bool watch(const std::string& path) override {
    return fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(),
                                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                               IN_DELETE_SELF | IN_MOVE_SELF | IN_MODIFY |
                                               IN_ATTRIB | IN_ONLYDIR | IN_DONT_FOLLOW) >= 0;
  }

  News take() override {
    News found;
    if (fd_ < 0) {
      found.lost = true;
      return found;
    }
    alignas(inotify_event) char news[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, news, sizeof news);
      if (got > 0) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
          inotify_event event;
          std::memcpy(&event, news + at, sizeof event);
          // A file's own change is news of a file; anything else (an entry made,
          // removed or renamed, a watched folder gone, news overflowed) of a listing.
          const bool aboutAFile =
              event.len > 0 && (event.mask & ~(IN_MODIFY | IN_ATTRIB | IN_ISDIR)) == 0;
          (aboutAFile ? found.files : found.listings) = true;
          // The name follows its event: 16 bytes of event with a len of 16 put the next one 32
          // further on.
          at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
        // Reads again until the queue is empty, so one call gathers several buffers.
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        ::close(fd_);
        // Also keeps the destructor from closing the descriptor a second time.
        fd_ = -1;
        found.lost = true;
      }
      return found;
    }
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<FolderWatch> FolderWatch::start() {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<InotifyWatch>(fd);
}
