#include "host/player_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "host/system_folder.h"
#include "host/temporary_name.h"
#include "host/windows/file_handles.h"
#include "host/windows/wide_text.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

PlayerFileResult failureOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_FILE_TOO_LARGE: return PlayerFileResult::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return PlayerFileResult::ReadOnly;
    default: return PlayerFileResult::Failed;
  }
}

std::string messageOf(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8FromWide(std::wstring_view(text, length)) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  if (message.empty()) message = "system error " + std::to_string(error);
  return message;
}

PlayerFileResult failed(DWORD error, std::string* whyNot, const char* doing = nullptr) {
  if (whyNot != nullptr) {
    *whyNot = doing != nullptr ? std::string(doing) + ": " : std::string();
    *whyNot += messageOf(error);
  }
  return failureOf(error);
}

// A name beside `file` that no writer has used.
std::wstring temporaryName(const std::wstring& file) {
  return file + wideFromUtf8(temporaryNameTail(::GetCurrentProcessId()));
}

// Creates a new file under a fresh temporary name; CREATE_NEW never opens anything that
// stood there already, be it a file or a link.
HANDLE createFresh(const std::wstring& file, std::wstring& temporary) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    temporary = temporaryName(file);
    const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// The bytes under a fresh temporary name beside `file`, flushed if asked; nothing of it
// stays on a failure. 0 or the error.
DWORD writeTemporary(const std::wstring& file, std::span<const std::uint8_t> bytes, bool flush,
                     std::wstring& temporary) {
  const HANDLE handle = createFresh(file, temporary);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError();
  DWORD error = 0;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && error == 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(handle, at, chunk, &done, nullptr)) {
      error = ::GetLastError();
    } else if (done == 0) {
      error = ERROR_DISK_FULL;
    }
    at += done;
    left -= done;
  }
  if (error == 0 && flush && !::FlushFileBuffers(handle)) error = ::GetLastError();
  if (!::CloseHandle(handle) && error == 0) error = ::GetLastError();
  if (error != 0) ::DeleteFileW(temporary.c_str());
  return error;
}

// Renames over an existing file in one step. A reader or a virus scanner that has the
// old file open without sharing its deletion makes the system refuse for a moment: it is
// asked again a few times before that counts as a failure.
DWORD replaceWith(const std::wstring& from, const std::wstring& to, bool flush) {
  const DWORD how = MOVEFILE_REPLACE_EXISTING | (flush ? MOVEFILE_WRITE_THROUGH : 0);
  DWORD error = 0;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), how)) return 0;
    error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    ::Sleep(10);
  }
  return error;
}

PlayerFileResult readRegular(const std::wstring& path, std::vector<std::uint8_t>& bytes,
                             std::size_t maxBytes) {
  bytes.clear();
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME)
      return PlayerFileResult::Missing;
    // A folder (or a link to one) does not open for reading its bytes.
    const HANDLE other = openForFacts(path);
    if (other != INVALID_HANDLE_VALUE) {
      const std::optional<HandleFacts> facts = factsOf(other);
      ::CloseHandle(other);
      if (!facts || facts->isFolder() || facts->isLink()) return PlayerFileResult::NotAFile;
    }
    return PlayerFileResult::Failed;
  }
  PlayerFileResult result = PlayerFileResult::Ok;
  const std::optional<HandleFacts> facts = factsOf(handle);
  if (!facts || facts->isLink() || facts->isFolder()) {
    result = PlayerFileResult::NotAFile;
  } else if (static_cast<std::uint64_t>(facts->stamp.size) > maxBytes) {
    result = PlayerFileResult::TooLarge;
  }
  if (result != PlayerFileResult::Ok) {
    ::CloseHandle(handle);
    return result;
  }
  bytes.resize(static_cast<std::size_t>(facts->stamp.size));
  std::size_t have = 0;
  // To the end, never past maxBytes, even if the file grows meanwhile.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() >= maxBytes) break;
      bytes.resize(std::min(maxBytes, bytes.size() + 65536));
    }
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 30));
    if (!::ReadFile(handle, bytes.data() + have, asked, &got, nullptr)) {
      ::CloseHandle(handle);
      bytes.clear();
      return PlayerFileResult::Failed;
    }
    if (got == 0) break;
    have += got;
  }
  ::CloseHandle(handle);
  bytes.resize(have);
  return PlayerFileResult::Ok;
}

