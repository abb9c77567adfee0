#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The program keeps paths as UTF-8 text. A path made from text, or text made from a path,
// goes through these: the narrow std::filesystem conversions follow the system's code
// page, which on Windows is not UTF-8 and loses every letter beyond ASCII.
inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
