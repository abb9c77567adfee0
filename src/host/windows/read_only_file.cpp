/*
 * Reads a regular file through one handle, held as an integer with kClosed for none. open takes
 * the stamp from the handle it keeps, while stampAt opens the path anew, so the two can differ
 * once the path leads to another file.
 */
#include "host/read_only_file.h"

#include <windows.h>

#include <limits>

#include "host/windows/file_handles.h"
#include "host/windows/wide_text.h"

bool ReadOnlyFile::open(const char* path) {
  // Closing first means a failed open leaves no file open, not the earlier one.
  close();
  HandleFacts facts;
  const HANDLE handle = openRegularFile(wideFromUtf8(path), facts);
  if (handle == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  stamp_ = facts.stamp;
  return true;
}

void ReadOnlyFile::close() {
  if (handle_ == kClosed) return;
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kClosed;
}

std::ptrdiff_t ReadOnlyFile::read(void* destination, std::size_t count) {
  if (handle_ == kClosed) return -1;
  // One call asks for at most 2147483647 bytes, so a larger count comes back short; 0 means the
  // end of the file.
  const DWORD asked = static_cast<DWORD>(count < std::numeric_limits<DWORD>::max() / 2
                                             ? count
                                             : std::numeric_limits<DWORD>::max() / 2);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), destination, asked, &got, nullptr)) return -1;
  return static_cast<std::ptrdiff_t>(got);
}

std::optional<FileStamp> ReadOnlyFile::stampAt(const char* path) {
  const HANDLE handle = openForFacts(wideFromUtf8(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<HandleFacts> facts = factsOf(handle);
  ::CloseHandle(handle);
  if (!facts || facts->isLink() || facts->isFolder()) return std::nullopt;
  return facts->stamp;
}
