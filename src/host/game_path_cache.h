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
// the first lookup of each frame (newFrame) takes the news of all watched folders with
// one read that normally finds none: a creation, removal, rename or write anywhere in
// them is reported by the time the call that made it returns, so the next frame reads
// the listings (or the written file) again.
//
// Otherwise (or for a folder that cannot be watched) every lookup checks, with one stat
// of each folder on the way, that the folder is the same one (device and inode) and
// unchanged since it was read (its modification and change times: creating, removing or
// renaming an entry moves both), and a kept file likewise with one stat of it. The game
// folder is checked by its path, the folders below it through a handle held on each,
// which is sound because a folder cannot be replaced without changing the listing of
// the folder above it, checked first. Those times come from a clock that may tick
// coarsely (a jiffy, or two seconds on some file systems), so a change right after a
// reading could leave them as they were; a listing or a file read less than
// kSettleNanos after its last change is therefore read again at every lookup until it
// has settled.
//
// Either way a file created, removed or written between two frames (or two passes) is
// seen on the next one, and a folder or a file that does not change costs no walk over its entries
// and no reading.
class FolderWatch;
class KeptFile;

class GamePathCache {
 public:
  static constexpr std::int64_t kSettleNanos = 2'000'000'000;
  // The bytes of small files kept at one time; past it, everything kept is forgotten.
  static constexpr std::size_t kMaxKeptBytes = 16 * 1024 * 1024;

  enum class Checking { Watch, Times };

  // `now` gives the calendar time in nanoseconds (the real one unless a test says).
  explicit GamePathCache(std::filesystem::path root, Checking checking = Checking::Watch,
                         std::function<std::int64_t()> now = {});
  ~GamePathCache();
  GamePathCache(const GamePathCache&) = delete;
  GamePathCache& operator=(const GamePathCache&) = delete;

  // The file system path of an existing entry named by `gamePath` (not a folder's
  // own path when a component on the way is missing), or null. The text stays valid until
  // the next lookup. With `bytes`, a regular file small enough to keep (KeptFile) also
  // gives its bytes, from memory when it has not changed since they were read; they stay
  // valid as long as they are held.
  const char* findForReading(std::string_view gamePath,
                             std::shared_ptr<const std::string>* bytes = nullptr);

  // Lookups between the outermost beginPass and its endPass are one moment: the first
  // takes the watched folders' news (one read), the others do not.
  void beginPass() {
    if (passes_++ == 0) passHasNews_ = false;
  }
  void endPass() { --passes_; }
  // Time has passed (a pass may wait for the player): the pass's next lookup takes the
  // news again.
  void clockMoved() { passHasNews_ = false; }

  // How many folder listings have been read, for tests of the cache.
  std::int64_t listingsRead() const { return listingsRead_; }
  // How many times a file's bytes have been read to be kept.
  std::int64_t filesRead() const { return filesRead_; }

 private:
  struct Folder;
  // The folder's listing, read again when it may have changed; false when the folder
  // is gone (or is no longer a folder).
  bool refresh(Folder& folder, bool isRoot);
  // Takes the watched folders' news: forgets every listing when entries came or went,
  // and makes the kept bytes old when files were written.
  void takeNews();
  void forgetAll();
  // Gives the bytes of the file just found (found_), reading them when they are not
  // kept or may have changed.
  void keep(std::unique_ptr<KeptFile>& kept, bool watched,
            std::shared_ptr<const std::string>& bytes);

  std::string rootPath_;
  std::unique_ptr<FolderWatch> watch_;  // null: checked by times

  std::unique_ptr<Folder> root_;
  std::function<std::int64_t()> now_;
  std::string found_;
  int passes_ = 0;
  bool passHasNews_ = false;
  // Moves on with every news of files written: bytes kept under an older one are old.
  std::uint64_t news_ = 0;
  std::size_t keptBytes_ = 0;
  std::int64_t listingsRead_ = 0;
  std::int64_t filesRead_ = 0;
};
