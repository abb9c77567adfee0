#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game-folder lookup of files to read, with the folders' listings kept between
// lookups. It answers exactly as resolveGamePath does for reading, on the same rules
// (gamepath): each component matched without regard to case (an entry of exactly that
// name first, else the first match in the folder's listing), links refused, nothing
// outside the folder.
//
// A folder's listing stays right by one of two rules. Where the system can watch
// folders (Checking::Watch), each folder is watched from before its listing is read, and
// every lookup first takes the news of all watched folders with one read that normally
// finds none: a creation, removal or rename anywhere in them is reported by the time the
// call that made it returns, so the next lookup reads the listings again.
//
// Otherwise (or for a folder that cannot be watched) every lookup checks, with one stat
// of each folder on the way, that the folder is the same one (device and inode) and
// unchanged since it was read (its modification and change times: creating, removing or
// renaming an entry moves both). The game folder is checked by its path, the folders
// below it through a handle held on each, which is sound because a folder cannot be
// replaced without changing the listing of the folder above it, checked first. Those
// times come from a clock that may tick coarsely (a jiffy, or two seconds on some file
// systems), so a change right after a reading could leave them as they were; a listing
// read less than kSettleNanos after its folder's last change is therefore read again at
// every lookup until it has settled.
//
// Either way a file created or removed between two frames is seen on the next one, and
// a folder that does not change costs no walk over its entries.
class GamePathCache {
 public:
  static constexpr std::int64_t kSettleNanos = 2'000'000'000;

  enum class Checking { Watch, Times };

  // `now` gives the calendar time in nanoseconds (the real one unless a test says).
  explicit GamePathCache(std::filesystem::path root, Checking checking = Checking::Watch,
                         std::function<std::int64_t()> now = {});
  ~GamePathCache();
  GamePathCache(const GamePathCache&) = delete;
  GamePathCache& operator=(const GamePathCache&) = delete;

  // The file system path of an existing entry named by `gamePath` (not a folder's
  // own path when a component on the way is missing), or null. The text stays valid until
  // the next lookup.
  const char* findForReading(std::string_view gamePath);

  // How many folder listings have been read, for tests of the cache.
  std::int64_t listingsRead() const { return listingsRead_; }

 private:
  struct Folder;
  // The folder's listing, read again when it may have changed; false when the folder
  // is gone (or is no longer a folder).
  bool refresh(Folder& folder, bool isRoot);
  // Forgets every listing when a watched folder has changed.
  void takeNews();

  std::string rootPath_;
  int watcher_ = -1;

  std::unique_ptr<Folder> root_;
  std::function<std::int64_t()> now_;
  std::string found_;
  std::int64_t listingsRead_ = 0;
};
