#include "host/player_folders.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "host/zlib_codec.h"

namespace {

// An XDG base folder: the variable when it names an absolute path, else ~/<fallback>.
std::filesystem::path baseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : ".";
  return base / fallback;
}

// Only letters, digits, '.', '-' and '_' in a folder name made from a game's.
std::string folderSafe(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
  return safe.substr(0, kSaveFolderNameMax);
}

}  // namespace

std::string gameNameFromFolder(const std::filesystem::path& gameRoot) {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::weakly_canonical(gameRoot, ec);
  if (ec) root = std::filesystem::absolute(gameRoot, ec).lexically_normal();
  if (root.filename().empty()) root = root.parent_path();
  const std::string scripts = (root / "scripts").string();
  const std::uint32_t hash = checksum32(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(scripts.data()), scripts.size()));
  char tail[16];
  std::snprintf(tail, sizeof tail, "-%08x", static_cast<unsigned>(hash));
  std::string folder = root.filename().string();
  if (folder.empty()) folder = "game";
  return folderSafe(folder) + tail;
}

std::filesystem::path defaultSaveFolder(const std::string& gameName) {
  return baseFolder("XDG_DATA_HOME", ".local/share") / "brightquill" / folderSafe(gameName);
}

std::filesystem::path defaultSettingsFolder() {
  return baseFolder("XDG_CONFIG_HOME", ".config") / "brightquill";
}
