/*
 * Turns open Windows handles into attributes and a stamp, and opens paths either for those facts
 * alone or for reading bytes. openRegularFile opens first and then asks factsOf about that same
 * handle, so the check and the later reads concern one file even if the path is renamed in
 * between. The caller closes the handle it gets.
 */
#include "host/windows/file_handles.h"

namespace {

// FILETIME counts 100 ns from 1601; the stamps count nanoseconds from 1970.
constexpr std::int64_t kFrom1601To1970 = 116'444'736'000'000'000;

// A file time 10 ticks past the offset gives 10 * 100 = 1000 ns; times before 1970 come out
// negative.
std::int64_t nanosOf(std::int64_t fileTime) { return (fileTime - kFrom1601To1970) * 100; }

std::int64_t nanosOf(const FILETIME& time) {
  return nanosOf(static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                           time.dwLowDateTime));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::optional<HandleFacts> factsOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  HandleFacts facts;
  facts.attributes = info.dwFileAttributes;
  facts.stamp.device = info.dwVolumeSerialNumber;
  facts.stamp.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.stamp.size =
      facts.isFolder()
          ? 0
          : static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                      info.nFileSizeLow);
  facts.stamp.modifiedNanos = nanosOf(info.ftLastWriteTime);
  // The change time (attributes, renames) is only in the basic information.
  FILE_BASIC_INFO basic{};
  // Where the basic information cannot be had, the last write time stands in, so changedNanos is
  // still filled.
  facts.stamp.changedNanos =
      ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
          ? nanosOf(basic.ChangeTime.QuadPart)
          : facts.stamp.modifiedNanos;
  return facts;
}

HANDLE openForFacts(const std::wstring& path, bool followLinks) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

HANDLE openRegularFile(const std::wstring& path, HandleFacts& facts) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  const std::optional<HandleFacts> found = factsOf(handle);
  // The open above stops at a link instead of following it, so the link's own attributes show here
  // and it is refused; `facts` stays untouched then.
  if (!found || found->isLink() || found->isFolder()) {
    ::CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  facts = *found;
  return handle;
}
