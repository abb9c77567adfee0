#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "host/file_stamp.h"

// What the Windows code learns of an open file or folder: its attributes and its stamp
// (the volume's serial number and the file's index for which file it is, its size, its
// last write and change times as nanoseconds since 1970).
struct HandleFacts {
  DWORD attributes = 0;
  FileStamp stamp;

  bool isLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
  bool isFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// The facts of an open handle; none when the system cannot tell them (a device, a pipe).
std::optional<HandleFacts> factsOf(HANDLE handle);

// Opens `path` itself (a link or junction as the link, never what it leads to), for no
// more than reading its facts; folders too. INVALID_HANDLE_VALUE when there is nothing.
HANDLE openForFacts(const std::wstring& path, bool followLinks = false);

// Opens a regular file on a disk for reading: never through a link or junction, never a
// device (CON, NUL, COM1, a pipe), never a folder; others may still write, rename or
// delete it meanwhile. INVALID_HANDLE_VALUE (nothing left open) otherwise.
HANDLE openRegularFile(const std::wstring& path, HandleFacts& facts);
