#include "host/game_path_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <type_traits>

#include "host/game_path_rules.h"
#include "host/kept_file.h"

namespace {

std::int64_t nanos(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t realNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct GamePathCache::Folder {
  enum class Kind : std::uint8_t { Folder, Link, Other };
  struct Entry {
    std::string name;
    Kind kind;
    std::unique_ptr<Folder> folder;  // made at the first lookup that passes through it
    std::unique_ptr<KeptFile> kept;  // a file's bytes, from the first lookup that wants them
  };

  ~Folder() {
    if (handle >= 0) ::close(handle);
  }

  std::string path;
  // The folder itself, held from its first lookup on: checking it costs no walk along
  // its path. (The game folder is checked by its path, so that everything below it is
  // found through the folder that the path names now.)
  int handle = -1;
  bool watched = false;
  bool listed = false;
  bool settled = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  std::vector<Entry> entries;         // in the order the folder lists them
  std::vector<std::uint32_t> byName;  // entry indices, by folded name, then listing order

  // The entry a component names: the one of exactly that name, else the first in
  // listing order whose name matches without regard to case.
  Entry* find(std::string_view component) {
    auto range = std::equal_range(
        byName.begin(), byName.end(), component, [this](const auto& a, const auto& b) {
          if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>) {
            return gamepath::lessName(a, entries[b].name);
          } else {
            return gamepath::lessName(entries[a].name, b);
          }
        });
    if (range.first == range.second) return nullptr;
    for (auto it = range.first; it != range.second; ++it) {
      if (entries[*it].name == component) return &entries[*it];
    }
    return &entries[*range.first];
  }
};

GamePathCache::GamePathCache(std::filesystem::path root, Checking checking,
                             std::function<std::int64_t()> now)
    : rootPath_(root.string()), now_(now ? std::move(now) : realNow) {
  root_ = std::make_unique<Folder>();
  root_->path = rootPath_;
  if (checking == Checking::Watch) watcher_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

GamePathCache::~GamePathCache() {
  if (watcher_ >= 0) ::close(watcher_);
}

void GamePathCache::takeNews() {
  // News that entries came or went (or news lost) and every listing is read again as it
  // is needed; news that files were written only makes their kept bytes old. Changes in
  // a game folder while it is played are rare.
  alignas(inotify_event) char news[4096];
  bool listingsChanged = false;
  bool filesChanged = false;
  for (;;) {
    const ssize_t got = ::read(watcher_, news, sizeof news);
    if (got > 0) {
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        inotify_event event;
        std::memcpy(&event, news + at, sizeof event);
        const bool aboutAFile =
            event.len > 0 && (event.mask & ~(IN_MODIFY | IN_ATTRIB | IN_ISDIR)) == 0;
        (aboutAFile ? filesChanged : listingsChanged) = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      // The watcher cannot be read: check by the folders' times from now on.
      ::close(watcher_);
      watcher_ = -1;
      listingsChanged = true;
    }
    break;
  }
  if (filesChanged) ++news_;
  if (listingsChanged) forgetAll();
}

void GamePathCache::forgetAll() {
  root_ = std::make_unique<Folder>();
  root_->path = rootPath_;
  keptBytes_ = 0;
}

bool GamePathCache::refresh(Folder& folder, bool isRoot) {
  if (folder.listed && folder.watched && watcher_ >= 0) return true;
  struct stat info {};
  if (!isRoot && folder.handle < 0) {
    folder.handle = ::open(folder.path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  const int status = isRoot || folder.handle < 0 ? ::stat(folder.path.c_str(), &info)
                                                 : ::fstat(folder.handle, &info);
  if (status != 0 || !S_ISDIR(info.st_mode)) {
    folder.listed = false;
    folder.entries.clear();
    folder.byName.clear();
    return false;
  }
  const std::int64_t modified = nanos(info.st_mtim);
  const std::int64_t changed = nanos(info.st_ctim);
  if (folder.listed && folder.settled && folder.device == info.st_dev &&
      folder.inode == info.st_ino && folder.modified == modified && folder.changed == changed) {
    return true;
  }

  // Read it again, keeping the folders already known under names that are still there.
  std::vector<Folder::Entry> old = std::move(folder.entries);
  folder.entries.clear();
  folder.byName.clear();
  ++listingsRead_;
  // Watched from before its reading on, so that no change after the reading is missed.
  if (watcher_ >= 0 && !folder.watched) {
    folder.watched = ::inotify_add_watch(watcher_, folder.path.c_str(),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                             IN_DELETE_SELF | IN_MOVE_SELF | IN_MODIFY | IN_ATTRIB |
                                             IN_ONLYDIR | IN_DONT_FOLLOW) >= 0;
  }
  if (DIR* dir = ::opendir(folder.path.c_str())) {
    while (const dirent* d = ::readdir(dir)) {
      std::string_view name = d->d_name;
      if (name == "." || name == "..") continue;
      Folder::Kind kind = Folder::Kind::Other;
      unsigned char type = d->d_type;
      if (type == DT_UNKNOWN) {
        struct stat entryInfo {};
        const std::string full = folder.path + "/" + std::string(name);
        if (::lstat(full.c_str(), &entryInfo) == 0) {
          type = S_ISDIR(entryInfo.st_mode) ? DT_DIR : S_ISLNK(entryInfo.st_mode) ? DT_LNK : DT_REG;
        }
      }
      if (type == DT_DIR) kind = Folder::Kind::Folder;
      if (type == DT_LNK) kind = Folder::Kind::Link;
      folder.entries.push_back({std::string(name), kind, nullptr, nullptr});
    }
    ::closedir(dir);
  }
  for (Folder::Entry& entry : folder.entries) {
    if (entry.kind != Folder::Kind::Folder) continue;
    for (Folder::Entry& was : old) {
      if (was.folder && was.name == entry.name) {
        // The name may now stand for another folder: find it by its path again, and
        // keep its listing only if it is still the same folder, unchanged.
        entry.folder = std::move(was.folder);
        if (entry.folder->handle >= 0) ::close(entry.folder->handle);
        entry.folder->handle = -1;
        break;
      }
    }
  }
  folder.byName.resize(folder.entries.size());
  for (std::uint32_t i = 0; i < folder.byName.size(); ++i) folder.byName[i] = i;
  std::stable_sort(folder.byName.begin(), folder.byName.end(),
                   [&folder](std::uint32_t a, std::uint32_t b) {
                     return gamepath::lessName(folder.entries[a].name, folder.entries[b].name);
                   });
  folder.listed = true;
  folder.device = info.st_dev;
  folder.inode = info.st_ino;
  folder.modified = modified;
  folder.changed = changed;
  folder.settled = now_() - std::max(modified, changed) >= kSettleNanos;
  return true;
}

const char* GamePathCache::findForReading(std::string_view gamePath,
                                          std::shared_ptr<const std::string>* bytes) {
  if (bytes != nullptr) bytes->reset();
  if (!gamepath::staysInside(gamePath)) return nullptr;
  // In a pass, the news of its first lookup serves them all.
  if (watcher_ >= 0 && !(passes_ > 0 && passHasNews_)) {
    passHasNews_ = passes_ > 0;
    takeNews();
  }
  if (keptBytes_ > kMaxKeptBytes) forgetAll();

  Folder* folder = root_.get();
  const Folder::Entry* entry = nullptr;
  std::size_t at = 0;
  for (std::string_view component = gamepath::nextComponent(gamePath, at); !component.empty();
       component = gamepath::nextComponent(gamePath, at)) {
    // The component names something inside the folder reached so far.
    if (entry != nullptr) {
      if (entry->kind != Folder::Kind::Folder) return nullptr;
      auto& child = const_cast<Folder::Entry*>(entry)->folder;
      if (!child) {
        child = std::make_unique<Folder>();
        child->path = folder->path + "/" + entry->name;
      }
      folder = child.get();
    }
    if (!refresh(*folder, folder == root_.get())) return nullptr;
    entry = folder->find(component);
    if (entry == nullptr || entry->kind == Folder::Kind::Link) return nullptr;
  }
  found_.assign(folder->path);
  found_ += '/';
  found_ += entry->name;
  if (bytes != nullptr && entry->kind == Folder::Kind::Other) {
    keep(const_cast<Folder::Entry&>(*entry).kept, folder->watched && watcher_ >= 0, *bytes);
  }
  return found_.c_str();
}

void GamePathCache::keep(std::unique_ptr<KeptFile>& kept, bool watched,
                         std::shared_ptr<const std::string>& bytes) {
  const bool fresh = kept && (watched ? kept->news() == news_ : kept->unchanged(found_.c_str()));
  if (!fresh) {
    if (!kept) kept = std::make_unique<KeptFile>();
    keptBytes_ -= kept->size();
    ++filesRead_;
    if (!kept->read(found_.c_str(), news_, now_(), kSettleNanos)) {
      kept.reset();
      return;
    }
    keptBytes_ += kept->size();
  }
  bytes = kept->bytes();
}
