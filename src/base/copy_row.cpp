/*
 * Passes a block of bytes to memcpy, so source and target must not overlap.
 */
#include "base/copy_row.h"

#include <cstring>

void copyRow(void* to, const void* from, std::size_t bytes) { std::memcpy(to, from, bytes); }
