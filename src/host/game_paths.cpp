/*
 * Walks a game path down from the root one component at a time, trying the exact name first and
 * reading the folder's listing only when that name is not there. A link at any component ends the
 * walk with no path. Nothing is kept between calls.
 */
#include "host/game_paths.h"

#include <string>
#include <system_error>

#include "host/game_path_rules.h"

namespace fs = std::filesystem;

std::optional<fs::path> resolveGamePath(const fs::path& root, std::string_view gamePath,
                                        bool forWriting) {
  if (!gamepath::staysInside(gamePath)) return std::nullopt;
  fs::path current = root;
  std::size_t at = 0;
  std::string_view part = gamepath::nextComponent(gamePath, at);
  while (!part.empty()) {
    // Reads one component ahead, since only the last may be something other than a folder or, for
    // writing, be missing.
    const std::string_view next = gamepath::nextComponent(gamePath, at);
    const bool last = next.empty();
    std::error_code ec;
    fs::path exact = current / part;
    // A symbolic link could lead out of the folder: links are not followed.
    auto status = fs::symlink_status(exact, ec);
    if (!ec && fs::exists(status)) {
      if (fs::is_symlink(status)) return std::nullopt;
      if (!last && !fs::is_directory(status)) return std::nullopt;
      current = exact;
      part = next;
      continue;
    }
    bool found = false;
    for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!gamepath::sameName(name, part)) continue;
      auto entryStatus = it->symlink_status(ec);
      if (ec || fs::is_symlink(entryStatus)) return std::nullopt;
      if (!last && !fs::is_directory(entryStatus)) return std::nullopt;
      current = it->path();
      found = true;
      break;
    }
    if (!found) {
      if (!last || !forWriting) return std::nullopt;
      // The new name keeps the game's spelling, below folders spelled as the walk found them.
      current /= part;
    }
    part = next;
  }
  return current;
}
