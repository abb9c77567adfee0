#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

// The path as UTF-8 text with "/" between its components, as archives and references name
// files whatever the system.
inline std::string genericUtf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// The name of the folder a path names, as people see it: the last component of its
// absolute, normal form ("game" for "build/game/" or "build/game/."); empty for a root or
// a path that cannot be made absolute.
inline std::string folderName(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(folder, ec).lexically_normal();
  if (full.filename().empty()) full = full.parent_path();
  return utf8Of(full.filename());
}
