/*
 * Moves text into and out of fixed-size character fields.
 */
#include "base/fixed_field.h"

#include <cstring>

void copyField(char* field, std::size_t size, std::string_view text) {
  // Without this, size - 1 would wrap round to a huge limit.
  if (size == 0) return;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
  // Zeroes the whole tail, so nothing of a longer earlier text remains.
  std::memset(field + n, 0, size - n);
}

std::string_view fieldText(const char* field, std::size_t size) {
  const void* zero = std::memchr(field, 0, size);
  std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
  return {field, n};
}
