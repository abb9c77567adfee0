#include "host/system_folder.h"

#include <windows.h>

#include "host/windows/file_handles.h"
#include "host/windows/wide_text.h"
#include "host/windows_names.h"

bool listFolder(const std::string& path,
                const std::function<void(std::string_view name, EntryKind kind)>& each) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = wideFromUtf8(path) + L"\\*";
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty folder still lists "." on every file system; nothing found is no folder.
    return false;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // A symbolic link, a junction or any other reparse point may lead anywhere.
    const EntryKind kind =
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::Link
        : (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryKind::Folder
                                                                     : EntryKind::Other;
    each(utf8FromWide(name), kind);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return true;
}

std::optional<FileStamp> folderStampAt(const std::string& path) {
  const HANDLE handle = openForFacts(wideFromUtf8(path), true);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<HandleFacts> facts = factsOf(handle);
  ::CloseHandle(handle);
  if (!facts || !facts->isFolder()) return std::nullopt;
  return facts->stamp;
}

namespace {

// The facts of the folder itself at `path` (a link is not followed), if it is one.
std::optional<HandleFacts> folderFacts(const std::wstring& path) {
  const HANDLE handle = openForFacts(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<HandleFacts> facts = factsOf(handle);
  ::CloseHandle(handle);
  if (!facts || facts->isLink() || !facts->isFolder()) return std::nullopt;
  return facts;
}

}  // namespace

// On Windows an open folder cannot go: removed, it stays (pending) until the last handle
// on it is closed, and nothing of its name can be made meanwhile. So the hold keeps the
// folder's path, not a handle, and each look opens it for a moment. Which folder it is
// still shows in its stamp, and the lookup checks the folder above first.
bool FolderHold::take(const std::string& path) {
  release();
  std::wstring wide = wideFromUtf8(path);
  if (!folderFacts(wide)) return false;
  handle_ = reinterpret_cast<std::intptr_t>(new std::wstring(std::move(wide)));
  return true;
}

void FolderHold::release() {
  if (handle_ == kNone) return;
  delete reinterpret_cast<std::wstring*>(handle_);
  handle_ = kNone;
}

std::optional<FileStamp> FolderHold::stamp() const {
  if (handle_ == kNone) return std::nullopt;
  const std::optional<HandleFacts> facts = folderFacts(*reinterpret_cast<std::wstring*>(handle_));
  if (!facts) return std::nullopt;
  return facts->stamp;
}

bool systemAllowsName(std::string_view name) { return !windowsRefusesName(name); }
