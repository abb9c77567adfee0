#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

// The bytes of a plain field (a value or a fixed array), for reading a file straight
// into it.
template <typename T>
std::span<std::uint8_t> bytesOf(T& field) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<std::uint8_t*>(&field), sizeof field};
}
