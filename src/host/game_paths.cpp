#include "host/game_paths.h"

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Splits at backslashes and slashes; false when the path would leave the folder.
bool splitComponents(std::string_view path, std::vector<std::string>& parts) {
  if (path.empty()) return false;
  if (path.front() == '\\' || path.front() == '/') return false;  // absolute
  if (path.size() >= 2 && path[1] == ':') return false;           // drive letter
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part == "..") return false;
    parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '\0') return false;
    if (c == '\\' || c == '/') {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  if (!flush()) return false;
  return !parts.empty();
}

}  // namespace

std::optional<fs::path> resolveGamePath(const fs::path& root, std::string_view gamePath,
                                        bool forWriting) {
  std::vector<std::string> parts;
  if (!splitComponents(gamePath, parts)) return std::nullopt;
  fs::path current = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::error_code ec;
    fs::path exact = current / parts[i];
    // A symbolic link could lead out of the folder: links are not followed.
    auto status = fs::symlink_status(exact, ec);
    if (!ec && fs::exists(status)) {
      if (fs::is_symlink(status)) return std::nullopt;
      if (!last && !fs::is_directory(status)) return std::nullopt;
      current = exact;
      continue;
    }
    bool found = false;
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!sameNoCase(name, parts[i])) continue;
      auto entryStatus = it->symlink_status(ec);
      if (ec || fs::is_symlink(entryStatus)) return std::nullopt;
      if (!last && !fs::is_directory(entryStatus)) return std::nullopt;
      current = it->path();
      found = true;
      break;
    }
    if (!found) {
      if (last && forWriting) {
        current /= parts[i];
        continue;
      }
      return std::nullopt;
    }
  }
  return current;
}
