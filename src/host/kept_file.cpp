/*
 * Reads a small file into memory along with its stamp, so that a later check needs only a fresh
 * stamp of the path to tell whether the bytes still hold.
 */
#include "host/kept_file.h"

#include "host/read_only_file.h"

bool KeptFile::read(const char* path, std::uint64_t news, std::int64_t now,
                    std::int64_t settleNanos) {
  bytes_.reset();
  ReadOnlyFile file;
  if (!file.open(path)) return false;
  const FileStamp& stamp = file.stamp();
  if (static_cast<std::uint64_t>(stamp.size) <= kMaxBytes) {
    // One byte more than the size says, to see a file that grew since.
    std::string text(static_cast<std::size_t>(stamp.size) + 1, '\0');
    std::size_t n = 0;
    while (n < text.size()) {
      const std::ptrdiff_t got = file.read(text.data() + n, text.size() - n);
      if (got < 0) return false;
      if (got == 0) break;
      n += static_cast<std::size_t>(got);
    }
    text.resize(n);
    // A file can grow past the limit while it is read: 65536 bytes stamped and 65537 read leave
    // bytes_ null, though read() succeeds.
    if (n <= kMaxBytes) bytes_ = std::make_shared<const std::string>(std::move(text));
  }
  news_ = news;
  stamp_ = stamp;
  // With a settle time of 40, a change at 100 read at 120 is not settled, and unchanged() then
  // refuses at once.
  settled_ = now - stamp_.lastChangeNanos() >= settleNanos;
  return true;
}

bool KeptFile::unchanged(const char* path) const {
  if (!settled_) return false;
  const std::optional<FileStamp> now = ReadOnlyFile::stampAt(path);
  return now && *now == stamp_;
}
