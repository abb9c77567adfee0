#pragma once

#include <cstddef>

// Copies a row of pixels (or any block of bytes) through the C library's memcpy. Kept
// out of line on purpose: given a fixed size such as a 640-byte screen row, the compiler
// inlines its own string move, which on common machines is far slower than the
// library's vector copy.
void copyRow(void* to, const void* from, std::size_t bytes);
