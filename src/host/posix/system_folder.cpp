/*
 * Lists a folder's entries, stamps folders and holds one open by its descriptor. Links are treated
 * differently: folderStampAt follows one to its folder, FolderHold refuses it, and listFolder
 * reports it as a link. stampOf makes the stamps in both cases.
 */
#include "host/system_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/posix/regular_file.h"

bool listFolder(const std::string& path,
                const std::function<void(std::string_view name, EntryKind kind)>& each) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  while (const dirent* d = ::readdir(dir)) {
    // Points into the entry, which the next readdir may overwrite, so `each` must copy a name it
    // keeps.
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = d->d_type;
    // Some file systems do not give the type here, so the entry itself is asked; if that fails
    // too, it is reported as Other.
    if (type == DT_UNKNOWN) {
      struct stat entryInfo {};
      const std::string full = path + "/" + std::string(name);
      if (::lstat(full.c_str(), &entryInfo) == 0) {
        type = S_ISDIR(entryInfo.st_mode) ? DT_DIR : S_ISLNK(entryInfo.st_mode) ? DT_LNK : DT_REG;
      }
    }
    each(name, type == DT_DIR   ? EntryKind::Folder
               : type == DT_LNK ? EntryKind::Link
                                : EntryKind::Other);
  }
  ::closedir(dir);
  return true;
}

std::optional<FileStamp> folderStampAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return stampOf(info);
}

bool FolderHold::take(const std::string& path) {
  release();
  const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

void FolderHold::release() {
  if (handle_ == kNone) return;
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

std::optional<FileStamp> FolderHold::stamp() const {
  struct stat info {};
  if (handle_ == kNone || ::fstat(static_cast<int>(handle_), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return std::nullopt;
  }
  return stampOf(info);
}

bool systemAllowsName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}
