#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Writes a whole file so that no reader ever sees half of it: the bytes go to a new
// temporary file beside the target, which is renamed over the target once complete. A
// write cut short (a full disk) leaves the previous file as it was, and a target that is
// a hard link to another file is replaced by a new file instead of writing through the
// link. Only a regular file (or no file at all) is replaced: a pipe, a device, a folder
// or a link under the target's name is refused without being opened, so nothing blocks.
//
// Returns true when the file was written; otherwise `whyNot` says what stood in the way.
bool replaceFile(const std::filesystem::path& target, const void* bytes, std::size_t size,
                 std::string& whyNot);
