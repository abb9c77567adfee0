#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_stamp.h"

// What the game folder's lookup asks of the system about folders, implemented in each
// platform's folder: their entries, their stamps, and a hold on one.

enum class EntryKind : std::uint8_t { Folder, Link, Other };

// Calls `each` with every entry of the folder at `path` but "." and "..", in the order the
// system lists them (a link is told as a link, not as what it leads to). False when the
// folder cannot be read.
bool listFolder(const std::string& path,
                const std::function<void(std::string_view name, EntryKind kind)>& each);

// Whether the system takes `name` (one component, UTF-8) as the name of a file of its own:
// false where it would mean something else (on Windows a device such as CON, NUL or COM1,
// with or without an extension; a stream after a colon; a name whose trailing dots or
// spaces the system drops). Such a name is missing where the game reads and refused where
// it writes.
bool systemAllowsName(std::string_view name);

// The stamp of the folder at `path` (a link to one followed), or none when it is not a
// folder.
std::optional<FileStamp> folderStampAt(const std::string& path);

// A hold on a folder itself, so that it can be looked at again without a walk along its
// path. Never taken through a link.
class FolderHold {
 public:
  FolderHold() = default;
  ~FolderHold() { release(); }
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

  // False (and nothing held) when `path` is not a folder, or is a link.
  bool take(const std::string& path);
  void release();
  bool held() const { return handle_ != kNone; }
  // The held folder's stamp, or none when it is no longer a folder.
  std::optional<FileStamp> stamp() const;

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
};
