// The browser's file system cannot watch folders. Saying so lets the game-folder lookup
// fall back on checking each folder's times, as it does wherever watching is refused.
#include <sys/inotify.h>

#include <cerrno>
#include <cstdint>

extern "C" int inotify_init1(int) {
  errno = ENOSYS;
  return -1;
}

extern "C" int inotify_add_watch(int, const char*, uint32_t) {
  errno = ENOSYS;
  return -1;
}
