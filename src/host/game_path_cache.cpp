#include "host/game_path_cache.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

#include "host/folder_watch.h"
#include "host/game_path_rules.h"
#include "host/kept_file.h"
#include "host/path_text.h"
#include "host/system_folder.h"

namespace {

std::int64_t realNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct GamePathCache::Folder {
  using Kind = EntryKind;
  struct Entry {
    std::string name;
    Kind kind;
    std::unique_ptr<Folder> folder;  // made at the first lookup that passes through it
    std::unique_ptr<KeptFile> kept;  // a file's bytes, from the first lookup that wants them
  };

  std::string path;
  // The folder itself, held from its first lookup on: checking it costs no walk along
  // its path. (The game folder is checked by its path, so that everything below it is
  // found through the folder that the path names now.)
  FolderHold hold;
  bool watched = false;
  bool listed = false;
  bool settled = false;
  FileStamp stamp;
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
    : rootPath_(utf8Of(root)), now_(now ? std::move(now) : realNow) {
  root_ = std::make_unique<Folder>();
  root_->path = rootPath_;
  if (checking == Checking::Watch) watch_ = FolderWatch::start();
}

GamePathCache::~GamePathCache() = default;

void GamePathCache::takeNews() {
  // News that entries came or went (or news lost) and every listing is read again as it
  // is needed; news that files were written only makes their kept bytes old. Changes in
  // a game folder while it is played are rare.
  FolderWatch::News news = watch_->take();
  if (news.lost) {
    // The watch cannot be read: check by the folders' times from now on.
    watch_.reset();
    news.listings = true;
  }
  if (news.files) ++news_;
  if (news.listings) forgetAll();
}

void GamePathCache::forgetAll() {
  root_ = std::make_unique<Folder>();
  root_->path = rootPath_;
  keptBytes_ = 0;
}

bool GamePathCache::refresh(Folder& folder, bool isRoot) {
  if (folder.listed && folder.watched && watch_) return true;
  if (!isRoot && !folder.hold.held()) folder.hold.take(folder.path);
  const std::optional<FileStamp> stamp =
      isRoot || !folder.hold.held() ? folderStampAt(folder.path) : folder.hold.stamp();
  if (!stamp) {
    folder.listed = false;
    folder.entries.clear();
    folder.byName.clear();
    return false;
  }
  if (folder.listed && folder.settled && folder.stamp == *stamp) return true;

  // Read it again, keeping the folders already known under names that are still there.
  std::vector<Folder::Entry> old = std::move(folder.entries);
  folder.entries.clear();
  folder.byName.clear();
  ++listingsRead_;
  // Watched from before its reading on, so that no change after the reading is missed.
  if (watch_ && !folder.watched) folder.watched = watch_->watch(folder.path);
  listFolder(folder.path, [&folder](std::string_view name, EntryKind kind) {
    folder.entries.push_back({std::string(name), kind, nullptr, nullptr});
  });
  for (Folder::Entry& entry : folder.entries) {
    if (entry.kind != Folder::Kind::Folder) continue;
    for (Folder::Entry& was : old) {
      if (was.folder && was.name == entry.name) {
        // The name may now stand for another folder: find it by its path again, and
        // keep its listing only if it is still the same folder, unchanged.
        entry.folder = std::move(was.folder);
        entry.folder->hold.release();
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
  folder.stamp = *stamp;
  folder.settled = now_() - stamp->lastChangeNanos() >= kSettleNanos;
  return true;
}

const char* GamePathCache::findForReading(std::string_view gamePath,
                                          std::shared_ptr<const std::string>* bytes) {
  if (bytes != nullptr) bytes->reset();
  if (!gamepath::staysInside(gamePath)) return nullptr;
  // In a pass, the news of its first lookup serves them all.
  if (watch_ && !(passes_ > 0 && passHasNews_)) {
    passHasNews_ = passes_ > 0;
    takeNews();
  }
  if (keptBytes_ > kMaxKeptBytes) forgetAll();

  Folder* folder = root_.get();
  const Folder::Entry* entry = nullptr;
  std::size_t at = 0;
  for (std::string_view component = gamepath::nextComponent(gamePath, at); !component.empty();
       component = gamepath::nextComponent(gamePath, at)) {
    if (!systemAllowsName(component)) return nullptr;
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
    keep(const_cast<Folder::Entry&>(*entry).kept, folder->watched && watch_ != nullptr, *bytes);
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