// Keeps the file as "<file>.bak": a second name for its bytes where the file system has
// them (NTFS), else a flushed copy; either is made under a fresh name and renamed over
// the old backup, so that there is always a whole one. 0 or the error; nothing to keep is
// no error.
DWORD keepBackup(const std::wstring& file) {
  const std::wstring backup = file + L".bak";
  std::wstring temporary;
  for (int attempt = 0; attempt < 32; ++attempt) {
    temporary = temporaryName(backup);
    if (::CreateHardLinkW(temporary.c_str(), file.c_str(), nullptr)) {
      const DWORD error = replaceWith(temporary, backup, true);
      // A rename between two names of one file (another copy of the game kept the same
      // file as .bak a moment ago) may leave both names: the second goes.
      ::DeleteFileW(temporary.c_str());
      return error;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  std::vector<std::uint8_t> old;
  switch (readRegular(file, old, std::size_t{1} << 31)) {
    case PlayerFileResult::Ok: break;
    case PlayerFileResult::Missing: return 0;
    default: return ERROR_READ_FAULT;
  }
  if (const DWORD error = writeTemporary(backup, old, true, temporary); error != 0) return error;
  const DWORD error = replaceWith(temporary, backup, true);
  if (error != 0) ::DeleteFileW(temporary.c_str());
  return error;
}

}  // namespace

PlayerFileResult writePlayerFile(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> bytes, const PlayerFileWrite& how,
                                 std::string* whyNot) {
  const auto step = [&](int done) {
    if (how.afterStep != nullptr) how.afterStep(done);
  };
  // A device name (CON, NUL, COM1), a stream ("name:more") or a name the system would
  // shorten (a trailing dot or space) never names the file asked for.
  const std::string name = [&] {
    const std::u8string text = file.filename().u8string();
    return std::string(text.begin(), text.end());
  }();
  if (!systemAllowsName(name)) {
    if (whyNot != nullptr) *whyNot = "Windows keeps that name for itself";
    return PlayerFileResult::NotAFile;
  }
  const std::wstring path = file.native();
  const HANDLE existing = openForFacts(path);
  if (existing != INVALID_HANDLE_VALUE) {
    const std::optional<HandleFacts> facts = factsOf(existing);
    ::CloseHandle(existing);
    if (!facts || facts->isLink() || facts->isFolder()) {
      if (whyNot != nullptr) *whyNot = "it exists and is not a regular file";
      return PlayerFileResult::NotAFile;
    }
  } else if (const DWORD error = ::GetLastError();
             error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    return failed(error, whyNot);
  }

  std::wstring temporary;
  if (const DWORD error = writeTemporary(path, bytes, how.flush, temporary); error != 0)
    return failed(error, whyNot, "cannot write a new file beside it");
  step(1);
  if (how.keepBackup) {
    if (const DWORD error = keepBackup(path); error != 0) {
      ::DeleteFileW(temporary.c_str());
      return failed(error, whyNot, "cannot keep the old file as .bak");
    }
  }
  step(2);
  if (const DWORD error = replaceWith(temporary, path, how.flush); error != 0) {
    ::DeleteFileW(temporary.c_str());
    return failed(error, whyNot);
  }
  step(3);
  // The rename was written through to the disk: the folder holds it already.
  step(4);
  return PlayerFileResult::Ok;
}

PlayerFileResult readPlayerFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes) {
  return readRegular(file.native(), bytes, maxBytes);
}
