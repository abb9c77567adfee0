#pragma once

#include <cstddef>
#include <string_view>

// Names in the game's data live in fixed zero-terminated fields of so many bytes.

// Copies `text` into a fixed field of `size` bytes, cut to size - 1 and zero-terminated.
void copyField(char* field, std::size_t size, std::string_view text);

// The text of a fixed field up to its first zero byte, never past the field's end.
std::string_view fieldText(const char* field, std::size_t size);
